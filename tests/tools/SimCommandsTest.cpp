/*
 * Runs command lines through Execute on a simulated instrument and checks the messages it returns,
 * its error, text and quit results, and the state it leaves. The table test gives each line a
 * fresh instrument and keeps a copy from before the command, so expected messages come from the
 * old state and the new state is compared with it. The other tests join the pieces of long
 * messages to check the whole, switch answering off and on, and read the help text.
 */
#include "SimCommands.h"
#include "SimTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

namespace {

using SimCommands::Execute;

// Each command line: what it sends, whether it is refused, and what it leaves in the state.
TEST(SimCommands, SendWhatTheInstrumentSends) {
    struct Case {
        const char* line;
        // Gets the state from before the command, because the bytes of a dump depend on the
        // programs held at that moment.
        std::function<std::vector<TSimMessage>(const TSimInstrument&)> sends;
        bool error;
        std::function<void(const TSimInstrument& before, const TSimInstrument& after)> check;
    };
    using Sends = std::vector<TSimMessage>;
    // Wraps messages that do not depend on the instrument. The inner lambda keeps its own copy,
    // since it is called long after the argument is gone.
    auto fixed = [](Sends sends) { return [sends](const TSimInstrument&) { return sends; }; };
    const auto none = fixed({});
    // For refused lines and for commands that only send. The bank is not compared here.
    const auto same = [](const TSimInstrument& before, const TSimInstrument& after) {
        EXPECT_EQ(after.ProgramNumber, before.ProgramNumber);
        EXPECT_EQ(Packed(after.EditBuffer), Packed(before.EditBuffer));
        EXPECT_EQ(after.Answering, before.Answering);
    };
    // The edit buffer must equal the bank program, so the edit made before each command has to be
    // gone after a selection.
    auto selected = [](int program) {
        return [program](const TSimInstrument&, const TSimInstrument& after) {
            EXPECT_EQ(after.ProgramNumber, program);
            EXPECT_EQ(Packed(after.EditBuffer), Packed(after.Bank.Programs[program]));
        };
    };
    // Starts from the old edit buffer and changes one parameter, so a command that disturbs
    // another parameter fails too.
    auto edited = [](uint16_t parameter, uint16_t value) {
        return [parameter, value](const TSimInstrument& before, const TSimInstrument& after) {
            TVSProgram expected = before.EditBuffer;
            expected.SetParameter(parameter, value);
            EXPECT_EQ(Packed(after.EditBuffer), Packed(expected));
        };
    };
    auto dumpOf = [](uint8_t program) {
        return [program](const TSimInstrument& s) {
            return Sends{TSimInstrument::SingleDump(program, s.Bank.Programs[program])};
        };
    };
    auto answering = [](bool on) {
        return [on](const TSimInstrument&, const TSimInstrument& after) {
            EXPECT_EQ(after.Answering, on);
        };
    };

    // Numbers may be decimal or hex, and command words may be in capitals. Program 120 is sent, as
    // it fits a data byte, but selects nothing because the bank ends at 99; 128 is refused.
    // Parameter 226 is 1 * 128 + 98, so controller 99 carries 1 and 98 carries 0x62. Value 0x3FC0
    // splits into a low part 0x40 for controller 38 and a high part 0x7F for controller 6. 16383
    // is the largest value two 7-bit parts can hold, so 16384 is refused.
    const std::vector<Case> cases = {
        {"program 5", fixed({{0xC0, 0x05}}), false, selected(5)},
        {"PROGRAM 0x63", fixed({{0xC0, 0x63}}), false, selected(99)},
        {"program 120", fixed({{0xC0, 0x78}}), false, same},
        {"program 128", none, true, same},
        {"program", none, true, same},
        {"program five", none, true, same},
        {"program 5 6", none, true, same},
        {"param 12 16383",
         fixed({{0xB0, 99, 0x00}, {0xB0, 98, 0x0C}, {0xB0, 38, 0x7F}, {0xB0, 6, 0x7F}}), false,
         edited(12, 16383)},
        {"param 226 0x3FC0",
         fixed({{0xB0, 99, 0x01}, {0xB0, 98, 0x62}, {0xB0, 38, 0x40}, {0xB0, 6, 0x7F}}), false,
         edited(226, 0x3FC0)},
        {"param 12 16384", none, true, same},
        {"param 12", none, true, same},
        {"param -1 5", none, true, same},
        {"dump 3", dumpOf(3), false, same},
        {"dump",
         [](const TSimInstrument& s) {
             // Without a number the edit buffer goes out under the current program number, with
             // its unsaved edit.
             return Sends{TSimInstrument::SingleDump(s.ProgramNumber, s.EditBuffer)};
         },
         false, same},
        {"dump 100", none, true, same},
        {"start", fixed({{0xFA}}), false, same},
        {"stop", fixed({{0xFC}}), false, same},
        {"raw F0 01 7E F7", fixed({{0xF0, 0x01, 0x7E, 0xF7}}), false, same},
        {"raw f0017ef7", fixed({{0xF0, 0x01, 0x7E, 0xF7}}), false, same},
        {"raw F 0", none, true, same},
        {"raw zz", none, true, same},
        {"raw", none, true, same},
        {"answer off", none, false, answering(false)},
        {"answer on", none, false, answering(true)},
        {"answer maybe", none, true, same},
        {"", none, false, same},
        {"   # a comment", none, false, same},
        {"frobnicate", none, true, same},
        {"bank 5", none, true, same},
        {"unterminated", none, true, same},
        {"unterminated x", none, true, same},
    };
    for (const auto& c : cases) {
        TSimInstrument instrument = DistinctInstrument();
        // No case selects program 2, so a selection that did not happen cannot pass for one that
        // did.
        instrument.SelectProgram(2);
        instrument.EditBuffer.Filter.Cutoff = 3; // an edit buffer with an edit of its own
        const TSimInstrument before = instrument;
        const auto result = Execute(instrument, c.line);
        EXPECT_EQ(result.Sends, c.sends(before)) << c.line;
        EXPECT_EQ(result.Error, c.error) << c.line;
        // Holds in both directions: an accepted line must leave the text empty.
        EXPECT_EQ(result.Error, !result.Text.empty()) << c.line << ": an error says what is wrong";
        EXPECT_FALSE(result.Quit) << c.line;
        SCOPED_TRACE(c.line);
        c.check(before, instrument);
    }
}

// 16405 bytes make 64 pieces of 256 and a last one of 21, 65 in all. Joined in order they must
// give the dump back.
TEST(SimCommands, BankLeavesInLinePieces) {
    TSimInstrument instrument = DistinctInstrument();
    const auto result = Execute(instrument, "bank");
    ASSERT_EQ(result.Sends.size(), 65u);
    TSimMessage whole;
    for (std::size_t i = 0; i < result.Sends.size(); ++i) {
        EXPECT_EQ(result.Sends[i].size(), i < 64 ? 256u : 21u) << "piece " << i;
        whole.insert(whole.end(), result.Sends[i].begin(), result.Sends[i].end());
    }
    EXPECT_EQ(whole, instrument.BankDump());
}

TEST(SimCommands, UnterminatedSendsF0AndDataWithoutAnEnd) {
    TSimInstrument instrument;
    const auto result = Execute(instrument, "unterminated 600");
    ASSERT_EQ(result.Sends.size(), 3u);
    TSimMessage whole;
    for (const TSimMessage& piece : result.Sends)
        whole.insert(whole.end(), piece.begin(), piece.end());
    // F0 and 600 data bytes. Cut at 256 they make pieces of 256, 256 and 89.
    ASSERT_EQ(whole.size(), 601u);
    EXPECT_EQ(whole.front(), 0xF0);
    // Bytes below 0x80 are data, so neither F7 nor another status byte closes the message.
    EXPECT_TRUE(std::all_of(whole.begin() + 1, whole.end(), [](uint8_t b) { return b < 0x80; }));
}

TEST(SimCommands, AnswerOffSilencesRequestsUntilOn) {
    TSimInstrument instrument;
    const TSimMessage request = {0xF0, 0x01, 0x00, 0x05, 0xF7};
    Execute(instrument, "answer off");
    EXPECT_TRUE(instrument.Receive(request).empty());
    Execute(instrument, "answer on");
    EXPECT_EQ(instrument.Receive(request).size(), 1u);
}

TEST(SimCommands, QuitAndHelp) {
    TSimInstrument instrument;
    EXPECT_TRUE(Execute(instrument, "quit").Quit);
    const auto help = Execute(instrument, "help");
    EXPECT_FALSE(help.Error);
    EXPECT_EQ(help.Text, SimCommands::Help());
    // The two leading spaces tie the match to an indented entry, not to the word somewhere in a
    // sentence.
    for (const char* command : {"program", "param", "dump", "bank", "unterminated", "start", "stop",
                                "raw", "answer", "quit"})
        EXPECT_NE(help.Text.find(std::string("  ") + command), std::string::npos) << command;
}

TEST(SimCommands, PiecesCutAtTheSize) {
    const TSimMessage m = {1, 2, 3, 4, 5};
    EXPECT_EQ(SimCommands::Pieces(m, 2), (std::vector<TSimMessage>{{1, 2}, {3, 4}, {5}}));
    // An exact fit gives one piece with no empty one after it, and an empty message gives no
    // pieces.
    EXPECT_EQ(SimCommands::Pieces(m, 5), (std::vector<TSimMessage>{m}));
    EXPECT_TRUE(SimCommands::Pieces({}, 5).empty());
}

} // namespace
