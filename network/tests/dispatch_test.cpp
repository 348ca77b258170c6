/*
 * Checks how values travel along links: who is called, in what order, with whose record, and what
 * the caller holds afterwards. Recorder receivers append to a shared log before running their
 * optional behaviour, so a test wires them up, emits or fires, and then reads the log. Fixture
 * tests run with dispatch switched on; the last two tests reset the global dispatch state
 * themselves, because they examine inert dispatch and the start queue.
 */
#include "network/dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/hub.h"
#include "network/reading.h"
#include "network/tests/live_dispatch.h"

namespace adc {
namespace {

using testing::Call;
using testing::LiveDispatch;
using testing::Recorder;

// Reduces the log to receiver names, so one comparison checks both the order and the number of
// calls.
std::vector<std::string> names(const std::vector<Call>& log) {
    std::vector<std::string> result;
    for (const Call& call : log) {
        result.push_back(call.who);
    }
    return result;
}

using DispatchTest = LiveDispatch;

TEST_F(DispatchTest, UnconnectedLinkDoesNothing) {
    TData v;
    makeInt(v, 7);
    emit(EventLink{}, v);
    EXPECT_EQ(v.kind, KindInt);
    EXPECT_EQ(v.intVal, 7);
    pull(DataLink{}, v);
    EXPECT_EQ(v.intVal, 7);
}

TEST_F(DispatchTest, EmitHandsTheCallersRecordAndIndex) {
    std::vector<Call> log;
    Recorder target{"target", &log};
    target.then = [](Recorder&, TData& value) { makeText(value, "changed"); };
    TData v;
    makeInt(v, 3);
    emit(target.link(2), v);
    ASSERT_EQ(log.size(), 1u);
    // The recorder copies the value into its log before it runs then, so the log keeps 3 although
    // v ends as text.
    EXPECT_EQ(log[0].value.intVal, 3);
    EXPECT_EQ(log[0].index, 2);
    EXPECT_EQ(v.strVal, "changed");  // emit works on the caller's own record

    TData original;
    makeInt(original, 4);
    emitCopy(target.link(), original);
    EXPECT_EQ(original.kind, KindInt);  // emitCopy leaves it alone
}

// a follows up to b, b to c: c runs after b returned, b after a returned, all inside one emit.
TEST_F(DispatchTest, FollowUpRunsAfterTheReceiverReturnsAndBeforeEmitReturns) {
    std::vector<Call> log;
    Recorder c{"c", &log};
    Recorder b{"b", &log};
    Recorder a{"a", &log};
    const EventLink toC = c.link(5);
    const EventLink toB = b.link();
    // next holds the address of a local link, so toB and toC must stay alive until emit has
    // returned.
    b.next = &toC;
    a.next = &toB;
    // The lambda captures nothing, so it converts to the plain function pointer in then; whatever
    // it needs comes through self. Its log entry after followUpWith shows that this call only
    // leaves the follow-up in the record.
    auto followUpWithText = [](Recorder& self, TData& value) {
        TData kept;
        makeText(kept, self.name + "'s value");
        followUpWith(value, *self.next, kept);
        self.log->push_back({self.name + " returns", value, 0});
    };
    a.then = followUpWithText;
    b.then = followUpWithText;

    TData v;
    emit(a.link(), v);
    log.push_back({"emit returned", v, 0});

    EXPECT_EQ(names(log),
              (std::vector<std::string>{"a", "a returns", "b", "b returns", "c", "emit returned"}));
    // Entry 4 is c: a's text went to b, which replaced it with its own before c was called.
    EXPECT_EQ(log[4].value.strVal, "b's value");
    EXPECT_EQ(log[4].value.kind, KindStr);  // the flag is gone by the time c sees it
    EXPECT_EQ(log[4].index, 5);
}

TEST_F(DispatchTest, FollowUpToAnUnconnectedLinkEndsTheRun) {
    std::vector<Call> log;
    Recorder a{"a", &log};
    const EventLink nowhere{};
    a.next = &nowhere;
    a.then = [](Recorder& self, TData& value) { followUpInt(value, *self.next, 1); };
    TData v;
    emit(a.link(), v);
    EXPECT_EQ(log.size(), 1u);
    // With no receiver to take it, the integer 1 stays in the caller's record as an ordinary
    // value.
    EXPECT_EQ(v.kind, KindInt);
    EXPECT_EQ(v.intVal, 1);
}

TEST_F(DispatchTest, HubGivesEachOutputItsOwnCopyInOrder) {
    std::vector<Call> log;
    Recorder first{"first", &log};
    Recorder third{"third", &log};
    // The first output's receiver spoils its copy; the third must not see that.
    first.then = [](Recorder&, TData& value) { makeText(value, "spoiled"); };
    Hub hub(3);
    hub.output(0) = first.link();
    hub.output(2) = third.link();  // output 1 left unconnected

    TData v;
    makeInt(v, 42);
    hub.fire(v);

    ASSERT_EQ(names(log), (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(log[1].value.kind, KindInt);
    EXPECT_EQ(log[1].value.intVal, 42);
    EXPECT_EQ(v.kind, KindInt);  // the hub's caller keeps its value too
}

TEST_F(DispatchTest, HubRunsEachOutputToCompletionBeforeTheNext) {
    std::vector<Call> log;
    Recorder inner{"inner", &log};
    Recorder second{"second", &log};
    Hub nested(1);
    nested.output(0) = inner.link();
    Hub outer(2);
    // The nested hub is itself a receiver, so outer must finish nested's output, inner, before it
    // reaches second.
    outer.output(0) = makeLink<&Hub::fire>(0, nested);
    outer.output(1) = second.link();
    TData v;
    outer.fire(v);
    EXPECT_EQ(names(log), (std::vector<std::string>{"inner", "second"}));
}

TEST(HubSize, AtMost255Outputs) {
    EXPECT_EQ(Hub(255).outputCount(), 255u);
    EXPECT_THROW(Hub(256), std::invalid_argument);
}

TEST(InertDispatch, NothingReachesAnyoneBeforeEnableDispatch) {
    resetDispatch();
    std::vector<Call> log;
    Recorder target{"target", &log};
    target.then = [](Recorder&, TData& value) { makeReal(value, 2.0); };

    emitNull(target.link());
    emitInt(target.link(), 1);
    TData unused;
    EXPECT_EQ(fetchReal(unused, target.link(), 5.0), 0.0);  // connected: reads as null
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(dispatchEnabled());

    enableDispatch();
    emitNull(target.link());
    EXPECT_EQ(fetchReal(unused, target.link(), 5.0), 2.0);
    // One emitNull and one fetchReal, both after enableDispatch: the earlier calls were dropped,
    // not held back for later.
    EXPECT_EQ(log.size(), 2u);
    resetDispatch();
}

TEST(StartActions, RunOnceInQueueOrder) {
    resetDispatch();
    // Static, so that the captureless lambda can reach it; it outlives one run of the test, hence
    // the clear.
    static std::vector<int> ran;
    ran.clear();
    int one = 1;
    int two = 2;
    auto note = [](void* receiver) { ran.push_back(*static_cast<int*>(receiver)); };
    // The queue is given bare addresses, so one and two must live until runStartActions has run.
    queueStartAction(note, &one);
    queueStartAction(note, &two);
    EXPECT_TRUE(ran.empty());
    runStartActions();
    runStartActions();  // the list was emptied
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    resetDispatch();
}

}  // namespace
}  // namespace adc
