#include "SimPacer.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(SimPacer, MessagesQueueOnTheLineAtMidiSpeed) {
    TSimPacer pacer(TSimPacer::MidiBytesPerSecond);
    const auto t0 = TSimPacer::TClock::time_point{} + 10s;
    // A dump's 169 bytes take 54.08 ms; two bank pieces given at once follow each other.
    EXPECT_EQ(pacer.Due(169, t0), t0 + 54080us);
    EXPECT_EQ(pacer.Due(256, t0), t0 + 54080us + 81920us);
    EXPECT_EQ(pacer.Due(256, t0 + 100ms), t0 + 54080us + 2 * 81920us);
    // After the line has been idle, a message starts when it is given.
    EXPECT_EQ(pacer.Due(3, t0 + 1s), t0 + 1s + 960us);
}

TEST(SimPacer, WithoutPacingEverythingIsDueAtOnce) {
    TSimPacer pacer(0);
    const auto t0 = TSimPacer::TClock::time_point{} + 10s;
    EXPECT_EQ(pacer.Due(16405, t0), t0);
    EXPECT_EQ(pacer.Due(16405, t0), t0);
}

} // namespace
