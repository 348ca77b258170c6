#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "network/dispatch.h"
#include "network/links.h"
#include "network/tdata.h"

namespace adc::testing {

// Each test starts with the dispatch switched on and no start action queued, and leaves it
// inert for the next.
class LiveDispatch : public ::testing::Test {
  protected:
    void SetUp() override {
        resetDispatch();
        enableDispatch();
    }
    void TearDown() override { resetDispatch(); }
};

// A receiver that notes every call: who, with what value and index.
struct Call {
    std::string who;
    TData value;
    std::uint16_t index;
};

struct Recorder {
    std::string name;
    std::vector<Call>* log;
    // Optional behaviour after noting the call, on the record it was handed.
    void (*then)(Recorder& self, TData& value) = nullptr;
    const EventLink* next = nullptr;  // for `then` functions that follow up

    static void receive(void* receiver, TData& value, std::uint16_t index) {
        auto& self = *static_cast<Recorder*>(receiver);
        self.log->push_back({self.name, value, index});
        if (self.then != nullptr) {
            self.then(self, value);
        }
    }

    EventLink link(std::uint16_t index = 0) { return makeLink(index, &Recorder::receive, this); }
};

}  // namespace adc::testing
