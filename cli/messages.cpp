/*
 * Holds the help and the messages in English and Russian, and picks the language from the
 * environment. A Message's numeric value is the index of its pair in the table, so the enumeration
 * and the table must keep the same order. The caller asks for the language once, passes it along,
 * and gets plain pointers to constant strings with it, so a lookup allocates nothing and cannot
 * fail for a valid message. The tables are constant, and the only outside state read is the
 * environment and, on Windows, the user's interface language.
 */
#include "cli/messages.h"

#include <cstdlib>
#include <iterator>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

namespace adc::cli {

namespace {

// One message in both languages. The entries are filled by position, English first, and since both
// members have the same type a swapped pair would compile. A forgotten second string would leave a
// null pointer, which text() would return as it is.
struct Texts {
    const char* english;
    const char* russian;
};

// Raw strings, so line breaks and indentation print just as they stand here, and a closing
// parenthesis directly followed by a double quote would end the text early. Each ends with its own
// newline because main prints it with fputs, which adds none. The two languages describe the same
// options and have to be edited together. The exit statuses at the end are the values main
// returns, so a change there belongs here as well.
const Texts kHelp{
    R"(Usage: adc-code --umax TEXT --bits TEXT [options] [INPUT ...]
Prints the output code of an analog-to-digital converter for each voltage. Without any of the
converter's options below, the code and its range are exactly what the calculator's window shows:
code = U / (Umax / 2^N). Without inputs on the command line it reads one per line from standard
input. Put -- before the first negative input.

The converter:
  -u, --umax TEXT       the top of the input range, in volts
  -n, --bits TEXT       the bit depth N (1 to 64 for the exact columns)
      --umin TEXT       the bottom of the input range (default 0); a 0.5 to 4.5 V sensor
                        input: --umin 0.5 --umax 4.5
      --bipolar         the range is -Umax to Umax, as the AD7606 at its ±10 V range
                        (not with --umin)
      --coding CODING   binary or offset-binary: codes count from the bottom of the range
                        (the ADS8688 at ±10.24 V gives 0x8000 at 0 V); twos-complement:
                        codes count from 0 V, as TI's delta-sigma ADCs (ADS1115, ADS1256);
                        sign-magnitude: the top bit is the sign. The default is
                        twos-complement for a range symmetric about 0, binary otherwise.
      --rounding floor|nearest
                        floor (the default): code k from k LSB up; nearest (mid-tread):
                        from (k - 1/2) LSB up, the ideal transfer function most SAR data
                        sheets draw, with the first transition at 1/2 LSB
      --top-code-at-full-scale
                        LSB = span / (2^N - 1) (Umax / (2^(N-1) - 1) when signed), as the
                        STM32 reference manuals and ESP-IDF define it; by default
                        LSB = span / 2^N and the top code is one LSB below full scale

What to print:
      --details         add the LSB, the code the converter outputs (clamped to its codes)
                        in decimal, hexadecimal and binary register bits, its voltage, the
                        quantisation error and whether the input was clipped
      --from-code       the inputs are codes: print their voltages; decimal codes, or
                        registers as 0x... or 0b... (at most N bits, read in the coding)
      --input-format FORMAT
                        with --from-code, read a binary capture from standard input:
                        s8, u8, or s16, u16, s24, u24, s32, u32 followed by le or be;
                        a signed word is the code, an unsigned one the register's bits
      --format FORMAT   text (the default), csv or json (one object per line)
      --as-window       read every input as the window reads its field ("abc" is 0);
                        by default an input that is not a number is an error for its row
  -h, --help            show this help
  -V, --version         show the version

Every exact number is written in full when its decimal ends, else to 15 significant digits.
Exit status: 0 when every row computed, 1 when any failed, 2 for a usage error.
)",
    R"(Использование: adc-code --umax ТЕКСТ --bits ТЕКСТ [параметры] [ВВОД ...]
Выводит выходной код АЦП для каждого напряжения. Без параметров преобразователя (ниже) код и
его диапазон в точности такие, как в окне калькулятора: код = U / (Umax / 2^N). Без ввода в
командной строке читает по одному значению в строке со стандартного ввода. Перед первым
отрицательным значением поставьте --.

Преобразователь:
  -u, --umax ТЕКСТ      верх входного диапазона, в вольтах
  -n, --bits ТЕКСТ      разрядность N (от 1 до 64 для точных столбцов)
      --umin ТЕКСТ      низ входного диапазона (по умолчанию 0); вход датчика от 0,5
                        до 4,5 В: --umin 0.5 --umax 4.5
      --bipolar         диапазон от -Umax до Umax, как у AD7606 в диапазоне ±10 В
                        (не с --umin)
      --coding КОДИРОВКА
                        binary или offset-binary: коды отсчитываются от низа диапазона
                        (ADS8688 в диапазоне ±10,24 В даёт 0x8000 при 0 В);
                        twos-complement: коды от 0 В, как у сигма-дельта АЦП TI
                        (ADS1115, ADS1256); sign-magnitude: старший бит — знак.
                        По умолчанию twos-complement для диапазона, симметричного
                        относительно 0, иначе binary.
      --rounding floor|nearest
                        floor (по умолчанию): код k начиная с k МЗР; nearest (к
                        ближайшему): начиная с (k - 1/2) МЗР — идеальная передаточная
                        характеристика из описаний большинства АЦП последовательного
                        приближения, с первым переходом на 1/2 МЗР
      --top-code-at-full-scale
                        МЗР = диапазон / (2^N - 1) (Umax / (2^(N-1) - 1) для знаковых),
                        как в справочных руководствах STM32 и ESP-IDF; по умолчанию
                        МЗР = диапазон / 2^N, и верхний код на МЗР ниже полной шкалы

Что выводить:
      --details         добавить МЗР, код на выходе АЦП (ограниченный его кодами) в
                        десятичном виде и битами регистра в шестнадцатеричном и
                        двоичном, его напряжение, ошибку квантования и то, был ли вход
                        за пределами диапазона
      --from-code       на входе коды: вывести их напряжения; десятичные коды или
                        регистры 0x... и 0b... (не больше N битов, в кодировке АЦП)
      --input-format ФОРМАТ
                        с --from-code читать двоичную запись со стандартного ввода:
                        s8, u8 или s16, u16, s24, u24, s32, u32 с le или be; слово со
                        знаком — это код, без знака — биты регистра
      --format ФОРМАТ   text (по умолчанию), csv или json (объект на строку)
      --as-window       читать каждый ввод так, как окно читает своё поле ("abc" — это 0);
                        по умолчанию ввод, не являющийся числом, — ошибка в своей строке
  -h, --help            показать эту справку
  -V, --version         показать версию

Точное число выводится полностью, если его десятичная запись конечна, иначе с 15 значащими
цифрами. Код выхода: 0, если вычислены все строки, 1, если какая-то не вычислена, 2 при
ошибке вызова.
)"};

// The shorter texts carry no newline; the code that prints them adds it. Those ending in a colon
// and a space are meant to be followed by the refused text, and "line " and "word " by the number
// finishRow appends. "not a number" has no colon because it also stands alone in the csv and json
// failure column. finishRow knows that message and the register one by their wording, so no other
// entry may read the same. The 65536 is typed out and has to follow LineSplitter::kLongestLine.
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
    {"the bottom of the range is not a number: ", "нижняя граница диапазона — не число: "},
    {"--bipolar sets the bottom of the range: give it or --umin, not both",
     "--bipolar задаёт нижнюю границу диапазона: укажите его или --umin, но не оба"},
    {"the coding is binary, offset-binary, twos-complement or sign-magnitude, not: ",
     "кодировка — binary, offset-binary, twos-complement или sign-magnitude, а не: "},
    {"the rounding is floor or nearest, not: ", "округление — floor или nearest, а не: "},
    {"the input format is s8, u8, or s16, u16, s24, u24, s32, u32 with le or be, not: ",
     "формат ввода — s8, u8 или s16, u16, s24, u24, s32, u32 с le или be, а не: "},
    {"--input-format reads codes: give --from-code too",
     "--input-format читает коды: укажите и --from-code"},
    {"--input-format reads its words from standard input, not from the command line",
     "--input-format читает слова со стандартного ввода, а не из командной строки"},
    {"the maximum signal has too many digits to compute exactly",
     "в максимальном сигнале слишком много цифр для точного расчёта"},
    {"the bottom of the range has too many digits to compute exactly",
     "в нижней границе диапазона слишком много цифр для точного расчёта"},
    {"the bit depth must be a whole number from 1 to 64",
     "разрядность должна быть целым числом от 1 до 64"},
    {"the maximum signal must lie above the bottom of the range (--umin)",
     "максимальный сигнал должен быть выше нижней границы диапазона (--umin)"},
    {"a signed coding needs a range symmetric about 0: give --bipolar",
     "знаковой кодировке нужен диапазон, симметричный относительно 0: укажите --bipolar"},
    {"a signed coding of 1 bit has no step with the top code at full scale",
     "у знаковой кодировки в 1 бит нет шага, когда верхний код на полной шкале"},
    {"too many digits to compute exactly: at most 400 before the point and 1100 after",
     "слишком много цифр для точного расчёта: не больше 400 до запятой и 1100 после"},
    {"not a register: 0x or 0b must be followed by hexadecimal or binary digits",
     "не регистр: после 0x или 0b должны идти шестнадцатеричные или двоичные цифры"},
    {"the register has more bits than the converter", "в регистре больше битов, чем у АЦП"},
    {"the word is no code of the converter", "слово — не код этого АЦП"},
    {"the capture ends inside a word", "запись обрывается посреди слова"},
    {"word ", "слово "},
};

// Stops the build when the table has an entry too few or too many, provided Word stays the last
// enumerator: one added after it without a text would pass and index beyond the table. Only the
// count is checked, so two entries in the wrong order still compile and show the wrong message.
static_assert(std::size(kTexts) == static_cast<std::size_t>(Message::Word) + 1,
              "a text for every message");

// Looks at the first two bytes only, so "ru" and "ru_RU.UTF-8" both match while the region and
// encoding are ignored. The comparison is case-sensitive. A shorter name such as "C" is fine,
// since substr stops at the end, but `locale` must not be null.
bool isRussian(const char* locale) {
    return std::string_view(locale).substr(0, 2) == "ru";
}

}  // namespace

Language languageFromEnvironment() {
    // The order is the POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. The
    // first one with a value settles the matter, even when it is not Russian: LC_ALL=C with
    // LANG=ru_RU.UTF-8 gives English.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset, so the search goes on to the next name. The
        // null test has to come first, as getenv returns null for an unset variable.
        if (value != nullptr && *value != '\0') {
            return isRussian(value) ? Language::Russian : Language::English;
        }
    }
#ifdef _WIN32
    // Reached only when none of the three variables has a value, so setting one of them still
    // overrides the system's language. PRIMARYLANGID drops the regional part, so each regional
    // variant of Russian matches.
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN) {
        return Language::Russian;
    }
#endif
    return Language::English;
}

// The pointer leads to a string literal: it stays valid for the whole run and must not be freed.
// The index is not checked, so `message` has to be a real enumerator.
const char* text(Message message, Language language) {
    const Texts& texts = kTexts[static_cast<int>(message)];
    // Whatever is not Russian gets English, so a third language would need a member in Texts and a
    // case here.
    return language == Language::Russian ? texts.russian : texts.english;
}

}  // namespace adc::cli
