#pragma once

// A user's actions written as text, played on the form's window through the test driver, and
// what the window then shows, as one line. The differential runner and the behaviour tests
// share it, so that a sequence found by one is a row of the other.
//
// A sequence is actions separated by ';':
//   click voltage|range|bits|result|button   a mouse click at the centre (of a list's field)
//   mouse-pick range|bits ITEM               opens the list by its button and clicks the item
//   key [shift+]NAME                         Tab Space Enter Up Down Left Right Home End
//                                            OpenList (Alt+Down) Escape Backspace
//                                            SelectAll (Ctrl+A)
//   type TEXT | paste TEXT                   to whatever has the keyboard, at its caret
// A failure box that an action brings up is read and closed with OK.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "shell/network_form.h"

namespace adc::testing {

std::vector<std::string> splitActions(const std::string& sequence);

// A row of a table of sequences and what the window shows after them: "ACTIONS<tab>SHOWS",
// '#' lines and empty ones left out. A row without its tab, or a table without rows, throws
// std::invalid_argument naming the line.
struct ActionCase {
    int line = 0;
    std::string actions;
    std::string shows;
};
std::vector<ActionCase> loadActionCases(const std::string& path);
inline void PrintTo(const ActionCase& row, std::ostream* out) {
    *out << "line " << row.line << ": " << row.actions;
}

class ActionPlayer {
  public:
    explicit ActionPlayer(TClassMainForm_1237DD0& form) : form_(form) {}

    // Plays one action; gives the failure box's text, its lines joined by '|', if one came up.
    // An action it cannot read throws std::invalid_argument.
    std::optional<std::string> play(const std::string& action);
    // "result=[…] lamps=green|red|none|both focus=NAME picks=RANGE,BITS fields=[U|Umax|N]
    //     open=range|bits|none"
    std::string shown();

  private:
    std::string openList();

    TClassMainForm_1237DD0& form_;
};

}  // namespace adc::testing
