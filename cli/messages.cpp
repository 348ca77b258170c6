#include "cli/messages.h"

#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

namespace adc::cli {

namespace {

struct Texts {
    const char* english;
    const char* russian;
};

const Texts kHelp{
    R"(Usage: adc-code --umax TEXT --bits TEXT [options] [VOLTAGE ...]
Prints the output code of an analog-to-digital converter for each voltage, exactly as the
calculator's window shows it: code = U / (Umax / 2^N). Without voltages on the command line it
reads one per line from standard input. Put -- before the first negative voltage.

  -u, --umax TEXT       the converter's maximum signal, in volts
  -n, --bits TEXT       its bit depth N
      --from-code       the inputs are codes: print their voltages (code x Umax / 2^N)
      --details         add the LSB, the integer code in decimal, hexadecimal and binary,
                        the quantised voltage and the quantisation error
      --format FORMAT   text (the default), csv or json (one object per line)
      --as-window       read every input as the window reads its field ("abc" is 0);
                        by default an input that is not a number is an error for its row
  -h, --help            show this help
  -V, --version         show the version

Exit status: 0 when every row computed, 1 when any failed, 2 for a usage error.
)",
    R"(Использование: adc-code --umax ТЕКСТ --bits ТЕКСТ [параметры] [НАПРЯЖЕНИЕ ...]
Выводит выходной код АЦП для каждого напряжения точно так, как его показывает окно
калькулятора: код = U / (Umax / 2^N). Без напряжений в командной строке читает их по одному
в строке со стандартного ввода. Перед первым отрицательным напряжением поставьте --.

  -u, --umax ТЕКСТ      максимальный сигнал преобразователя, в вольтах
  -n, --bits ТЕКСТ      его разрядность N
      --from-code       на входе коды: вывести их напряжения (код x Umax / 2^N)
      --details         добавить шаг (МЗР), целый код в десятичном, шестнадцатеричном
                        и двоичном виде, квантованное напряжение и ошибку квантования
      --format ФОРМАТ   text (по умолчанию), csv или json (объект на строку)
      --as-window       читать каждый ввод так, как окно читает своё поле ("abc" — это 0);
                        по умолчанию ввод, не являющийся числом, — ошибка в своей строке
  -h, --help            показать эту справку
  -V, --version         показать версию

Код выхода: 0, если вычислены все строки, 1, если какая-то не вычислена, 2 при ошибке вызова.
)"};

const Texts kTexts[] = {
    kHelp,
    {"Try 'adc-code --help' for more.", "Подробнее: 'adc-code --help'."},
    {"unknown option, or an option without its value: ",
     "неизвестный параметр или параметр без значения: "},
    {"the maximum signal is missing: give --umax", "не задан максимальный сигнал: укажите --umax"},
    {"the bit depth is missing: give --bits", "не задана разрядность: укажите --bits"},
    {"the format is text, csv or json, not: ", "формат — text, csv или json, а не: "},
    {"the maximum signal is not a number: ", "максимальный сигнал — не число: "},
    {"the bit depth is not a number: ", "разрядность — не число: "},
    {"--details is for voltages, not with --from-code",
     "--details — для напряжений, не вместе с --from-code"},
    {"not a number", "не число"},
    {"no maximum signal: Umax reads as 0, so there is no step",
     "нет максимального сигнала: Umax читается как 0, шага нет"},
    {"overflow: a number or the result is beyond the range of a real",
     "переполнение: число или результат вне диапазона"},
    {"invalid operation: the result is not a number",
     "недопустимая операция: результат — не число"},
    {"the line is longer than 65536 bytes", "строка длиннее 65536 байт"},
    {"line ", "строка "},
};

bool isRussian(const char* locale) {
    return std::string_view(locale).substr(0, 2) == "ru";
}

}  // namespace

Language languageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return isRussian(value) ? Language::Russian : Language::English;
        }
    }
#ifdef _WIN32
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN) {
        return Language::Russian;
    }
#endif
    return Language::English;
}

const char* text(Message message, Language language) {
    const Texts& texts = kTexts[static_cast<int>(message)];
    return language == Language::Russian ? texts.russian : texts.english;
}

}  // namespace adc::cli
