#include "shell/failure_report.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "network/floating_point_failure.h"
#include "ui/cp1251.h"

namespace adc {
namespace {

std::exception_ptr failure(FloatingPointFailure::Kind kind) {
    return std::make_exception_ptr(FloatingPointFailure(kind));
}

TEST(CalculationFailure, NamesWhichFailureItWas) {
    EXPECT_TRUE(isCalculationFailure(failure(FloatingPointFailure::Overflow)));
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
    EXPECT_EQ(lastResortReport(std::make_exception_ptr(std::out_of_range("index 7")), "calc.exe"),
              "std::out_of_range in module calc.exe.\nindex 7");
}

}  // namespace
}  // namespace adc
