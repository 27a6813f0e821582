#include "app/FramePacer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The state the work sees when it runs, and how often it ran.
struct TWork {
    int State = 0;
    std::vector<int> Seen;
    std::function<void()> Run() {
        return [this] { Seen.push_back(State); };
    }
};

TEST(FramePacer, RequestsWithinAFrameAreServedByOneRunThatSeesTheLatestState) {
    QWidget window;
    TWork work;
    TFramePacer pacer(window, work.Run());
    QElapsedTimer clock;
    clock.start();
    for (work.State = 1; work.State <= 5; ++work.State)
        pacer.Request();
    work.State = 5;
    EXPECT_TRUE(work.Seen.empty()) << "nothing runs inside the request";
    EXPECT_TRUE(pacer.Waiting());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !work.Seen.empty(); }));
    // A frame of a 60 Hz screen at the least; the offscreen screen says 60 Hz.
    EXPECT_GE(clock.elapsed(), 16);
    EXPECT_EQ(work.Seen, std::vector<int>{5});
    EXPECT_FALSE(pacer.Waiting());

    // A request after the run waits for a frame of its own.
    work.State = 6;
    pacer.Request();
    EXPECT_EQ(work.Seen.size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return work.Seen.size() == 2; }));
    EXPECT_EQ(work.Seen.back(), 6);
}

TEST(FramePacer, FlushRunsAWaitingRequestAtOnceAndOnlyOnce) {
    QWidget window;
    TWork work;
    TFramePacer pacer(window, work.Run());
    pacer.Flush();
    EXPECT_TRUE(work.Seen.empty()) << "nothing waited";
    work.State = 7;
    pacer.Request();
    pacer.Flush();
    EXPECT_EQ(work.Seen, std::vector<int>{7});
    EXPECT_FALSE(pacer.Waiting());
    QTest::qWait(50); // longer than a frame: the flushed request does not run again
    EXPECT_EQ(work.Seen, std::vector<int>{7});
}

} // namespace
