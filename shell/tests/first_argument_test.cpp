#include "shell/first_argument.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace adc {
namespace {

struct ArgumentCase {
    const char* commandLine;
    const char* expected;
};

void PrintTo(const ArgumentCase& c, std::ostream* os) {
    *os << "[" << c.commandLine << "]";
}

class FirstArgument : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(FirstArgument, FollowsTheSystemsSplitting) {
    EXPECT_EQ(firstArgument(GetParam().commandLine), GetParam().expected)
        << "command line: [" << GetParam().commandLine << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirstArgument,
    ::testing::Values(
        ArgumentCase{"calc.exe", ""},                           // no argument at all
        ArgumentCase{"", ""},                                   // not even a program path
        ArgumentCase{"calc.exe /ik", "/ik"},                    //
        ArgumentCase{"calc.exe /IK", "/IK"},                    // case is kept, so no info box
        ArgumentCase{"calc.exe /ik extra more", "/ik"},         // later arguments ignored
        ArgumentCase{"calc.exe other /ik", "other"},            // /ik second: not looked at
        ArgumentCase{"calc.exe \"/ik\"", "/ik"},                // outer quotes removed
        ArgumentCase{"calc.exe \"/i\"k", "\"/i\"k"},            // quotes not outer: kept
        ArgumentCase{"calc.exe \"\"", ""},                      // a quote pair is a separator
        ArgumentCase{"calc.exe \"\" /ik", "/ik"},               // ... also before an argument
        ArgumentCase{"calc.exe \"a b\" c", "a b"},              // blanks inside quotes belong
        ArgumentCase{"calc.exe a\"b c\"d e", "a\"b c\"d"},      // quoted stretch mid-argument
        ArgumentCase{"calc.exe \"open ended", "\"open ended"},  // unclosed: to the end, kept
        ArgumentCase{"calc.exe \"", "\""},  // a lone quote is too short to strip
        ArgumentCase{"\"C:\\Program Files\\calc.exe\" /ik", "/ik"},
        ArgumentCase{"C:\\Program Files\\calc.exe /ik", "Files\\calc.exe"},  // unquoted path splits
        ArgumentCase{"calc.exe\t\x01\x1f/ik", "/ik"},  // every byte 1..32 separates
        ArgumentCase{"  calc.exe   /ik  ", "/ik"}));   // leading and trailing blanks

TEST(FirstArgumentNul, EndsTheCommandLine) {
    EXPECT_EQ(firstArgument(std::string("calc.exe\0/ik", 12)), "");
    EXPECT_EQ(firstArgument(std::string("calc.exe /i\0k", 13)), "/i");
}

TEST(CommandLineArgument, CountsFromTheProgramPath) {
    const char* line = "\"C:\\My Apps\\calc.exe\" one \"two three\" four";
    EXPECT_EQ(commandLineArgument(line, 0), "C:\\My Apps\\calc.exe");
    EXPECT_EQ(commandLineArgument(line, 2), "two three");
    EXPECT_EQ(commandLineArgument(line, 3), "four");
    EXPECT_EQ(commandLineArgument(line, 4), "");
}

}  // namespace
}  // namespace adc
