#include "SimSender.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers from the input thread and commands from the main thread share the sender: each side's
// messages leave in the order queued, none is lost, and one send never overlaps another.
TEST(SimSender, SendsEverythingInOrderOneAtATime) {
    std::vector<TSimMessage> sent;
    int inside = 0;
    bool overlapped = false;
    auto sender = std::make_unique<TSimSender>(0, [&](const TSimMessage& m) {
        overlapped |= ++inside > 1;
        sent.push_back(m);
        --inside;
    });
    constexpr int Count = 500;
    auto produce = [&sender](uint8_t status) {
        for (int i = 0; i < Count; ++i)
            sender->Queue({{status, static_cast<uint8_t>(i & 0x7F), static_cast<uint8_t>(i >> 7)}});
    };
    std::thread other(produce, 0xB0);
    produce(0xC0);
    other.join();
    sender->Flush();
    EXPECT_EQ(sent.size(), 2u * Count);
    EXPECT_FALSE(overlapped);
    for (const uint8_t status : {0xB0, 0xC0}) {
        int next = 0;
        for (const auto& m : sent)
            if (m[0] == status) {
                EXPECT_EQ(m[1] | m[2] << 7, next) << std::hex << int(status);
                ++next;
            }
        EXPECT_EQ(next, Count);
    }
}

TEST(SimSender, StoppingSendsWhatIsQueued) {
    std::vector<TSimMessage> sent;
    {
        TSimSender sender(0, [&sent](const TSimMessage& m) { sent.push_back(m); });
        sender.Queue({{0xFA}, {0xFC}});
    }
    EXPECT_EQ(sent, (std::vector<TSimMessage>{{0xFA}, {0xFC}}));
}

} // namespace
