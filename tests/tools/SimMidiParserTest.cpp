/*
 * Feeds byte chunks to the MIDI parser and checks the messages that come out, wherever the chunks
 * were cut. The parser keeps its state between calls to Feed, so the tests pass chunks in order to
 * one parser and collect what each call completes. The cases cover running status, real-time bytes
 * inside other messages, interrupted messages and system exclusive data over the size limit.
 */
#include "SimMidiParser.h"

#include <gtest/gtest.h>

namespace {

using Chunks = std::vector<TSimMessage>;

// Uses the same parser throughout, so a message begun in one chunk can be completed by a later
// one.
std::vector<TSimMessage> FeedAll(TSimMidiParser& parser, const Chunks& chunks) {
    std::vector<TSimMessage> out;
    for (const auto& chunk : chunks)
        for (auto& m : parser.Feed(chunk.data(), chunk.size()))
            out.push_back(std::move(m));
    return out;
}

TEST(SimMidiParser, AssemblesMessagesWhateverThePieces) {
    struct Case {
        const char* what;
        Chunks chunks;
        std::vector<TSimMessage> messages;
    };
    // Running status repeats the last channel status: after B0 63 01, the bytes 62 62 form B0 62
    // 62. A real-time byte comes out at once, ahead of the message it interrupts, and leaves that
    // message intact. An interrupted system exclusive is delivered as far as it got, without F7,
    // whereas an unfinished channel message is dropped. System exclusive and system common
    // messages both end running status, so data bytes after them are ignored.
    const std::vector<Case> cases = {
        {"program change", {{0xC0, 0x05}}, {{0xC0, 0x05}}},
        {"controller split over chunks", {{0xB0}, {0x63}, {0x01}}, {{0xB0, 0x63, 0x01}}},
        {"running status",
         {{0xB0, 0x63, 0x01, 0x62, 0x62, 0x26}, {0x7F}},
         {{0xB0, 0x63, 0x01}, {0xB0, 0x62, 0x62}, {0xB0, 0x26, 0x7F}}},
        {"running status of a two-byte message",
         {{0xC3, 0x01, 0x02}},
         {{0xC3, 0x01}, {0xC3, 0x02}}},
        {"system exclusive over chunks",
         {{0xF0, 0x01}, {0x00, 0x05}, {0xF7}},
         {{0xF0, 0x01, 0x00, 0x05, 0xF7}}},
        {"real time inside system exclusive",
         {{0xF0, 0x01, 0xF8, 0x7E, 0xF7}},
         {{0xF8}, {0xF0, 0x01, 0x7E, 0xF7}}},
        {"real time inside a channel message",
         {{0x90, 0x3C, 0xFA, 0x40}},
         {{0xFA}, {0x90, 0x3C, 0x40}}},
        {"status byte interrupts system exclusive",
         {{0xF0, 0x01, 0x0A}, {0xC0, 0x05}},
         {{0xF0, 0x01, 0x0A}, {0xC0, 0x05}}},
        {"F0 interrupts system exclusive",
         {{0xF0, 0x01, 0xF0, 0x01, 0x7E, 0xF7}},
         {{0xF0, 0x01}, {0xF0, 0x01, 0x7E, 0xF7}}},
        {"lone F7", {{0xF7}}, {{0xF7}}},
        {"data bytes without status", {{0x01, 0x02, 0x03}}, {}},
        {"system exclusive ends running status",
         {{0xB0, 0x07, 0x10, 0xF0, 0xF7, 0x07, 0x10}},
         {{0xB0, 0x07, 0x10}, {0xF0, 0xF7}}},
        {"system common",
         {{0xF3, 0x02, 0xF6, 0xF2, 0x01, 0x02}},
         {{0xF3, 0x02}, {0xF6}, {0xF2, 0x01, 0x02}}},
        {"system common ends running status",
         {{0xB0, 0x07, 0x10, 0xF6, 0x07, 0x10}},
         {{0xB0, 0x07, 0x10}, {0xF6}}},
        {"an unfinished message is dropped by the next status",
         {{0x90, 0x3C, 0xC0, 0x01}},
         {{0xC0, 0x01}}},
        {"empty chunk", {{}}, {}},
    };
    for (const auto& c : cases) {
        // A new parser for each case, so no running status is left over from the one before.
        TSimMidiParser parser;
        EXPECT_EQ(FeedAll(parser, c.chunks), c.messages) << c.what;
    }
}

TEST(SimMidiParser, BankDumpInLinePiecesArrivesWhole) {
    // The filler is below 0x80, so nothing before the final F7 can end the message.
    TSimMessage bank(16405, 0x05);
    bank[0] = 0xF0;
    bank[1] = 0x01;
    bank[2] = 0x0A;
    bank[3] = 0x64;
    bank.back() = 0xF7;
    Chunks chunks;
    // The last chunk is short: 64 * 256 = 16384, which leaves 21 bytes.
    for (std::size_t at = 0; at < bank.size(); at += 256)
        chunks.emplace_back(bank.begin() + static_cast<std::ptrdiff_t>(at),
                            bank.begin() +
                                static_cast<std::ptrdiff_t>(std::min(bank.size(), at + 256)));
    TSimMidiParser parser;
    const auto messages = FeedAll(parser, chunks);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], bank);
}

TEST(SimMidiParser, OverlongSystemExclusiveKeepsItsStartAndEnd) {
    // 100 bytes over the limit. The surplus is lost from the data before the end, and F7 still
    // takes the last place within MaxSysex.
    TSimMessage huge(TSimMidiParser::MaxSysex + 100, 0x11);
    huge[0] = 0xF0;
    huge.back() = 0xF7;
    TSimMidiParser parser;
    const auto messages = parser.Feed(huge.data(), huge.size());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].size(), TSimMidiParser::MaxSysex);
    EXPECT_EQ(messages[0].front(), 0xF0);
    EXPECT_EQ(messages[0].back(), 0xF7);

    const TSimMessage next = {0xC0, 0x01}; // and the parser is ready for more
    EXPECT_EQ(parser.Feed(next.data(), next.size()), std::vector<TSimMessage>{next});
}

} // namespace
