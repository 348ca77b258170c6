#include <gtest/gtest.h>

#include "ui/field.h"

namespace adc::toolkit {
namespace {

// Typing and pasting into a field as the standard edit does: a selection either way round, the
// first line break, the limit, and no change where nothing fits.
TEST(Field, ReplacesTheSelectionUpToTheFirstLineBreakAndTheLimit) {
    struct Case {
        const char* text;
        int anchor, caret;
        const char* inserted;
        int limit;
        const char* after;
        int caretAfter;
        bool changed;
    };
    const Case cases[] = {
        {"1234", 2, 4, "5\r\n6", kLargestEditLimit, "125", 3, true},
        {"1234", 4, 2, "5\n6", kLargestEditLimit, "125", 3, true},     // selected leftwards
        {"1234", 1, 1, "\r\n9", kLargestEditLimit, "1234", 1, false},  // nothing before the break
        {"1234", 1, 3, "", kLargestEditLimit, "14", 1, true},          // a deletion
        {"1234", 4, 4, "56", 5, "12345", 5, true},                     // as much as fits
        {"1234", 4, 4, "56", 4, "1234", 4, false},                     // full: nothing changes
        {"1234", 0, 4, "5678", 4, "5678", 4, true},                    // the selection makes room
        {"123456", 6, 6, "7", 4, "123456", 6, false},                  // over a lowered limit
    };
    for (const Case& c : cases) {
        Field field{c.text, c.anchor, c.caret};
        EXPECT_EQ(field.replaceSelection(c.inserted, c.limit), c.changed)
            << c.text << " " << c.inserted;
        EXPECT_EQ(field.text, c.after) << c.text << " " << c.inserted;
        EXPECT_EQ(field.anchor, c.caretAfter);
        EXPECT_EQ(field.caret, c.caretAfter);
    }
}

TEST(Field, AskingForNoLimitGivesTheMostOneLineHolds) {
    EXPECT_EQ(editLimit(0), kLargestEditLimit);
    EXPECT_EQ(editLimit(-5), kLargestEditLimit);
    EXPECT_EQ(editLimit(1), 1);
    EXPECT_EQ(editLimit(kNewEditLimit), 32767);
}

}  // namespace
}  // namespace adc::toolkit
