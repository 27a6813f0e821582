/*
 * Feeds MIDI messages to a simulated instrument and checks its answers, its selected program, its
 * edit buffer and its bank. The table tests build a fresh instrument for each case, copy the
 * state, send the messages and compare the two states through the packed form of the programs.
 * Further tests check the messages the instrument builds itself and the layout of single and bank
 * dumps. The last ones load a bank from bytes, with or without the framing of a dump, and send it
 * back.
 */
#include "SimInstrument.h"
#include "SimTestSupport.h"

#include "tests/model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Asks for one bank program. The length is fixed at five bytes: a case below adds a sixth and gets
// no answer.
TSimMessage Request(uint8_t program) {
    return {0xF0, 0x01, 0x00, program, 0xF7};
}

// What a message does to the instrument: its answers and what it leaves in the state.
TEST(SimInstrument, AnswersAndChangesAsTheInstrument) {
    using Check = std::function<void(const TSimInstrument& before, const TSimInstrument& after)>;
    struct Case {
        const char* what;
        std::function<void(TSimInstrument&)> setup;
        TSimMessage message;
        std::function<std::vector<TSimMessage>(const TSimInstrument&)> answers;
        Check check;
    };
    const auto none = [](const TSimInstrument&) { return std::vector<TSimMessage>{}; };
    const auto nothing = [](TSimInstrument&) {};
    // Goes through the whole bank, so a message that is ignored but still overwrites some program
    // is caught.
    const auto unchanged = [](const TSimInstrument& before, const TSimInstrument& after) {
        EXPECT_EQ(after.ProgramNumber, before.ProgramNumber);
        EXPECT_EQ(Packed(after.EditBuffer), Packed(before.EditBuffer));
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(Packed(after.Bank.Programs[i]), Packed(before.Bank.Programs[i]))
                << "program " << i;
    };
    const auto dumpOf = [](uint8_t program) {
        return [program](const TSimInstrument& s) {
            return std::vector<TSimMessage>{
                TSimInstrument::SingleDump(program, s.Bank.Programs[program])};
        };
    };
    // Has a name and cutoff of its own, so that storing it in a slot of the random bank can be
    // seen.
    const TVSProgram other = [] {
        TVSProgram p;
        p.Filter.Cutoff = 11;
        p.Name = "OTHER";
        return p;
    }();
    const TSimMessage otherDump = TSimInstrument::SingleDump(7, other);
    // Changes the length from the valid 169 bytes and puts F7 last again, so a refusal cannot come
    // from a missing end byte.
    auto resized = [&otherDump](std::size_t size) {
        TSimMessage m = otherDump;
        m.resize(size, 0x00);
        m.back() = 0xF7;
        return m;
    };
    // A received single dump goes into the bank only. The selected number and the edit buffer keep
    // their values, even if that slot is the selected one.
    auto stored = [other](int program) {
        return [other, program](const TSimInstrument& before, const TSimInstrument& after) {
            EXPECT_EQ(Packed(after.Bank.Programs[program]), Packed(other));
            EXPECT_EQ(after.ProgramNumber, before.ProgramNumber);
            EXPECT_EQ(Packed(after.EditBuffer), Packed(before.EditBuffer));
        };
    };
    // A program change copies the bank program into the edit buffer, which is checked together
    // with the number.
    auto selected = [](int program) {
        return [program](const TSimInstrument&, const TSimInstrument& after) {
            EXPECT_EQ(after.ProgramNumber, program);
            EXPECT_EQ(Packed(after.EditBuffer), Packed(after.Bank.Programs[program]));
        };
    };
    // Program numbers run from 0 to 99, so 99 is answered and 100 is not. Channels count from 0:
    // Channel 15 answers to status 0xC0 + 15 = 0xCF, while 0xC1 is ignored by an instrument on
    // channel 0. Messages that are refused get no answer at all, not an error.
    const std::vector<Case> cases = {
        {"request 5", nothing, Request(5), dumpOf(5), unchanged},
        {"request 0", nothing, Request(0), dumpOf(0), unchanged},
        {"request 99", nothing, Request(99), dumpOf(99), unchanged},
        {"request 100", nothing, Request(100), none, unchanged},
        {"request while not answering", [](TSimInstrument& s) { s.Answering = false; }, Request(5),
         none, unchanged},
        {"request of 6 bytes", nothing, {0xF0, 0x01, 0x00, 0x05, 0x00, 0xF7}, none, unchanged},
        {"request of another maker", nothing, {0xF0, 0x02, 0x00, 0x05, 0xF7}, none, unchanged},
        {"greeting", nothing, {0xF0, 0x01, 0x7E, 0xF7}, none, unchanged},
        {"single dump of 7", nothing, otherDump, none, stored(7)},
        {"single dump of 168 bytes", nothing, resized(168), none, unchanged},
        {"single dump of 170 bytes", nothing, resized(170), none, unchanged},
        {"single dump of program 100", nothing,
         [&] {
             // Byte 3 holds the program number. The value 100 there is the one a bank dump
             // carries, so it must not be taken for a slot.
             TSimMessage m = otherDump;
             m[3] = 100;
             return m;
         }(),
         none, unchanged},
        {"single dump not ending in F7", nothing,
         [&] {
             TSimMessage m = otherDump;
             m.back() = 0x00;
             return m;
         }(),
         none, unchanged},
        {"program change 7", nothing, {0xC0, 0x07}, none, selected(7)},
        {"program change 0",
         [](TSimInstrument& s) { s.SelectProgram(3); },
         {0xC0, 0x00},
         none,
         selected(0)},
        {"program change 100", nothing, {0xC0, 100}, none, unchanged},
        {"program change on another channel", nothing, {0xC1, 0x07}, none, unchanged},
        {"program change on channel 16",
         [](TSimInstrument& s) { s.Channel = 15; },
         {0xCF, 0x07},
         none,
         selected(7)},
        {"note on", nothing, {0x90, 0x3C, 0x40}, none, unchanged},
        {"start", nothing, {0xFA}, none, unchanged},
        {"empty", nothing, {}, none, unchanged},
    };
    for (const auto& c : cases) {
        TSimInstrument instrument = DistinctInstrument();
        c.setup(instrument);
        // Copied after the setup, so that what the setup changed is not counted as an effect of
        // the message.
        const TSimInstrument before = instrument;
        // The expected answers come from the copy, so it does not matter which of the two
        // arguments is evaluated first.
        EXPECT_EQ(instrument.Receive(c.message), c.answers(before)) << c.what;
        SCOPED_TRACE(c.what);
        c.check(before, instrument);
    }
}

TEST(SimInstrument, AppliesNrpnOnItsChannelToTheEditBuffer) {
    struct Case {
        const char* what;
        uint8_t channel;
        std::vector<TSimMessage> messages;
        bool applied;
        uint16_t parameter;
        uint16_t value;
    };
    // Controllers 99 and 98 give the high and low 7 bits of the parameter number, in either order:
    // 1 * 128 + 98 = 226. Controllers 6 and 38 do the same for the value, so 0x10 with a low part
    // of 0 is 0x10 * 128 = 0x0800. Controller 6 is what applies the change: 38 alone does nothing,
    // and without 38 the low part counts as 0.
    const std::vector<Case> cases = {
        {"99 98 38 6",
         0,
         {{0xB0, 99, 0x01}, {0xB0, 98, 0x62}, {0xB0, 38, 0x7F}, {0xB0, 6, 0x7F}},
         true,
         226,
         16383},
        {"98 99 38 6, as Tamrix sends",
         0,
         {{0xB0, 98, 0x0C}, {0xB0, 99, 0x00}, {0xB0, 38, 0x00}, {0xB0, 6, 0x10}},
         true,
         12,
         0x0800},
        {"value without a parameter number: parameter 0", 0, {{0xB0, 6, 0x40}}, true, 0, 0x2000},
        {"channel 16", 15, {{0xBF, 98, 0x0C}, {0xBF, 99, 0x00}, {0xBF, 6, 0x10}}, true, 12, 0x0800},
        {"another channel", 0, {{0xB1, 98, 0x0C}, {0xB1, 99, 0x00}, {0xB1, 6, 0x7F}}, false, 0, 0},
        {"no controller 6", 0, {{0xB0, 98, 0x0C}, {0xB0, 99, 0x00}, {0xB0, 38, 0x7F}}, false, 0, 0},
        {"another controller", 0, {{0xB0, 7, 0x64}}, false, 0, 0},
    };
    for (const auto& c : cases) {
        TSimInstrument instrument = DistinctInstrument();
        instrument.Channel = c.channel;
        const TVSProgram before = instrument.EditBuffer;
        // Parameter messages are never answered, whether they apply or not.
        for (const auto& m : c.messages)
            EXPECT_TRUE(instrument.Receive(m).empty()) << c.what;
        TVSProgram expected = before;
        if (c.applied)
            expected.SetParameter(c.parameter, c.value);
        EXPECT_EQ(Packed(instrument.EditBuffer), Packed(expected)) << c.what;
        // Guards against an empty proof: if the random program already held the value, the
        // comparison above would pass without any change being made.
        if (c.applied) {
            EXPECT_NE(Packed(instrument.EditBuffer), Packed(before))
                << c.what << ": no change seen";
        }
    }
}

// The channel goes into the low four bits of each status byte, so channel 15 turns 0xC0 into 0xCF
// and 0xB0 into 0xBF.
TEST(SimInstrument, SendsItsMessagesOnItsChannel) {
    TSimInstrument instrument;
    instrument.Channel = 15;
    EXPECT_EQ(instrument.ProgramChange(99), (TSimMessage{0xCF, 0x63}));
    EXPECT_EQ(instrument.ParameterChange(226, 0x3FC0),
              (std::vector<TSimMessage>{
                  {0xBF, 99, 0x01}, {0xBF, 98, 0x62}, {0xBF, 38, 0x40}, {0xBF, 6, 0x7F}}));
}

TEST(SimInstrument, DumpsCarryThePackedPrograms) {
    const TSimInstrument instrument = DistinctInstrument();
    const TSimMessage single = TSimInstrument::SingleDump(42, instrument.Bank.Programs[42]);
    // Four header bytes, 164 bytes of packed program and F7. A wrong length ends the test here,
    // before the ranges below are cut from it.
    ASSERT_EQ(single.size(), 169u);
    EXPECT_EQ(TSimMessage(single.begin(), single.begin() + 4), (TSimMessage{0xF0, 0x01, 0x0A, 42}));
    EXPECT_EQ(TSimMessage(single.begin() + 4, single.end() - 1),
              Packed(instrument.Bank.Programs[42]));
    EXPECT_EQ(single.back(), 0xF7);

    const TSimMessage bank = instrument.BankDump();
    // 4 + 100 * 164 + 1. The header differs from that of a single dump only in byte 3, where 0x64
    // stands in place of a program number.
    ASSERT_EQ(bank.size(), 16405u);
    EXPECT_EQ(TSimMessage(bank.begin(), bank.begin() + 4), (TSimMessage{0xF0, 0x01, 0x0A, 0x64}));
    EXPECT_EQ(bank.back(), 0xF7);
    for (int i = 0; i < 100; ++i) {
        // Programs follow each other without gaps: program 2 starts at 4 + 2 * 164 = 332.
        const auto at = bank.begin() + 4 + 164 * i;
        EXPECT_EQ(TSimMessage(at, at + 164), Packed(instrument.Bank.Programs[i]))
            << "program " << i;
    }
}

TEST(SimInstrument, LoadsABankFileOrBankDump) {
    const TSimInstrument source = DistinctInstrument();
    const TSimMessage dump = source.BankDump();
    // The bare 16400 bytes of the programs, without the four header bytes and the final F7.
    const TSimMessage image(dump.begin() + 4, dump.end() - 1);
    struct Case {
        const char* what;
        TSimMessage bytes;
        bool loads;
        const char* error; // a part of the error text
    };
    auto changed = [&dump](std::size_t at, uint8_t value) {
        TSimMessage m = dump;
        m[at] = value;
        return m;
    };
    // The two lengths that load are 16400 and 16405. Any other length is reported with the count
    // found, here 16404 and 0. The last two cases have the right length but a wrong byte, in the
    // header or at the end, index 16404.
    const std::vector<Case> cases = {
        {"bank file", image, true, ""},
        {"bank dump", dump, true, ""},
        {"one byte short", TSimMessage(dump.begin(), dump.end() - 1), false, "this one has 16404"},
        {"empty", {}, false, "this one has 0"},
        {"another message", changed(3, 0x7F), false, "not a Prophet VS bank dump"},
        {"not ending in F7", changed(16404, 0x00), false, "not a Prophet VS bank dump"},
    };
    for (const auto& c : cases) {
        // Starts with initial programs, so a failed load can be seen to have left all 100 of them
        // alone.
        TSimInstrument instrument;
        const auto error = instrument.LoadBank(c.bytes);
        // LoadBank returns an error text, or nothing when the bank was loaded.
        EXPECT_EQ(!error, c.loads) << c.what;
        if (error) {
            EXPECT_NE(error->find(c.error), std::string::npos) << c.what << ": " << *error;
        }
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(Packed(instrument.Bank.Programs[i]),
                      Packed(c.loads ? source.Bank.Programs[i] : TVSProgram()))
                << c.what << ", program " << i;
    }
}

TEST(SimInstrument, LoadsTheRealFactoryBankAndSendsItBackByteForByte) {
    // The recorded dumps may be absent on a machine, and then the test is skipped, not failed.
    const auto folder = RealDataFolder();
    if (!folder)
        GTEST_SKIP() << "real instrument dumps not found (" TAMRIX_REAL_DATA
                        "); set TAMRIX_REAL_DATA to run this test";
    const auto file = ReadFile(*folder + "/factory-bank-set1.syx");
    TSimInstrument instrument;
    ASSERT_FALSE(instrument.LoadBank(file));
    EXPECT_EQ(instrument.Bank.Programs[0].Name, "ZENNY 1");
    EXPECT_EQ(instrument.Bank.Programs[99].Name, "TOYPLANE");
    // The file is a full dump with its framing. Equality shows that unpacking and packing lose no
    // bit of it.
    EXPECT_EQ(instrument.BankDump(), file);
}

} // namespace
