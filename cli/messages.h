#pragma once

namespace adc::cli {

enum class Language { English, Russian };

// Russian when the locale the user chose for messages is Russian (LC_ALL, LC_MESSAGES, LANG,
// the first one set; on Windows, without any of them, the user's language), else English.
Language languageFromEnvironment();

enum class Message {
    Help,
    TryHelp,
    BadOption,
    MissingUmax,
    MissingBits,
    BadFormat,
    UmaxNotANumber,
    BitsNotANumber,
    DetailsFromCode,
    NotANumber,
    NoStep,
    Overflow,
    InvalidOperation,
    LineTooLong,
    Line,
    UminNotANumber,
    UminAndBipolar,
    BadCoding,
    BadRounding,
    BadInputFormat,
    InputFormatNeedsCodes,
    InputFormatReadsStandardInput,
    UmaxTooLarge,
    UminTooLarge,
    BitsNotWhole,
    EmptyRange,
    SignedNeedsSymmetry,
    NoSignedFullScale,
    TooLarge,
    NotARegister,
    TooManyBits,
    OutsideCodes,
    PartWord,
    Word,
};

// The text in UTF-8; a message about a value is followed by that value.
const char* text(Message message, Language language);

}  // namespace adc::cli
