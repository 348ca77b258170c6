#include <gtest/gtest.h>

#include "ui/drop_down.h"

namespace adc::toolkit {
namespace {

// When the first-change rule, which keeps a pick through the next change of the field, stays
// off. The window's behaviour table never reaches these orders of actions.
class DropDownRule : public ::testing::Test {
  protected:
    DropDownRule() {
        for (const char* item : {"4", "8", "10"}) {
            list.addItem(item);
        }
    }

    // The user's change of the field, which now holds `text`.
    void edit(const Text& text) {
        field.text = text;
        field.anchor = field.caret = static_cast<int>(text.size());
        list.edited(field);
    }

    DropDown list;
    Field field;
};

TEST_F(DropDownRule, EnterOnAClosedListStartsNoRule) {
    list.open(field);
    list.step(field, 1);
    list.close();
    edit("3");
    ASSERT_EQ(list.selected(), 0);  // the pick by the keys was kept once
    list.close();
    edit("34");
    EXPECT_EQ(list.selected(), -1);
}

TEST_F(DropDownRule, LosingTheFocusAfterTypingStartsNoRule) {
    list.open(field);
    list.step(field, 1);
    edit("3");
    list.focusLost();
    ASSERT_FALSE(list.isOpen());
    edit("34");
    EXPECT_EQ(list.selected(), -1);
}

TEST_F(DropDownRule, APickFollowingTheTypingIsNoPickByTheKeys) {
    list.open(field);
    list.step(field, 1);
    edit("1");
    edit("10");
    ASSERT_EQ(list.selected(), 2);
    list.close();
    edit("10x");
    EXPECT_EQ(list.selected(), -1);
}

}  // namespace
}  // namespace adc::toolkit
