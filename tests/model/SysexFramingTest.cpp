// The instrument's system-exclusive framing, byte for byte: what the program sends, and which
// messages it takes as dumps.

#include "ModelTestSupport.h"

#include "model/VSSysex.h"
#include "tests/support/DumpBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

TEST(SysexFraming, GreetingAndRequestBytes) {
    EXPECT_EQ(TBytes(VSGreeting.begin(), VSGreeting.end()), (TBytes{0xF0, 0x01, 0x7E, 0xF7}));
    for (const uint8_t program : {0, 7, 99}) {
        const auto request = VSDumpRequest(program);
        EXPECT_EQ(TBytes(request.begin(), request.end()),
                  (TBytes{0xF0, 0x01, 0x00, program, 0xF7}));
    }
}

TEST(SysexFraming, DumpsAreFramedAroundTheirBody) {
    std::mt19937 rng(5);
    const TVSProgram program = RandomProgram(rng);
    const TBytes single = SingleDump(42, program);
    ASSERT_EQ(single.size(), 169u);
    EXPECT_EQ(TBytes(single.begin(), single.begin() + 4), (TBytes{0xF0, 0x01, 0x0A, 42}));
    const Dump body = PackOf(program);
    EXPECT_EQ(TBytes(single.begin() + 4, single.end() - 1), TBytes(body.begin(), body.end()));
    EXPECT_EQ(single.back(), 0xF7);

    TVSProgramBank bank;
    bank.Programs[99] = program;
    const TBytes whole = BankDump(bank);
    ASSERT_EQ(whole.size(), 16405u);
    EXPECT_EQ(TBytes(whole.begin(), whole.begin() + 4), (TBytes{0xF0, 0x01, 0x0A, 0x64}));
    EXPECT_EQ(TBytes(whole.end() - 1 - TVSProgram::DumpSize, whole.end() - 1),
              TBytes(body.begin(), body.end()));
    EXPECT_EQ(whole.back(), 0xF7);
}

// Which messages are dumps: the frame, the size that goes with the program byte, and nothing but
// data bytes between F0 and F7.
TEST(SysexFraming, WhatIsADump) {
    // The last byte aside: the head decides.
    TBytes unclosed = BankDump(TVSProgramBank());
    for (const uint8_t last : {0x00, 0x7F, 0x80}) {
        unclosed.back() = last;
        EXPECT_EQ(VSDumpHead(unclosed.data(), unclosed.size()), TVSDump::Bank);
    }
    TBytes unclosedSingle = SingleDump(9, TVSProgram());
    unclosedSingle.back() = 0x00;
    EXPECT_EQ(VSDumpHead(unclosedSingle.data(), unclosedSingle.size()), TVSDump::Program);

    const TBytes single = SingleDump(0, TVSProgram());
    const TBytes whole = BankDump(TVSProgramBank());
    struct Case {
        const char* name;
        TBytes base;
        std::function<void(TBytes&)> change;
        TVSDump kind;
    };
    const std::vector<Case> cases = {
        {"program 0", single, [](TBytes&) {}, TVSDump::Program},
        {"program 99", single, [](TBytes& m) { m[3] = 99; }, TVSDump::Program},
        {"program 100", single, [](TBytes& m) { m[3] = 100; }, TVSDump::None},
        {"the whole-bank byte in a single dump", single, [](TBytes& m) { m[3] = 0x64; },
         TVSDump::None},
        {"a status byte as the program", single, [](TBytes& m) { m[3] = 0x80; }, TVSDump::None},
        {"another manufacturer", single, [](TBytes& m) { m[1] = 0x02; }, TVSDump::None},
        {"another command", single, [](TBytes& m) { m[2] = 0x0B; }, TVSDump::None},
        {"no F0", single, [](TBytes& m) { m[0] = 0x00; }, TVSDump::None},
        {"no F7", single, [](TBytes& m) { m.back() = 0x00; }, TVSDump::None},
        {"a status byte in the body", single, [](TBytes& m) { m[100] = 0xF8; }, TVSDump::None},
        {"a byte short", single, [](TBytes& m) { m.erase(m.begin() + 10); }, TVSDump::None},
        {"a byte more", single, [](TBytes& m) { m.insert(m.begin() + 10, 0); }, TVSDump::None},
        {"a whole bank", whole, [](TBytes&) {}, TVSDump::Bank},
        {"a bank-sized dump of program 99", whole, [](TBytes& m) { m[3] = 99; }, TVSDump::None},
        {"a status byte in the bank", whole, [](TBytes& m) { m[16000] = 0x90; }, TVSDump::None},
        {"a bank without F7", whole, [](TBytes& m) { m.back() = 0x7F; }, TVSDump::None},
        {"a bank closed by a status byte", whole, [](TBytes& m) { m.back() = 0x80; },
         TVSDump::None},
        {"the greeting", TBytes{0xF0, 0x01, 0x7E, 0xF7}, [](TBytes&) {}, TVSDump::None},
        {"nothing", TBytes{}, [](TBytes&) {}, TVSDump::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBytes message = c.base;
        c.change(message);
        EXPECT_EQ(VSDumpKind(message.data(), message.size()), c.kind);
        // Without the last byte's check, only the dumps that miss their F7 change.
        const bool unclosed = !message.empty() && message.back() != 0xF7 &&
                              (message.size() == 169u || message.size() == 16405u);
        if (!unclosed) {
            EXPECT_EQ(VSDumpHead(message.data(), message.size()), c.kind);
        }
    }
}

} // namespace
