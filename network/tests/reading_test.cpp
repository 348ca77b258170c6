/*
 * Pins the order in which an operand is looked for: a connected link first, then the fallback,
 * then the incoming value; fetchInt stops at the link. Taking the incoming value consumes it, so
 * the record moves on to the value queued behind it or becomes null. Getter plays the element
 * behind a data link, and the fixture keeps dispatch on so that the link is really called.
 */
#include "network/reading.h"

#include <gtest/gtest.h>

#include <vector>

#include "network/tests/live_dispatch.h"
#include "network/tests/values.h"

namespace adc {
namespace {

using namespace testing;  // the shared values, recorders and live dispatch

// A getter that answers with a fixed value.
struct Getter {
    // Left at its default this is null, which counts as an answer and reads as 0; nothingValue()
    // counts as no answer and lets the search go on.
    TData answer;
    int calls = 0;
    static void get(void* receiver, TData& value, std::uint16_t) {
        auto& self = *static_cast<Getter*>(receiver);
        ++self.calls;
        value = self.answer;
    }
    // The link carries this object's address, so the Getter must outlive it.
    DataLink link() { return makeLink(0, &Getter::get, this); }
};

using ReadingTest = LiveDispatch;

TEST_F(ReadingTest, FetchRealTakesTheIncomingValueOnlyOnce) {
    TData incoming = textValue("2.5");
    EXPECT_EQ(fetchReal(incoming, DataLink{}, 0.0), 2.5);
    EXPECT_EQ(incoming.kind, KindNull);
    EXPECT_EQ(fetchReal(incoming, DataLink{}, 0.0), 0.0);  // the second operand finds null
}

TEST_F(ReadingTest, FetchRealPrefersANonZeroFallbackToTheIncomingValue) {
    TData incoming = textValue("2.5");
    EXPECT_EQ(fetchReal(incoming, DataLink{}, 2.0), 2.0);
    EXPECT_EQ(incoming.kind, KindStr);                      // untouched
    EXPECT_EQ(fetchReal(incoming, DataLink{}, -0.0), 2.5);  // -0.0 counts as no fallback
}

TEST_F(ReadingTest, ConnectedLinkWinsUnlessItAnswersNothing) {
    Getter null;
    TData incoming = textValue("9");
    EXPECT_EQ(fetchReal(incoming, null.link(), 2.0), 0.0);  // null answer: 0, not the fallback
    EXPECT_EQ(incoming.kind, KindStr);

    Getter empty{nothingValue()};
    EXPECT_EQ(fetchReal(incoming, empty.link(), 2.0), 2.0);
    EXPECT_EQ(fetchReal(incoming, empty.link(), 0.0), 9.0);  // then the incoming value
    EXPECT_EQ(incoming.kind, KindNull);
}

TEST_F(ReadingTest, ConsumingMovesOntoTheQueuedValue) {
    TData queued = realValue(4.0);
    TData incoming = textValue("1");
    // The queue is joined by raw pointers, so queued must outlive the reads. The first read gives
    // 1.0 and moves on to 4.0; the second leaves null.
    incoming.nextValue = &queued;
    EXPECT_EQ(fetchReal(incoming, DataLink{}, 0.0), 1.0);
    EXPECT_EQ(fetchReal(incoming, DataLink{}, 0.0), 4.0);
    EXPECT_EQ(incoming.kind, KindNull);
}

TEST_F(ReadingTest, FetchTextFollowsTheSameSteps) {
    TData incoming;
    EXPECT_EQ(fetchText(incoming, DataLink{}, ""), "");
    incoming = realValue(19.2);
    // A non-empty fallback wins and leaves incoming alone; an empty one counts as missing, as 0.0
    // does for fetchReal.
    EXPECT_EQ(fetchText(incoming, DataLink{}, "fallback"), "fallback");
    EXPECT_EQ(fetchText(incoming, DataLink{}, ""), "19.2");
    EXPECT_EQ(incoming.kind, KindNull);

    Getter getter{textValue("from link")};
    EXPECT_EQ(fetchText(incoming, getter.link(), "fallback"), "from link");
}

TEST_F(ReadingTest, FetchValueKeepsTheKind) {
    TData fallbackZero = intValue(0);
    TData incoming = realValue(3.0);
    // The fallback comes by pointer, so nullptr marks a missing one and a zero value can still be
    // used.
    const TData fromFallback = fetchValue(incoming, DataLink{}, &fallbackZero);
    EXPECT_EQ(fromFallback.kind, KindInt);  // an integer 0 is a present fallback
    EXPECT_EQ(incoming.kind, KindReal);

    TData queued;
    incoming.nextValue = &queued;
    const TData taken = fetchValue(incoming, DataLink{}, nullptr);
    EXPECT_EQ(taken.kind, KindReal);
    // The result is cut off from the queue, so its holder cannot reach values that still belong to
    // incoming.
    EXPECT_EQ(taken.nextValue, nullptr);
    EXPECT_EQ(incoming.kind, KindNull);

    Getter getter{textValue("x")};
    getter.answer.nextValue = &queued;
    const TData pulled = fetchValue(incoming, getter.link(), &fallbackZero);
    EXPECT_EQ(pulled.strVal, "x");
    EXPECT_EQ(pulled.nextValue, nullptr);
}

TEST_F(ReadingTest, FetchIntReadsOnlyTheLink) {
    EXPECT_EQ(fetchInt(DataLink{}), 0);
    Getter empty{nothingValue()};
    EXPECT_EQ(fetchInt(empty.link()), 0);
    Getter getter{textValue("12abc")};
    EXPECT_EQ(fetchInt(getter.link()), 12);
}

}  // namespace
}  // namespace adc
