#include "shell/failure_report.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "network/floating_point_failure.h"
#include "ui/cp1251.h"

namespace adc {

namespace {

const char* failureName(FloatingPointFailure::Kind kind) {
    switch (kind) {
        case FloatingPointFailure::Overflow:
            return "переполнение (число вне диапазона)";
        case FloatingPointFailure::InvalidOperation:
            return "недопустимая операция";
    }
    return "сбой арифметики";
}

std::string demangled(const char* name) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

}  // namespace

bool isCalculationFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const FloatingPointFailure&) {
        return true;
    } catch (...) {
        return false;
    }
}

Text calculationFailureMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const FloatingPointFailure& error) {
        return cp1251FromUtf8(std::string("Ошибка вычисления: ") + failureName(error.kind()) + ".");
    } catch (...) {
        return cp1251FromUtf8("Ошибка вычисления.");
    }
}

Text lastResortReport(const std::string& kind, const std::string& module,
                      const std::string& address, const std::string& text) {
    std::string report = kind + " in module " + module;
    if (!address.empty()) {
        report += " at " + address;
    }
    return report + ".\n" + text;
}

Text lastResortReport(const std::exception_ptr& failure, const std::string& module) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return lastResortReport(demangled(typeid(error).name()), module, "", error.what());
    } catch (...) {
        return lastResortReport("Unknown exception", module, "", "no description");
    }
}

}  // namespace adc
