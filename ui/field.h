#pragma once

// A one-line text field as the standard edit keeps it, apart from any window system: its text,
// its selection and its limit. Backends whose own edit does not keep these rules keep them here.

#include "network/tdata.h"

namespace adc::toolkit {

// What a new edit takes, in characters, until the program sets a limit.
inline constexpr int kNewEditLimit = 32767;
// What an edit takes when the program asks for no limit (0, or less): the most one line holds.
inline constexpr int kLargestEditLimit = 0x7FFFFFFE;

constexpr int editLimit(int asked) {
    return asked > 0 ? asked : kLargestEditLimit;
}

// What a new control's field takes: a list's field has no limit of its own.
constexpr int newFieldLimit(bool inList) {
    return inList ? kLargestEditLimit : kNewEditLimit;
}

// Its text and its selection, which runs from the anchor to the caret; nothing is selected
// when they meet.
struct Field {
    Text text;
    int anchor = 0;
    int caret = 0;

    void selectWhole();
    // Replaces the selection with `inserted` up to its first line break, as much of it as
    // `limit` leaves room for, and puts the caret after it, as typing or a paste does. False
    // when nothing changes: then the control tells nobody.
    //   "12|34" (3 and 4 selected), "5\r\n6", no limit  -> "125|"
    //   "1234|", "56", limit 5                         -> "12345|"
    //   "1234|", "56", limit 4                         -> unchanged, false
    bool replaceSelection(const Text& inserted, int limit = kLargestEditLimit);
};

}  // namespace adc::toolkit
