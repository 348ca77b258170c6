#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "network/floating_point_failure.h"
#include "network/if_else.h"
#include "network/math.h"
#include "network/tests/live_dispatch.h"
#include "network/tests/values.h"

namespace adc {
namespace {

using namespace testing;  // the shared values, recorders and live dispatch

// Operands as a getter answers them, one per Math operand slot.
struct Operand {
    TData value;
    static void get(void* receiver, TData& v, std::uint16_t) {
        v = static_cast<Operand*>(receiver)->value;
    }
    DataLink link() { return makeLink(0, &Operand::get, this); }
};

Operand realOperand(double x) {
    return Operand{realValue(x)};
}

struct MathCase {
    MathOperation operation;
    double a;
    double b;
    std::optional<double> expected;  // nullopt: the element's own failure
};

void PrintTo(const MathCase& c, std::ostream* os) {
    *os << (c.operation == MathOperation::Power ? "power " : "division ") << c.a << ", " << c.b;
}

class MathTable : public LiveDispatch, public ::testing::WithParamInterface<MathCase> {};

// The web build's expl and logl compute in double precision only, so a power with a fractional
// exponent, which the calculator never takes (its levels are 2 to a whole N), may come out a
// unit in the last place off there; everywhere else it is exact.
#if defined(__EMSCRIPTEN__)
constexpr double kFractionalPowerUlps = 1;
#else
constexpr double kFractionalPowerUlps = 0;
#endif

void expectResult(const MathCase& c, double got) {
    const bool fractionalPower = c.operation == MathOperation::Power && std::trunc(c.b) != c.b;
    if (fractionalPower && kFractionalPowerUlps > 0) {
        const double ulp = std::nextafter(*c.expected, INFINITY) - *c.expected;
        EXPECT_NEAR(got, *c.expected, kFractionalPowerUlps * ulp);
    } else {
        EXPECT_EQ(got, *c.expected);
    }
}

TEST_P(MathTable, ComputesStoresAndFires) {
    const MathCase& c = GetParam();
    std::vector<Call> log;
    Recorder result{"result", &log};
    Recorder error{"error", &log};
    Math math({c.operation, 0.0, 0.0, true});
    Operand a = realOperand(c.a);
    Operand b = realOperand(c.b);
    math.operandA = a.link();
    math.operandB = b.link();
    math.resultOut = result.link();
    math.errorOut = error.link();

    TData click;
    math.compute(click);
    TData got;
    math.result(got);

    ASSERT_EQ(log.size(), 1u);
    if (c.expected) {
        EXPECT_EQ(log[0].who, "result");
        expectResult(c, log[0].value.realVal);
        EXPECT_FALSE(math.failed());
        EXPECT_EQ(got.kind, KindReal);
        expectResult(c, got.realVal);
    } else {
        EXPECT_EQ(log[0].who, "error");
        EXPECT_EQ(log[0].value.kind, KindNull);
        EXPECT_TRUE(math.failed());
        EXPECT_EQ(math.storedResult(), 0.0);
        EXPECT_EQ(got.kind, KindNull);
    }
}

constexpr auto Div = MathOperation::Division;
constexpr auto Pow = MathOperation::Power;

INSTANTIATE_TEST_SUITE_P(
    Rules, MathTable,
    ::testing::Values(
        MathCase{Div, 3.3, 256, 3.3 / 256},  // a power-of-two divisor is exact
        MathCase{Div, 1, 3, 1.0 / 3}, MathCase{Div, 1, 0.0, std::nullopt},
        MathCase{Div, 1, -0.0, std::nullopt}, MathCase{Div, 0, 0, std::nullopt},
        MathCase{Div, 1e-320, 1e10, 0.0},                     // underflow is silent
        MathCase{Pow, 0, 0, 1.0}, MathCase{Pow, -7, 0, 1.0},  // y = 0 first
        MathCase{Pow, 0, 3, 0.0}, MathCase{Pow, 0, -1, std::nullopt}, MathCase{Pow, 2, 16, 65536.0},
        MathCase{Pow, 2, -3, 0.125}, MathCase{Pow, -2, 3, -8.0},
        MathCase{Pow, 10, 22, 1e22},  // 10^22 is still exact
        MathCase{Pow, 2, 0.5, 1.4142135623730951}, MathCase{Pow, -2, 0.5, std::nullopt},
        MathCase{Pow, 1, 4294967296.0, 1.0},  // |y| above 2^31 - 1 goes through exp and log
        MathCase{Pow, -1, 4294967296.0, std::nullopt}, MathCase{Pow, 2, -1074, 0x1p-1074}));

TEST(MathFailure, OverflowEscapesAndKeepsTheStoredResult) {
    resetDispatch();
    enableDispatch();
    Math math({MathOperation::Division, 0.0, 0.0, true});
    Operand a = realOperand(6.0);
    Operand b = realOperand(3.0);
    math.operandA = a.link();
    math.operandB = b.link();
    TData click;
    math.compute(click);
    EXPECT_EQ(math.storedResult(), 2.0);

    a = realOperand(1e308);
    b = realOperand(3.3 / 256);
    EXPECT_THROW(math.compute(click), FloatingPointFailure);
    EXPECT_EQ(math.storedResult(), 2.0);

    Math power({MathOperation::Power, 10.0, 0.0, true});
    Operand exponent = realOperand(400);
    power.operandB = exponent.link();
    EXPECT_THROW(power.compute(click), FloatingPointFailure);
    resetDispatch();
}

TEST(MathDefaults, UnconnectedOperandsUseDefaultsThenTheIncomingValue) {
    resetDispatch();
    enableDispatch();
    Math math({MathOperation::Power, 2.0, 0.0, false});  // integer results
    std::vector<Call> log;
    Recorder result{"result", &log};
    math.resultOut = result.link();
    TData incoming = textValue("10");
    math.compute(incoming);  // A = 2 from its default, B takes the incoming 10
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].value.kind, KindInt);
    EXPECT_EQ(log[0].value.intVal, 1024);
    TData got;
    math.result(got);
    EXPECT_EQ(got.kind, KindInt);
    EXPECT_EQ(got.intVal, 1024);
    resetDispatch();
}

// --- If_else ----------------------------------------------------------------------------------

struct CompareCase {
    Comparison comparison;
    TData a;
    TData b;
    bool holds;
};

void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << "comparison " << static_cast<int>(c.comparison) << ", A kind "
        << static_cast<int>(c.a.kind) << ", B kind " << static_cast<int>(c.b.kind);
}

class CompareTable : public LiveDispatch, public ::testing::WithParamInterface<CompareCase> {};

TEST_P(CompareTable, FiresWhenTrueOrWhenFalseWithTheIncomingValue) {
    const CompareCase& c = GetParam();
    std::vector<Call> log;
    Recorder yes{"true", &log};
    Recorder no{"false", &log};
    Operand a{c.a};
    Operand b{c.b};
    If_else check({c.comparison, TData{}, TData{}});
    check.operandA = a.link();
    check.operandB = b.link();
    check.whenTrue = yes.link();
    check.whenFalse = no.link();

    TData incoming = textValue("passed on");
    emit(makeLink<&If_else::compare>(0, check), incoming);

    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].who, c.holds ? "true" : "false");
    EXPECT_EQ(log[0].value.strVal, "passed on");
}

using C = Comparison;
INSTANTIATE_TEST_SUITE_P(
    Kinds, CompareTable,
    ::testing::Values(
        // A real: B as a real
        CompareCase{C::Greater, realValue(256.00000000000006), realValue(256), true},
        CompareCase{C::Greater, realValue(256), realValue(256), false},
        CompareCase{C::GreaterOrEqual, realValue(256), intValue(256), true},
        CompareCase{C::Less, realValue(-1), TData{}, true},  // null B reads as 0.0
        CompareCase{C::Equal, realValue(0.0), realValue(-0.0), true},
        CompareCase{C::NotEqual, realValue(1.5), textValue("1,5"), false},
        // A null: holds exactly when B is null, whatever the comparison
        CompareCase{C::Greater, TData{}, realValue(256), false},
        CompareCase{C::NotEqual, TData{}, TData{}, true},
        // A integer: B as an integer
        CompareCase{C::Less, intValue(2), realValue(2.5), false},  // 2.5 rounds to 2
        CompareCase{C::LessOrEqual, intValue(2), textValue("2abc"), true},
        CompareCase{C::Less, intValue(-5), intValue(3), true},
        // A text: exact equality, ordering with a..z folded onto A..Z
        CompareCase{C::Equal, textValue("abc"), textValue("ABC"), false},
        CompareCase{C::LessOrEqual, textValue("abc"), textValue("ABC"), true},
        CompareCase{C::GreaterOrEqual, textValue("abc"), textValue("ABC"), true},
        CompareCase{C::Less, textValue("ab"), textValue("abc"), true},
        CompareCase{C::Less, textValue("z"), textValue("\xC0"), true},  // bytes are unsigned
        CompareCase{C::Equal, textValue("12"), intValue(12), true},
        // any other kind of A: never holds
        CompareCase{C::Equal, nothingValue(), TData{}, false}));

TEST_F(LiveDispatch, IfElseDefaultsServeUnconnectedOperands) {
    std::vector<Call> log;
    Recorder yes{"true", &log};
    Recorder no{"false", &log};
    If_else check({Comparison::Equal, TData{}, intValue(0)});
    check.whenTrue = yes.link();
    check.whenFalse = no.link();
    // A has a null default, so it takes the incoming 0; B then uses its integer 0 default.
    TData incoming = intValue(0);
    emit(makeLink<&If_else::compare>(0, check), incoming);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].who, "true");
    EXPECT_EQ(log[0].value.intVal, 0);  // passed on as it was before the reading
}

}  // namespace
}  // namespace adc
