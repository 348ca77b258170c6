/*
 * Plays actions written as text on the form's window and reads back what it then shows as one
 * line. A sequence is cut into actions, each action into a verb and an argument, and the verb
 * picks the driver call that sends the input. Action tables are loaded here too, their rows kept
 * as raw text until a caller splits and plays them. Text that cannot be read throws
 * std::invalid_argument with the offending piece in its message.
 */
#include "ui/tests/user_actions.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "ui/tests/driver.h"

namespace adc::testing {

namespace {

namespace driver = toolkit::testing;
using driver::Key;

// Names match exactly, case included: "tab" is not found, and the key action then throws.
const std::map<std::string, Key>& keyNames() {
    static const std::map<std::string, Key> names = {{"Tab", Key::Tab},
                                                     {"Space", Key::Space},
                                                     {"Enter", Key::Enter},
                                                     {"Up", Key::Up},
                                                     {"Down", Key::Down},
                                                     {"Left", Key::Left},
                                                     {"Right", Key::Right},
                                                     {"Home", Key::Home},
                                                     {"End", Key::End},
                                                     {"OpenList", Key::OpenList},
                                                     {"Escape", Key::Escape},
                                                     {"Backspace", Key::Backspace},
                                                     {"SelectAll", Key::SelectAll}};
    return names;
}

std::string text(WindowedElement& element) {
    return driver::visibleTextUtf8(element.native());
}

}  // namespace

// Nothing is trimmed and inner empty pieces stay: "key Tab;;key Up" gives three actions, the
// middle one empty, which play() rejects. An empty sequence gives no actions, and a final ';' adds
// none.
std::vector<std::string> splitActions(const std::string& sequence) {
    std::vector<std::string> actions;
    std::string action;
    std::istringstream in(sequence);
    while (std::getline(in, action, ';')) {
        actions.push_back(action);
    }
    return actions;
}

std::vector<ActionCase> loadActionCases(const std::string& path) {
    std::ifstream table(path);
    std::vector<ActionCase> cases;
    std::string row;
    // Counts skipped rows too, so the number kept in a case or an error is the row's place in the
    // file.
    for (int line = 1; std::getline(table, row); ++line) {
        // A table with CRLF line ends may keep its '\r' here; left in, it would end up in the
        // expected text and make a blank row look filled.
        if (!row.empty() && row.back() == '\r') {
            row.pop_back();
        }
        if (row.empty() || row.front() == '#') {
            continue;
        }
        // The first tab divides the row; later ones stay in the expected text.
        const auto tab = row.find('\t');
        if (tab == std::string::npos) {
            throw std::invalid_argument(path + ":" + std::to_string(line) + ": no tab");
        }
        cases.push_back({line, row.substr(0, tab), row.substr(tab + 1)});
    }
    // A file that cannot be opened reads as no rows, so it ends here as well.
    if (cases.empty()) {
        throw std::invalid_argument(path + ": no rows");
    }
    return cases;
}

namespace {

toolkit::NativeWindow* control(TClassMainForm_1237DD0& form, const std::string& name) {
    // Built anew on each call because it points into the form passed in; a static map would keep
    // pointers to an earlier form's controls.
    const std::map<std::string, WindowedElement*> controls = {{"voltage", &form.voltageEdit()},
                                                              {"range", &form.rangeCombo()},
                                                              {"bits", &form.bitsCombo()},
                                                              {"result", &form.resultEdit()},
                                                              {"button", &form.calcButton()}};
    const auto found = controls.find(name);
    if (found == controls.end()) {
        throw std::invalid_argument("no control [" + name + "]");
    }
    return found->second->native();
}

// An unknown verb, control or key throws before any input is sent.
void act(TClassMainForm_1237DD0& form, const std::string& verb, const std::string& argument) {
    if (verb == "click") {
        driver::clickText(control(form, argument));
    } else if (verb == "mouse-pick") {
        // "range 2" picks item 2 of the range list. Without a space the whole argument goes to
        // std::stoi, which throws std::invalid_argument for a bare name.
        const auto space = argument.find(' ');
        driver::pickWithMouse(control(form, argument.substr(0, space)),
                              std::stoi(argument.substr(space + 1)));
    } else if (verb == "key") {
        // "shift+Tab" looks up "Tab", the 6 characters of the prefix cut off.
        const bool shift = argument.starts_with("shift+");
        const auto key = keyNames().find(shift ? argument.substr(6) : argument);
        if (key == keyNames().end()) {
            throw std::invalid_argument("no key [" + argument + "]");
        }
        driver::pressKey(key->second, shift);
    } else if (verb == "type") {
        driver::typeKeys(argument);
    } else if (verb == "paste") {
        driver::pasteAtCaret(argument);
    } else {
        throw std::invalid_argument("no action [" + verb + "]");
    }
    driver::pump();
}

}  // namespace

std::optional<std::string> ActionPlayer::play(const std::string& action) {
    // Only the first space divides, so "type 1 2" types "1 2" and "mouse-pick range 2" hands on
    // "range 2".
    const auto space = action.find(' ');
    if (space == std::string::npos) {
        throw std::invalid_argument("an action needs an argument: [" + action + "]");
    }
    // The action runs inside the watch, so that a box it brings up is caught while the action is
    // still under way.
    const driver::SeenMessage seen = driver::watchMessageBox(form_.mainForm().native(), [&] {
        act(form_, action.substr(0, space), action.substr(space + 1));
    });
    if (!seen.shown) {
        return std::nullopt;
    }
    // The window takes the activation back from the closed box in the system's own time.
    driver::pumpUntil([] { return toolkit::focusedWindow() != nullptr; }, 1000);
    std::string oneLine = seen.textUtf8;
    // Keeps the box's text on one line, as a table row needs.
    std::replace(oneLine.begin(), oneLine.end(), '\n', '|');
    return oneLine;
}

std::string ActionPlayer::openList() {
    if (driver::listIsOpen(form_.rangeCombo().native())) {
        return "range";
    }
    return driver::listIsOpen(form_.bitsCombo().native()) ? "bits" : "none";
}

std::string ActionPlayer::shown() {
    // The lamps are read through their accessible state, not from the form's own fields.
    const bool green = driver::accessibleOf(form_.okLamp().native()).checked;
    const bool red = driver::accessibleOf(form_.overLamp().native()).checked;
    std::string focus = "none";
    if (toolkit::NativeWindow* focused = toolkit::focusedWindow()) {
        // Stands when the focused window is none of the five named controls; "none" means no
        // window has the focus.
        focus = "other";
        for (const char* name : {"voltage", "range", "bits", "result", "button"}) {
            if (control(form_, name) == focused) {
                focus = name;
            }
        }
    }
    std::ostringstream line;
    // Voltage 1 with item 1 picked in both lists gives, once calculated, "result=[51.2]
    // lamps=green" and "picks=1,1".
    line << "result=[" << text(form_.resultEdit())
         << "] lamps=" << (green ? (red ? "both" : "green") : (red ? "red" : "none"))
         << " focus=" << focus << " picks=" << driver::pickedItem(form_.rangeCombo().native())
         << "," << driver::pickedItem(form_.bitsCombo().native()) << " fields=["
         << text(form_.voltageEdit()) << "|" << text(form_.rangeCombo()) << "|"
         << text(form_.bitsCombo()) << "] open=" << openList();
    return line.str();
}

}  // namespace adc::testing
