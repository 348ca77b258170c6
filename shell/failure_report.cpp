/*
 * Turns failures into text for the user: a short Russian sentence when a calculation fails, and an
 * English last-resort report for anything else. An exception arrives as a pointer and is sorted by
 * rethrowing it, so that the catch clauses pick the wording; the pointer must hold an exception,
 * since rethrowing a null one is undefined. Both the exception report and the crash report end in
 * the lastResortReport that takes four strings.
 */
#include "shell/failure_report.h"

#include <functional>
#include <new>
#include <stdexcept>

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
    // Reached by a kind that has no case above, which still gets a usable phrase.
    return "сбой арифметики";
}

// Zero-padded to a fixed width, in the case of the digits given.
std::string hexadecimal(std::uintmax_t value, std::size_t digits, const char* digitChars) {
    std::string text(digits, '0');
    // Fills from the right, four bits at a time: 0x2A in four digits gives A, then 2, then two
    // zeros, so "002A". Bits beyond the width are dropped.
    for (auto digit = text.rbegin(); digit != text.rend(); ++digit, value >>= 4) {
        *digit = digitChars[value & 0xF];
    }
    return text;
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

// Named by catching rather than by demangling typeid's name: the demangler alone would be a
// third of the Windows program. A kind comes before its bases.
Text lastResortReport(const std::exception_ptr& failure, const std::string& module) {
    const auto report = [&module](const char* kind, const std::exception& error) {
        // The empty address leaves out the " at " part, since an exception does not tell where it
        // arose.
        return lastResortReport(kind, module, "", error.what());
    };
    try {
        std::rethrow_exception(failure);
    } catch (const FloatingPointFailure& error) {
        return report("adc::FloatingPointFailure", error);
    } catch (const std::runtime_error& error) {
        return report("std::runtime_error", error);
    } catch (const std::invalid_argument& error) {
        return report("std::invalid_argument", error);
    } catch (const std::out_of_range& error) {
        return report("std::out_of_range", error);
    } catch (const std::length_error& error) {
        return report("std::length_error", error);
    } catch (const std::logic_error& error) {
        // Catches the logic errors not listed above, so a std::domain_error is reported as
        // std::logic_error.
        return report("std::logic_error", error);
    } catch (const std::bad_array_new_length& error) {
        return report("std::bad_array_new_length", error);
    } catch (const std::bad_alloc& error) {
        return report("std::bad_alloc", error);
    } catch (const std::bad_function_call& error) {
        return report("std::bad_function_call", error);
    } catch (const std::exception& error) {
        return report("std::exception", error);
    } catch (...) {
        // Something thrown that does not derive from std::exception, such as an int, has no what()
        // to quote.
        return lastResortReport("Unknown exception", module, "", "no description");
    }
}

Text crashReport(std::uint32_t code, std::uintptr_t address, const std::string& module) {
    // The address string is never empty, so even address zero is printed, as a full row of zeros.
    return lastResortReport("Exception 0x" + hexadecimal(code, 8, "0123456789ABCDEF"), module,
                            hexadecimal(address, 2 * sizeof address, "0123456789abcdef"),
                            "The program has to close.");
}

}  // namespace adc
