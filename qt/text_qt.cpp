/*
 * Converts between the program's single-byte cp1251 text and Qt's UTF-16 strings, one unit for one
 * unit, so the length stays the same both ways.
 */
#include "qt/backend_qt.h"
#include "ui/cp1251.h"

namespace adc::toolkit::qt {

QString toQString(const Text& text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (const char byte : text) {
        result.append(
            QChar(static_cast<char16_t>(cp1251ToUnicode(static_cast<unsigned char>(byte)))));
    }
    return result;
}

Text fromQString(const QString& text) {
    Text result;
    result.reserve(static_cast<std::size_t>(text.size()));
    // A character stored as a surrogate pair is converted as two separate units.
    for (const QChar c : text) {
        result.push_back(unicodeToCp1251(c.unicode()));
    }
    return result;
}

}  // namespace adc::toolkit::qt
