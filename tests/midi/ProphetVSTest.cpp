// TProphetVS: the dispatch of every incoming message (through the device, as it arrives), the
// requests, program sends, parameter sends and synchronisation with their gating.

#include "LinkTestSupport.h"

#include <chrono>
#include <random>
#include <thread>

namespace {

// The edit buffer, the bank and program number 42 start with known contents, so an unwanted write
// to one of them shows.
class ProphetVSTest : public TLinkTest {
protected:
    TVSProgram Before = RandomProgram(7);
    TVSProgramBank BankBefore;

    void Reset() override {
        // The base part comes first, because the lines after it write into VS. Connect comes last,
        // so that a test starts with open ports and no greeting in the records.
        TLinkTest::Reset();
        // Seeds 1000 to 1099 differ from the seed 7 of Before, so a program copied between edit
        // buffer and bank would be noticed.
        for (int i = 0; i < TVSProgramBank::ProgramCount; ++i)
            BankBefore.Programs[i] = RandomProgram(1000 + i);
        BankBefore.Name = "before";
        VS->FEditBuffer = Before;
        VS->FBank = BankBefore;
        VS->FProgramNumber = 42;
        Connect();
    }

    void ExpectEditBufferUnchanged() {
        EXPECT_EQ(Packed(VS->FEditBuffer), Packed(Before));
        EXPECT_EQ(VS->FEditBuffer.Name, Before.Name);
    }
    // An accepted bank dump gives the bank a fixed name, so the surviving name "before" is a
    // second sign that none was taken.
    void ExpectBankUnchanged() {
        EXPECT_EQ(BankDump(VS->FBank), BankDump(BankBefore));
        EXPECT_EQ(VS->FBank.Name, BankBefore.Name);
    }
};

TBytes Short(uint8_t status, uint8_t data1, uint8_t data2 = 0) {
    return {status, data1, data2};
}

// One row of the dispatch: what arrives (short messages are 3 bytes long), on which right
// channel, what goes out in reply, what is announced and logged, and the program number after.
struct TDispatchCase {
    const char* Name;
    uint8_t RightChannel;
    std::vector<TBytes> Arrive;
    QStringList Sent;
    QStringList Lines;
    int ProgramNumber;
};

TEST_F(ProphetVSTest, EveryKindOfMessageIsHandledByTheFirstTestItPasses) {
    // A program change is taken on another channel too, controllers on the right channel alone.
    // Controllers 63 with 01 and 62 with 62 give parameter 1 << 7 | 0x62 = 226. In the channel 2
    // row no controller 26 came, so 7F in controller 6 gives 0x7F << 7 = 3F80. Messages that fit
    // no test are announced byte by byte, except other controllers on the right channel, which are
    // swallowed.
    const std::vector<TDispatchCase> cases = {
        {"program change on another channel selects and requests",
         0,
         {Short(0xC5, 0x07)},
         {"F0 01 00 07 F7"},
         {"RX: Program #7 selected", "TX: 00005: F0 01 00 07 F7"},
         7},
        {"program change beyond 99 is taken as it is",
         0,
         {Short(0xC0, 0x78)},
         {"F0 01 00 78 F7"},
         {"RX: Program #120 selected", "TX: 00005: F0 01 00 78 F7"},
         120},
        {"NRPN on the right channel sets parameter 226 to 16383",
         0,
         {Short(0xB0, 0x63, 0x01), Short(0xB0, 0x62, 0x62), Short(0xB0, 0x26, 0x7F),
          Short(0xB0, 0x06, 0x7F)},
         {},
         {"RX: Parameter 00E2 = 3FFF"},
         42},
        {"NRPN on another channel is announced message by message",
         0,
         {Short(0xB1, 0x63, 0x01), Short(0xB1, 0x62, 0x62), Short(0xB1, 0x26, 0x7F),
          Short(0xB1, 0x06, 0x7F)},
         {},
         {"RX: 00003: B1 63 01", "RX: 00003: B1 62 62", "RX: 00003: B1 26 7F",
          "RX: 00003: B1 06 7F"},
         42},
        {"the right channel is the one that counts",
         2,
         {Short(0xB2, 0x62, 0x0C), Short(0xB2, 0x06, 0x7F), Short(0xB0, 0x06, 0x7F)},
         {},
         {"RX: Parameter 000C = 3F80", "RX: 00003: B0 06 7F"},
         42},
        {"controller 6 first applies 0x2000 to parameter 0",
         0,
         {Short(0xB0, 0x06, 0x40)},
         {},
         {"RX: Parameter 0000 = 2000"},
         42},
        {"another controller on the right channel: nothing at all",
         0,
         {Short(0xB0, 0x07, 0x64)},
         {},
         {},
         42},
        {"valid dump of program 5 is answered with its program change",
         0,
         {SingleDump(5, RandomProgram(5))},
         {"C0 05"},
         {"RX: VS program #5", "TX: 00003: C0 05 00"},
         5},
        {"dump of program 99",
         0,
         {SingleDump(99, RandomProgram(99))},
         {"C0 63"},
         {"RX: VS program #99", "TX: 00003: C0 63 00"},
         99},
        {"whole-bank dump",
         0,
         {BankDump(TVSProgramBank())},
         {},
         {"RX: Entire VS program bank"},
         42},
        {"start and stop",
         0,
         {Short(0xFA, 0), Short(0xFC, 0)},
         {},
         {"RX: 00003: FA 00 00", "RX: 00003: FC 00 00"},
         42},
        {"a note", 0, {Short(0x90, 0x40, 0x7F)}, {}, {"RX: 00003: 90 40 7F"}, 42},
        {"the greeting's answer is just another message",
         0,
         {{0xF0, 0x01, 0x7E, 0xF7}},
         {},
         {"RX: 00004: F0 01 7E F7"},
         42},
    };
    for (const TDispatchCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // ReceivedParameter and ReceivedValue are static members of TProphetVS and keep their
        // halves between messages. The row in which controller 6 comes first counts on both being
        // zero, so each row starts from Reset.
        Reset();
        VS->FDevice.FRightChannel = c.RightChannel;
        for (const TBytes& message : c.Arrive) {
            // Three-byte rows take the driver's path for short messages; the others go as system
            // exclusive in pieces of 256, so a bank dump is assembled from 65 pieces.
            if (message.size() == 3 && message[0] != 0xF0)
                DeliverShort(message[0], message[1], message[2]);
            else
                Deliver(message, 256);
        }
        EXPECT_EQ(Driver.SentHex(), c.Sent);
        EXPECT_EQ(Listener->Lines, c.Lines);
        EXPECT_EQ(VS->FProgramNumber, c.ProgramNumber);
    }
}

TEST_F(ProphetVSTest, AReceivedParameterIsAppliedToTheEditBuffer) {
    DeliverShort(0xB0, 0x63, 0x01);
    DeliverShort(0xB0, 0x62, 0x62);
    DeliverShort(0xB0, 0x26, 0x7F);
    DeliverShort(0xB0, 0x06, 0x7F);
    TVSProgram expected = Before;
    expected.SetParameter(226, 16383);
    EXPECT_EQ(Packed(VS->FEditBuffer), Packed(expected));
    // The edit buffer does not keep the low six bits of this parameter: 0x3FFF reads back as
    // 0x3FC0, while ReceivedValue still holds the full number.
    EXPECT_EQ(VS->FEditBuffer.GetParameter(226), 0x3FC0);
    EXPECT_EQ(TProphetVS::ReceivedParameter, 226);
    EXPECT_EQ(TProphetVS::ReceivedValue, 16383);
}

// Parameter and value are each kept as two 7-bit halves that survive from one message to the next.
// After 06 40 and 26 11 the value is 0x2011; 06 00 then clears the high half and leaves 0x0011.
TEST_F(ProphetVSTest, EachControllerReplacesOnlyItsOwnSevenBits) {
    struct TStep {
        uint8_t Controller;
        uint8_t Value;
        int16_t Parameter;
        int16_t ValueAfter;
    };
    const TStep steps[] = {
        {0x06, 0x40, 0x0000, 0x2000}, {0x26, 0x11, 0x0000, 0x2011}, {0x63, 0x01, 0x0080, 0x2011},
        {0x62, 0x05, 0x0085, 0x2011}, {0x06, 0x00, 0x0085, 0x0011}, {0x63, 0x00, 0x0005, 0x0011},
        {0x26, 0x7F, 0x0005, 0x007F},
    };
    for (const TStep& step : steps) {
        DeliverShort(0xB0, step.Controller, step.Value);
        EXPECT_EQ(TProphetVS::ReceivedParameter, step.Parameter) << int(step.Controller);
        EXPECT_EQ(TProphetVS::ReceivedValue, step.ValueAfter) << int(step.Controller);
    }
    // Only controller 6 applies: twice.
    EXPECT_EQ(Listener->Lines,
              QStringList({"RX: Parameter 0000 = 2000", "RX: Parameter 0085 = 0011"}));
}

TEST_F(ProphetVSTest, ASingleDumpReplacesTheEditBufferWithItsName) {
    TVSProgram sent = RandomProgram(55);
    sent.SetName("ZENNY 1");
    Deliver(SingleDump(5, sent));
    EXPECT_EQ(Packed(VS->FEditBuffer), Packed(sent));
    EXPECT_EQ(VS->FEditBuffer.Name, "ZENNY 1");
    ExpectBankUnchanged();
    EXPECT_TRUE(Dialogs.Messages.empty()); // no question before replacing
}

TEST_F(ProphetVSTest, ABankDumpFillsTheBankAndLeavesTheEditBuffer) {
    // Seeds from 5000 differ from the fixture's, so a slot that was skipped would still show its
    // old program.
    TVSProgramBank sent;
    for (int i = 0; i < TVSProgramBank::ProgramCount; ++i)
        sent.Programs[i] = RandomProgram(5000 + i);
    Deliver(BankDump(sent), 256);
    EXPECT_EQ(VS->FBank.Name, "Prophet VS program bank");
    for (int i = 0; i < TVSProgramBank::ProgramCount; ++i) {
        EXPECT_EQ(Packed(VS->FBank.Programs[i]), Packed(sent.Programs[i])) << i;
        EXPECT_EQ(VS->FBank.Programs[i].Name, sent.Programs[i].Name) << i;
    }
    ExpectEditBufferUnchanged();
    // Unlike a single dump, a bank dump selects no program and is not answered.
    EXPECT_EQ(VS->FProgramNumber, 42);
    EXPECT_TRUE(Driver.Sent.empty());
    EXPECT_EQ(Listener->Lines, QStringList({"RX: Entire VS program bank"}));
}

TEST_F(ProphetVSTest, TheRealFactoryBankArrivesWithItsHundredNames) {
    const std::optional<TBytes> bank = RealDump("factory-bank-set1.syx");
    // GTEST_SKIP returns from the test, so below this point bank has a value.
    if (!bank)
        GTEST_SKIP() << "the real instrument dumps are not here (TAMRIX_REAL_DATA)";
    Deliver(*bank, 256);
    EXPECT_EQ(Listener->Lines, QStringList{"RX: Entire VS program bank"});
    EXPECT_EQ(VS->FBank.Programs[0].Name, "ZENNY 1");
    EXPECT_EQ(VS->FBank.Programs[31].Name, "ELFIN");
    EXPECT_EQ(VS->FBank.Programs[99].Name, "TOYPLANE");
    // Four header bytes, then 164 bytes for each program: number 99 takes bytes 16240 to 16403,
    // and the F7 at 16404 completes the 16405.
    for (int i = 0; i < TVSProgramBank::ProgramCount; ++i)
        EXPECT_EQ(Packed(VS->FBank.Programs[i]),
                  TBytes(bank->begin() + 4 + 164 * i, bank->begin() + 4 + 164 * (i + 1)))
            << i;
    ExpectEditBufferUnchanged();
}

TEST_F(ProphetVSTest, RealDumpsOfOtherKindsGoWhereTheyBelong) {
    const std::optional<TBytes> single = RealDump("single-basic.syx");
    const std::optional<TBytes> waves = RealDump("factory-waves.syx");
    if (!single || !waves)
        GTEST_SKIP() << "the real instrument dumps are not here (TAMRIX_REAL_DATA)";
    Deliver(*single);
    EXPECT_EQ(VS->FEditBuffer.Name, "BASIC");
    EXPECT_EQ(VS->FProgramNumber, 0);
    EXPECT_EQ(Driver.SentHex(), QStringList{"C0 00"});
    Deliver(*waves, 256); // a user-wave bank is no program message
    EXPECT_TRUE(Listener->Lines.last().startsWith("RX: 12293: F0 01 0A 7F "));
    ExpectBankUnchanged();
}

// Through the device a message always ends in F7; the dispatch itself does not look.
TEST_F(ProphetVSTest, TheLastByteOfABankDumpIsNotExamined) {
    TBytes dump = BankDump(TVSProgramBank());
    dump.back() = 0x00;
    // Goes round the device, which would wait for an F7 and not hand this message over.
    VS->HandleMessage(int(dump.size()), dump.data());
    EXPECT_EQ(VS->FBank.Name, "Prophet VS program bank");
    EXPECT_EQ(BankDump(VS->FBank), BankDump(TVSProgramBank()));
    ExpectEditBufferUnchanged();
}

// The single dump is stricter than the bank dump: without its F7 it fails the dump test and falls
// through to the announcement of unknown messages.
TEST_F(ProphetVSTest, ADumpWhoseLastByteIsNotF7IsNoDump) {
    TBytes dump = SingleDump(5, RandomProgram(5));
    dump.back() = 0x00;
    VS->HandleMessage(int(dump.size()), dump.data());
    ExpectEditBufferUnchanged();
    EXPECT_EQ(VS->FProgramNumber, 42);
    ASSERT_EQ(Listener->Lines.size(), 1);
    EXPECT_TRUE(Listener->Lines[0].startsWith("RX: 00169: F0 01 0A 05 "));
    EXPECT_TRUE(Listener->Lines[0].endsWith(" 00"));
}

// The shell's bank upload: while program 4 is awaited, its arrival stores it and requests 5.
TEST_F(ProphetVSTest, DuringAnUploadTheAnswerFollowsTheNextRequest) {
    int awaited = 4;
    // The listener is called after the edit buffer and FProgramNumber are set but before the
    // answering program change goes out. RequestProgram sets FProgramNumber to 5, so the answer to
    // program 4 is C0 05, not C0 04.
    Listener->OnProgramReceived = [&] {
        if (VS->FProgramNumber != awaited)
            return;
        VS->FBank.Programs[awaited] = VS->FEditBuffer;
        if (awaited < 99)
            VS->RequestProgram(uint8_t(++awaited));
    };
    const TVSProgram four = RandomProgram(4);
    Deliver(SingleDump(4, four));
    EXPECT_EQ(Driver.SentHex(), QStringList({"F0 01 00 05 F7", "C0 05"}));
    EXPECT_EQ(Listener->Lines, QStringList({"RX: VS program #4", "TX: 00005: F0 01 00 05 F7",
                                            "TX: 00003: C0 05 00"}));
    EXPECT_EQ(Packed(VS->FBank.Programs[4]), Packed(four));

    // The last program brings no further request, so the answer keeps its own number, C0 63.
    awaited = 99;
    Forget();
    Deliver(SingleDump(99, RandomProgram(9)));
    EXPECT_EQ(Driver.SentHex(), QStringList({"C0 63"}));
    EXPECT_EQ(VS->FProgramNumber, 99);
}

// The number is stored whether or not the send succeeds, so FProgramNumber is what was asked for
// last, not proof that the instrument got the request.
TEST_F(ProphetVSTest, RequestProgramSetsTheNumberEvenWhenItCannotBeSent) {
    EXPECT_TRUE(VS->RequestProgram(12));
    EXPECT_EQ(Driver.SentHex(), QStringList({"F0 01 00 0C F7"}));
    VS->FDevice.Close();
    EXPECT_FALSE(VS->RequestProgram(13));
    EXPECT_EQ(VS->FProgramNumber, 13);
}

// A refused write leaves no bytes and no line. A successful one goes to program 7 but leaves
// FProgramNumber at 42: sending is not selecting.
TEST_F(ProphetVSTest, SendProgramWritesOnlyWhilePatchWritingIsOn) {
    const TVSProgram source = RandomProgram(3);
    EXPECT_FALSE(VS->SendProgram(7, source));
    EXPECT_TRUE(Driver.Sent.empty());
    EXPECT_TRUE(Listener->Lines.isEmpty());

    Settings.PatchWrite = true;
    EXPECT_TRUE(VS->SendProgram(7, source));
    ASSERT_EQ(Driver.Sent.size(), 1u);
    EXPECT_TRUE(Driver.Sent[0].Sysex);
    EXPECT_EQ(Driver.Sent[0].Bytes, SingleDump(7, source));
    EXPECT_EQ(VS->FProgramNumber, 42);
    ASSERT_EQ(Listener->Lines.size(), 1);
    EXPECT_TRUE(Listener->Lines[0].startsWith("TX: 00169: F0 01 0A 07 "));
}

// Synchronize writes the edit buffer to program 99 and then selects it. PatchWrite gates the dump
// as in SendProgram; the Synchronize setting must be on as well.
TEST_F(ProphetVSTest, SynchronizeNeedsBothSettings) {
    struct TCase {
        bool Synchronize;
        bool PatchWrite;
        bool Result;
        int ProgramNumber;
    };
    const TCase cases[] = {
        {false, false, false, 42},
        {true, false, false, 42},
        {false, true, false, 42},
        {true, true, true, 99},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Synchronize << c.PatchWrite);
        VS->FProgramNumber = 42;
        Forget();
        Settings.Synchronize = c.Synchronize;
        Settings.PatchWrite = c.PatchWrite;
        EXPECT_EQ(VS->Synchronize(), c.Result);
        EXPECT_EQ(VS->FProgramNumber, c.ProgramNumber);
        if (c.Result) {
            // The dump goes first, so the program change selects the contents just written.
            EXPECT_EQ(Driver.SentHex(), QStringList({Hex(SingleDump(99, Before)), "C0 63"}));
        } else {
            EXPECT_TRUE(Driver.Sent.empty());
            EXPECT_TRUE(Listener->Lines.isEmpty());
        }
    }
}

// A null settings pointer counts as both settings off.
TEST_F(ProphetVSTest, WithoutSettingsInstalledNothingIsWritten) {
    VS->SetSettings(nullptr);
    EXPECT_FALSE(VS->SendProgram(1, Before));
    EXPECT_FALSE(VS->Synchronize());
    EXPECT_TRUE(Driver.Sent.empty());
}

TEST_F(ProphetVSTest, SynchronizeFailsWhenTheDumpCannotBeSent) {
    Settings.Synchronize = true;
    Settings.PatchWrite = true;
    VS->FDevice.Close();
    EXPECT_FALSE(VS->Synchronize());
    EXPECT_EQ(VS->FProgramNumber, 42);
}

// Runs with PatchWrite still off: a parameter change goes out where SendProgram would refuse.
TEST_F(ProphetVSTest, SendParameterSendsTheEditBuffersValueUngated) {
    const uint16_t value = VS->FEditBuffer.GetParameter(12);
    EXPECT_TRUE(VS->SendParameter(12));
    // The two value bytes are computed, because the buffer's contents are random: 0x2011 would
    // give B0 26 11 and B0 06 40. The bar separates them for split.
    const QString expected =
        QString::asprintf("B0 26 %02X|B0 06 %02X", value & 0x7F, (value >> 7) & 0x7F);
    EXPECT_EQ(Driver.SentHex(), QStringList({"B0 62 0C", "B0 63 00"}) + expected.split('|'));
    EXPECT_EQ(Listener->Lines, QStringList{QString::asprintf("TX: Parameter 000C = %04X", value)});
}

// Bad input: none of it crashes, changes the edit buffer or the bank, or sends anything; each is
// announced as an unknown message once it is complete, or not at all while it lacks its F7.
struct TBadCase {
    const char* Name;
    std::vector<TBytes> Pieces; // each delivered as system-exclusive data
    QStringList Lines;          // the beginnings of the lines announced
};

// Works on its own copy, so one good dump can serve as the base for several rows.
TBytes WithByte(TBytes bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
}

// Cuts or pads with zeros, then appends F7. A dump lengthened by one keeps its old F7 at index 168
// and gets another at 169, and still counts as one message. length must be at least 1.
TBytes Resized(TBytes bytes, size_t length) {
    bytes.resize(length - 1);
    bytes.push_back(0xF7);
    return bytes;
}

TEST_F(ProphetVSTest, MalformedMessagesAreAnnouncedAndChangeNothing) {
    const TBytes dump = SingleDump(5, RandomProgram(77));
    const TBytes bank = BankDump(TVSProgramBank());
    // Many rows differ from a good dump in one point, so the check that rejects them is the one
    // named. A message without its F7 brings no line: in the row with the clock, the 169 bytes
    // stay unannounced and the clock alone is logged.
    const std::vector<TBadCase> cases = {
        {"168 bytes", {Resized(dump, 168)}, {"RX: 00168: F0 01 0A 05 "}},
        {"170 bytes", {Resized(dump, 170)}, {"RX: 00170: F0 01 0A 05 "}},
        {"program number 100", {WithByte(dump, 3, 0x64)}, {"RX: 00169: F0 01 0A 64 "}},
        {"program number 127", {WithByte(dump, 3, 0x7F)}, {"RX: 00169: F0 01 0A 7F "}},
        {"another manufacturer", {WithByte(dump, 1, 0x02)}, {"RX: 00169: F0 02 0A 05 "}},
        {"a request, not a dump", {WithByte(dump, 2, 0x00)}, {"RX: 00169: F0 01 00 05 "}},
        {"last byte not F7, then a clock",
         {WithByte(dump, 168, 0x00), Short(0xF8, 0)},
         {"RX: 00003: F8 00 00"}},
        {"a lone F7", {{0xF7}}, {"RX: 00001: F7"}},
        {"data bytes without status", {{0x01, 0x02, 0x03}}, {}},
        {"data bytes without status, then F7",
         {{0x01, 0x02, 0x03}, {0xF7}},
         {"RX: 00004: 01 02 03 F7"}},
        {"a bank dump one byte short", {Resized(bank, 16404)}, {"RX: 16404: F0 01 0A 64 "}},
        {"a bank dump one byte long", {Resized(bank, 16406)}, {"RX: 16406: F0 01 0A 64 "}},
        {"a user-wave bank",
         {WithByte(Resized(bank, 12293), 3, 0x7F)},
         {"RX: 12293: F0 01 0A 7F "}},
        {"more than 65536 bytes", {Sysex(70000)}, {"RX: 65536: F0 "}},
        // A driver that hands a message over in one piece, as a JACK event comes.
        {"a status byte inside a dump", {WithByte(dump, 100, 0x80)}, {"RX: 00169: F0 01 0A 05 "}},
        {"a status byte inside a bank dump",
         {WithByte(bank, 5000, 0x90)},
         {"RX: 16405: F0 01 0A 64 "}},
    };
    for (const TBadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Reset();
        for (const TBytes& piece : c.Pieces) {
            // The size is not enough to choose the path, since 01 02 03 also has three bytes but
            // is meant as system-exclusive data.
            if (piece.size() == 3 && piece[0] == 0xF8)
                DeliverShort(piece[0]);
            else
                Deliver(piece, 256);
        }
        ASSERT_EQ(Listener->Lines.size(), c.Lines.size());
        for (qsizetype i = 0; i < c.Lines.size(); ++i)
            EXPECT_TRUE(Listener->Lines[i].startsWith(c.Lines[i]))
                << Listener->Lines[i].left(40).toStdString();
        EXPECT_TRUE(Driver.Sent.empty());
        ExpectEditBufferUnchanged();
        ExpectBankUnchanged();
        EXPECT_EQ(VS->FProgramNumber, 42);
    }
}

// With the output connected back to the input, the program change that answers a dump comes back:
// it is announced, not answered, or every dump would bring the next request.
TEST_F(ProphetVSTest, TheEchoOfItsOwnProgramChangeIsNotAnswered) {
    ASSERT_TRUE(VS->FDevice.SendProgramChange(7));
    // Forget clears the test's records; the memory of the program change just sent must survive
    // it.
    Forget();
    DeliverShort(0xC0, 0x07);
    EXPECT_EQ(Listener->Lines, QStringList{"RX: 00003: C0 07 00"});
    EXPECT_TRUE(Driver.Sent.empty());
    EXPECT_EQ(VS->FProgramNumber, 42);

    // An echo comes back once; the next one is the instrument's own.
    DeliverShort(0xC0, 0x07);
    EXPECT_EQ(Driver.SentHex(), QStringList{"F0 01 00 07 F7"});

    // Nor is another program, another channel or a late one an echo.
    struct TCase {
        const char* Name;
        uint8_t Status;
        uint8_t Program;
        int WaitMs;
    };
    // Each row sends program 7 anew, so that an echo is expected, and then differs from it in one
    // point. In the last row that is time: after 600 ms the same bytes count as the instrument's
    // own.
    for (const TCase& c : {TCase{"another program", 0xC0, 8, 0},
                           TCase{"another channel", 0xC1, 7, 0}, TCase{"late", 0xC0, 7, 600}}) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(VS->FDevice.SendProgramChange(7));
        Forget();
        std::this_thread::sleep_for(std::chrono::milliseconds(c.WaitMs));
        DeliverShort(c.Status, c.Program);
        EXPECT_EQ(Driver.SentHex(), QStringList{QString::asprintf("F0 01 00 %02X F7", c.Program)});
    }
}

// Short messages whose data bytes are no MIDI data bytes: only a faulty driver delivers them,
// and they must not turn into a request carrying a status byte or a parameter out of range.
TEST_F(ProphetVSTest, ShortMessagesWithStatusBytesForDataAreOnlyAnnounced) {
    // In the last message the controller number itself is out of range: 0x86 & 0x7F is 6, so a
    // masked number would pass for controller 6.
    const TBytes cases[] = {Short(0xC0, 0x80), Short(0xC3, 0xFF), Short(0xB0, 0x06, 0xFF),
                            Short(0xB0, 0x63, 0x80), Short(0xB0, 0x86, 0x01)};
    for (const TBytes& c : cases) {
        DeliverShort(c[0], c[1], c[2]);
        EXPECT_EQ(Listener->Lines.last(), "RX: 00003: " + Hex(c));
    }
    EXPECT_EQ(Listener->Lines.size(), qsizetype(std::size(cases)));
    EXPECT_TRUE(Driver.Sent.empty());
    ExpectEditBufferUnchanged();
    // Not even one half was stored: a bad byte is rejected before it touches the collected
    // parameter or value.
    EXPECT_EQ(TProphetVS::ReceivedParameter, 0);
    EXPECT_EQ(TProphetVS::ReceivedValue, 0);
}

// Messages of random data between pieces of garbage that never end: every message is announced
// once with its own length, and the garbage before it is dropped when its F0 arrives.
TEST_F(ProphetVSTest, RandomBytesAreAnnouncedOnceEachAndChangeNothing) {
    // A fixed seed gives the same run each time, so a failure can be repeated.
    std::mt19937 rng(20260101);
    for (int round = 0; round < 300; ++round) {
        TBytes garbage(1 + rng() % 300);
        for (uint8_t& b : garbage)
            b = uint8_t(rng());
        // A piece ending in F7 would be handed over as a message and add a line. An F7 further
        // inside completes nothing.
        if (garbage.back() == 0xF7)
            garbage.back() = 0xF6;
        Deliver(garbage);

        int length = 2 + int(rng() % 400);
        // 169 random bytes might chance to be a valid dump, so that length is moved to 170.
        // Lengths run from 2 to 401, far below a bank dump.
        if (length == TProphetVS::DumpMessageSize)
            ++length;
        TBytes message(length);
        // Masking keeps status bytes and F7 out of the middle, so the cut into random pieces
        // cannot complete the message early.
        for (uint8_t& b : message)
            b = uint8_t(rng() & 0x7F);
        message.front() = 0xF0;
        message.back() = 0xF7;
        Deliver(message, 1 + int(rng() % 300));

        // One line per round: the garbage adds none, and it does not appear in front of the
        // message either.
        ASSERT_EQ(Listener->Lines.size(), round + 1);
        EXPECT_EQ(Listener->Lines.last(), QString::asprintf("RX: %05d: ", length) + Hex(message));
    }
    EXPECT_TRUE(Driver.Sent.empty());
    ExpectEditBufferUnchanged();
    ExpectBankUnchanged();
    EXPECT_EQ(VS->FProgramNumber, 42);
}

} // namespace
