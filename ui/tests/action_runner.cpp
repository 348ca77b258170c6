// Plays sequences of user actions on the calculator's window through the window system, and
// prints what the window shows after each press of the button and at the end, so that the
// runs of two backends can be compared line by line (ui/tests/differential.py makes the
// sequences, compares and shrinks).
//
// Usage: action_runner SEQUENCES_FILE
// Each line of the file is one sequence, its actions separated by ';', each on a fresh window:
//   click voltage|range|bits|result|button   a mouse click (into a field's text)
//   mouse-pick range|bits ITEM               opens the list by its button and clicks the item
//   key [shift+]NAME                         Tab Space Enter Up Down Left Right Home End
//                                            OpenList (Alt+Down) Escape Backspace
//   type TEXT | paste TEXT                   to whatever has the keyboard, at its caret
// A failure box that an action brings up is read and closed with OK.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "network/dispatch.h"
#include "shell/network_form.h"
#include "shell/program.h"
#include "ui/tests/driver.h"

namespace adc {
namespace {

namespace driver = toolkit::testing;
using driver::Key;

struct Step {
    std::string verb;
    std::string argument;
};

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

Step parseStep(const std::string& text) {
    const auto space = text.find(' ');
    if (space == std::string::npos) {
        throw std::invalid_argument("an action needs an argument: [" + text + "]");
    }
    return {text.substr(0, space), text.substr(space + 1)};
}

const std::map<std::string, Key>& keyNames() {
    static const std::map<std::string, Key> names = {
        {"Tab", Key::Tab},       {"Space", Key::Space},
        {"Enter", Key::Enter},   {"Up", Key::Up},
        {"Down", Key::Down},     {"Left", Key::Left},
        {"Right", Key::Right},   {"Home", Key::Home},
        {"End", Key::End},       {"OpenList", Key::OpenList},
        {"Escape", Key::Escape}, {"Backspace", Key::Backspace}};
    return names;
}

class Session {
  public:
    Session() {
        resetDispatch();
        driver::forgetQuit();
        installCalculationFailureReport();
        network_.emplace();
        network_->mainForm().start();
        driver::pumpUntil([] { return toolkit::focusedWindow() != nullptr; });
    }
    ~Session() {
        network_.reset();
        driver::pump();
        resetDispatch();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Plays one action; returns the failure box's text, if one came up.
    std::optional<std::string> play(const Step& step) {
        const driver::SeenMessage seen =
            driver::watchMessageBox(n().mainForm().native(), [&] { act(step); });
        if (!seen.shown) {
            return std::nullopt;
        }
        // The window takes the activation back from the closed box in the system's own time.
        driver::pumpUntil([] { return toolkit::focusedWindow() != nullptr; }, 1000);
        std::string oneLine = seen.textUtf8;
        std::replace(oneLine.begin(), oneLine.end(), '\n', '|');
        return oneLine;
    }

    std::string shown() {
        std::ostringstream line;
        line << "result=[" << text(n().resultEdit()) << "] lamps=" << lamps()
             << " focus=" << focusName() << " picks=" << driver::pickedItem(range()) << ","
             << driver::pickedItem(bits()) << " fields=[" << text(n().voltageEdit()) << "|"
             << text(n().rangeCombo()) << "|" << text(n().bitsCombo()) << "]";
        return line.str();
    }

  private:
    std::optional<TClassMainForm_1237DD0> network_;

    TClassMainForm_1237DD0& n() { return *network_; }
    toolkit::NativeWindow* range() { return n().rangeCombo().native(); }
    toolkit::NativeWindow* bits() { return n().bitsCombo().native(); }

    toolkit::NativeWindow* control(const std::string& name) {
        const std::map<std::string, toolkit::NativeWindow*> controls = {
            {"voltage", n().voltageEdit().native()},
            {"range", range()},
            {"bits", bits()},
            {"result", n().resultEdit().native()},
            {"button", n().calcButton().native()}};
        const auto found = controls.find(name);
        if (found == controls.end()) {
            throw std::invalid_argument("no control [" + name + "]");
        }
        return found->second;
    }

    void act(const Step& step) {
        if (step.verb == "click") {
            toolkit::NativeWindow* target = control(step.argument);
            if (target == n().calcButton().native()) {
                driver::click(target);
            } else {
                driver::clickText(target);
            }
        } else if (step.verb == "mouse-pick") {
            const auto words = split(step.argument, ' ');
            driver::pickWithMouse(control(words.at(0)), std::stoi(words.at(1)));
        } else if (step.verb == "key") {
            const bool shift = step.argument.starts_with("shift+");
            const std::string name = shift ? step.argument.substr(6) : step.argument;
            driver::pressKey(keyNames().at(name), shift);
        } else if (step.verb == "type") {
            driver::typeKeys(step.argument);
        } else if (step.verb == "paste") {
            driver::pasteKeys(step.argument);
        } else {
            throw std::invalid_argument("no action [" + step.verb + "]");
        }
        driver::pump();
    }

    static std::string text(WindowedElement& element) {
        return driver::visibleTextUtf8(element.native());
    }

    std::string lamps() {
        const bool green = driver::accessibleOf(n().okLamp().native()).checked;
        const bool red = driver::accessibleOf(n().overLamp().native()).checked;
        return green ? (red ? "both" : "green") : (red ? "red" : "none");
    }

    std::string focusName() {
        toolkit::NativeWindow* focused = toolkit::focusedWindow();
        if (focused == nullptr) {
            return "none";
        }
        for (const char* name : {"voltage", "range", "bits", "result", "button"}) {
            if (control(name) == focused) {
                return name;
            }
        }
        return "other";
    }
};

bool observedAfter(const Step& step) {
    return step.argument == "button" || step.argument == "Space" || step.argument == "Enter";
}

void runSequence(int number, const std::string& line) {
    Session session;
    const std::vector<std::string> actions = split(line, ';');
    for (std::size_t at = 0; at < actions.size(); ++at) {
        const Step step = parseStep(actions[at]);
        const std::optional<std::string> box = session.play(step);
        const bool last = at + 1 == actions.size();
        if (box || last || observedAfter(step)) {
            std::printf("%d %zu %s box=[%s]\n", number, at, session.shown().c_str(),
                        box ? box->c_str() : "");
        }
    }
    std::fflush(stdout);
}

}  // namespace
}  // namespace adc

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: action_runner SEQUENCES_FILE\n");
        return 2;
    }
    std::ifstream file(argv[1]);
    std::string line;
    int number = 0;
    try {
        while (std::getline(file, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (!line.empty()) {
                adc::runSequence(number, line);
            }
            ++number;
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "line %d: %s\n", number + 1, failure.what());
        return 2;
    }
    return 0;
}
