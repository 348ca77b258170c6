/*
 * Checks the texts a user sees when something fails: the message for a calculation that went
 * wrong, the last-resort report for an exception, and the crash report for a numeric code and
 * address. The expected strings are spelled out whole, so a change of wording, punctuation or line
 * break fails here. Messages in the window's code page are turned into UTF-8 before they are
 * compared.
 */
#include "shell/failure_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "network/floating_point_failure.h"
#include "ui/cp1251.h"

namespace adc {
namespace {

// Makes the exception pointer without a throw, in the form the report functions take.
std::exception_ptr failure(FloatingPointFailure::Kind kind) {
    return std::make_exception_ptr(FloatingPointFailure(kind));
}

TEST(CalculationFailure, NamesWhichFailureItWas) {
    EXPECT_TRUE(isCalculationFailure(failure(FloatingPointFailure::Overflow)));
    // An ordinary runtime error must not pass for a calculation failure, or the program would go
    // on after it as if only a number had been wrong.
    EXPECT_FALSE(isCalculationFailure(std::make_exception_ptr(std::runtime_error("disk"))));
    EXPECT_EQ(utf8FromCp1251(calculationFailureMessage(failure(FloatingPointFailure::Overflow))),
              "Ошибка вычисления: переполнение (число вне диапазона).");
    EXPECT_EQ(
        utf8FromCp1251(calculationFailureMessage(failure(FloatingPointFailure::InvalidOperation))),
        "Ошибка вычисления: недопустимая операция.");
}

TEST(LastResortReport, GivesKindModuleAddressAndText) {
    EXPECT_EQ(lastResortReport("Exception 0xC0000005", "calc.exe", "0000000140001234", "boom"),
              "Exception 0xC0000005 in module calc.exe at 0000000140001234.\nboom");
    // An exception object carries no address, so this overload leaves out the "at" part that the
    // one above prints.
    EXPECT_EQ(lastResortReport(std::make_exception_ptr(std::out_of_range("index 7")), "calc.exe"),
              "std::out_of_range in module calc.exe.\nindex 7");
}

// A failure of a kind the report does not know by name.
struct UnnamedFailure : std::runtime_error {
    // Derives from runtime_error, so the report is expected to fall back to that name and still
    // give the text.
    UnnamedFailure() : std::runtime_error("unnamed") {}
};
// Derives straight from std::exception, the last base that still has a what().
struct BareFailure : std::exception {
    const char* what() const noexcept override { return "bare"; }
};

// Several kinds here are bases of others: bad_array_new_length is a bad_alloc, and
// invalid_argument and length_error are logic_errors. A lookup that tried a base first would give
// the base's name, so these rows hold the order from derived to base. The thrown 42 is no
// std::exception at all and has no text to show.
TEST(LastResortReport, NamesEachKindTheProgramRaisesOrItsNearestBase) {
    struct Case {
        std::exception_ptr failure;
        std::string report;
    };
    // The standard library's own exceptions read as their library words them: libstdc++ and
    // the web build's libc++ differ.
    const Case cases[] = {
        {failure(FloatingPointFailure::Overflow),
         "adc::FloatingPointFailure in module m.\nfloating-point overflow"},
        {std::make_exception_ptr(std::invalid_argument("a hub has at most 255 outputs")),
         "std::invalid_argument in module m.\na hub has at most 255 outputs"},
        {std::make_exception_ptr(std::length_error("vector")),
         "std::length_error in module m.\nvector"},
        {std::make_exception_ptr(std::logic_error("logic")),
         "std::logic_error in module m.\nlogic"},
        {std::make_exception_ptr(std::bad_alloc()),
         std::string("std::bad_alloc in module m.\n") + std::bad_alloc().what()},
        {std::make_exception_ptr(std::bad_array_new_length()),
         std::string("std::bad_array_new_length in module m.\n") +
             std::bad_array_new_length().what()},
        {std::make_exception_ptr(std::bad_function_call()),
         std::string("std::bad_function_call in module m.\n") + std::bad_function_call().what()},
        {std::make_exception_ptr(UnnamedFailure()), "std::runtime_error in module m.\nunnamed"},
        {std::make_exception_ptr(BareFailure()), "std::exception in module m.\nbare"},
        {std::make_exception_ptr(42), "Unknown exception in module m.\nno description"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lastResortReport(c.failure, "m"), c.report);
    }
}

TEST(CrashReport, GivesTheCodeAndTheAddressInFixedWidthHexadecimal) {
    // The address takes two digits a byte of the process's own addresses: 16 on 64-bit
    // Windows, 8 in the web build's wasm32.
    struct Case {
        std::uint32_t code;
        // Kept at 64 bits so that both tables compile on either target; the cast in the loop
        // narrows it to the process's own address size.
        std::uint64_t address;
        std::string shown;
    };
    // Small values show the padding: code 0x1F becomes 0x0000001F and address 0 becomes a full row
    // of zeros. The code has upper-case digits, the address lower-case ones and no 0x.
    const std::vector<Case> cases =
        sizeof(std::uintptr_t) == 8
            ? std::vector<Case>{{0xC0000005, 0x14000ab12,
                                 "0xC0000005 in module calc.exe at 000000014000ab12"},
                                {0x80000003, 0,
                                 "0x80000003 in module calc.exe at 0000000000000000"},
                                {0x1F, 0xFEDCBA9876543210,
                                 "0x0000001F in module calc.exe at fedcba9876543210"}}
            : std::vector<Case>{
                  {0xC0000005, 0x4000ab12, "0xC0000005 in module calc.exe at 4000ab12"},
                  {0x80000003, 0, "0x80000003 in module calc.exe at 00000000"},
                  {0x1F, 0xFEDCBA98, "0x0000001F in module calc.exe at fedcba98"}};
    for (const Case& c : cases) {
        EXPECT_EQ(crashReport(c.code, static_cast<std::uintptr_t>(c.address), "calc.exe"),
                  "Exception " + c.shown + ".\nThe program has to close.");
    }
}

}  // namespace
}  // namespace adc
