// Plays sequences of user actions on the calculator's window through the window system, and
// prints what the window shows after each press of the button, after each failure box and at
// the end, so that the runs of two backends can be compared line by line
// (ui/tests/differential.py makes the sequences, compares and shrinks).
//
// Usage: action_runner SEQUENCES_FILE
// Each line of the file is one sequence (ui/tests/user_actions.h), each on a fresh window.
// A line printed is "SEQUENCE ACTION what-is-shown box=[failure box's text]", both numbers
// counted from 0, or "SEQUENCE ACTION harness-error [action] why" where the driver could not
// play an action; that sequence then ends there.
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "network/dispatch.h"
#include "shell/network_form.h"
#include "shell/program.h"
#include "ui/tests/driver.h"
#include "ui/tests/user_actions.h"

namespace adc {
namespace {

namespace driver = toolkit::testing;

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

    TClassMainForm_1237DD0& form() { return *network_; }

  private:
    std::optional<TClassMainForm_1237DD0> network_;
};

// The button is pressed by a click on it, or by Space or Enter where it has the focus.
bool mayPress(const std::string& action) {
    return action == "click button" || action == "key Space" || action == "key Enter";
}

void runSequence(int number, const std::string& line) {
    Session session;
    testing::ActionPlayer player(session.form());
    const std::vector<std::string> actions = testing::splitActions(line);
    for (std::size_t at = 0; at < actions.size(); ++at) {
        std::optional<std::string> box;
        try {
            box = player.play(actions[at]);
        } catch (const driver::HarnessError& error) {
            // This sequence cannot go on as a user would play it; the next one starts afresh.
            std::printf("%d %zu harness-error [%s] %s\n", number, at, actions[at].c_str(),
                        error.what());
            std::fflush(stdout);
            return;
        }
        if (box || at + 1 == actions.size() || mayPress(actions[at])) {
            std::printf("%d %zu %s box=[%s]\n", number, at, player.shown().c_str(),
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
