// The instrument link over real MIDI ports: TProphetVS on the RtMidi driver against tools/vs-sim,
// run as a separate process. Runs where there is an ALSA sequencer or a running JACK server
// (scripts/test starts one) and is skipped elsewhere.

#include "midi/IO.h"
#include "platform/SystemMidiDriver.h"
#include "tests/midi/LinkTestSupport.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/RealPortSession.h"

#include <QCoreApplication>
#include <QTest>

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

namespace {

// Limits that only keep a broken connection from hanging the run; a paced bank dump takes 5.3 s.
constexpr int Patience = 15000;

// This process's resident memory, in kilobytes.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// The full names of the JACK ports of this test's own clients (outputs, and inputs).
QStringList JackPorts(const QString& tag) {
    QProcess list;
    list.start("jack_lsp");
    list.waitForFinished(10000);
    QStringList ports;
    for (const QString& port : QString::fromLocal8Bit(list.readAllStandardOutput()).split('\n'))
        if (port.startsWith("tamrix-link-test-" + tag + ":") ||
            port.startsWith("tamrix-link-test-" + tag + " in:"))
            ports << port.trimmed();
    return ports;
}

class InstrumentLinkTest : public ::testing::Test {
protected:
    TRealPortSession FPorts{"tamrix-link-test-", Patience};
    TScriptedDialogs FDialogs; // a port that fails to open would ask; unanswered, it fails loudly
    TTestSettings FSettings;
    std::unique_ptr<TProphetVS> FVS;
    std::unique_ptr<TRecordingListener> FListener;
    TVSProgramBank FSimBank; // what the simulator holds, unless a test gives it another bank

    void SetUp() override {
        if (!FPorts.Open())
            return;
        for (int i = 0; i < TVSProgramBank::ProgramCount; ++i)
            FSimBank.Programs[i] = RandomProgram(500 + unsigned(i));
        ASSERT_NO_FATAL_FAILURE(FPorts.WriteBank(FSimBank));
        FVS = std::make_unique<TProphetVS>();
        FListener = std::make_unique<TRecordingListener>(*FVS);
        FVS->SetListener(FListener.get());
        FVS->SetSettings(&FSettings);
        TProphetVS::ReceivedParameter = 0;
        TProphetVS::ReceivedValue = 0;
        ProphetVS = FVS.get();
    }

    void TearDown() override {
        ProphetVS = nullptr;
        FVS.reset(); // closes Tamrix's ports; the session then ends the simulator
    }

    // Tamrix's ports to the simulator's, greeting included.
    void Connect() {
        ASSERT_NO_FATAL_FAILURE(FPorts.Connect(FVS->FDevice, FDialogs));
        FListener->Lines.clear(); // the greeting's line
    }

    bool WaitForAnnounced(const QString& line) {
        return QTest::qWaitFor([&] { return FListener->Lines.contains(line); }, Patience);
    }

    void ExpectEditBuffer(const TVSProgram& expected) {
        EXPECT_EQ(Packed(FVS->FEditBuffer), Packed(expected));
        EXPECT_EQ(FVS->FEditBuffer.Name, expected.Name);
    }
};

TEST_F(InstrumentLinkTest, TheGreetingArrives) {
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim());
    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_EQ(FPorts.Sim().Received(), QStringList{"F0 01 7E F7"});
}

TEST_F(InstrumentLinkTest, ARequestedProgramBecomesTheEditBufferAndIsAnsweredWithItsNumber) {
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim());
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(FVS->RequestProgram(42));
    ASSERT_TRUE(WaitForAnnounced("RX: VS program #42")) << qPrintable(FListener->Lines.join("; "));
    ExpectEditBuffer(FSimBank.Programs[42]);
    EXPECT_EQ(FVS->FProgramNumber, 42);
    const int request = FPorts.Sim().WaitForReceived("F0 01 00 2A F7");
    ASSERT_GE(request, 0);
    EXPECT_GT(FPorts.Sim().WaitForReceived("C0 2A", request), request)
        << "no program change in answer";
}

TEST_F(InstrumentLinkTest, AProgramChosenOnTheInstrumentIsCalledUp) {
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim());
    ASSERT_NO_FATAL_FAILURE(Connect());
    FPorts.Sim().Command("program 7"); // as a program chosen on the instrument's panel
    ASSERT_TRUE(WaitForAnnounced("RX: VS program #7")) << qPrintable(FListener->Lines.join("; "));
    EXPECT_EQ(FListener->Lines.mid(0, 2),
              (QStringList{"RX: Program #7 selected", "TX: 00005: F0 01 00 07 F7"}));
    ExpectEditBuffer(FSimBank.Programs[7]);
    EXPECT_GE(FPorts.Sim().WaitForReceived("C0 07"), 0);
}

TEST_F(InstrumentLinkTest, AParameterFromTheInstrumentChangesTheEditBuffer) {
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim());
    ASSERT_NO_FATAL_FAILURE(Connect());
    TVSProgram expected = FVS->FEditBuffer;
    expected.SetParameter(12, 0x1000);
    ASSERT_NE(Packed(expected), Packed(FVS->FEditBuffer));
    FPorts.Sim().Command("param 12 0x1000");
    ASSERT_TRUE(WaitForAnnounced("RX: Parameter 000C = 1000"))
        << qPrintable(FListener->Lines.join("; "));
    ExpectEditBuffer(expected);
}

TEST_F(InstrumentLinkTest, AParameterSentArrivesAsFourControllersAndChangesTheInstrument) {
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim());
    ASSERT_NO_FATAL_FAILURE(Connect());
    FVS->FEditBuffer.Filter.Cutoff = 77;
    const uint16_t value = FVS->FEditBuffer.GetParameter(12);
    ASSERT_TRUE(FVS->SendParameter(12));
    const QStringList controllers = {"B0 62 0C", "B0 63 00",
                                     QString::asprintf("B0 26 %02X", value & 0x7F),
                                     QString::asprintf("B0 06 %02X", value >> 7)};
    const int first = FPorts.Sim().WaitForReceived(controllers.front());
    ASSERT_GE(first, 0);
    ASSERT_GE(FPorts.Sim().WaitForReceived(controllers.back(), first), 0);
    EXPECT_EQ(FPorts.Sim().Received().mid(first, 4), controllers);

    // The simulator's edit buffer (its program 0) took the value: its dump says so.
    TVSProgram expected = FSimBank.Programs[0];
    expected.SetParameter(12, value);
    FPorts.Sim().Command("dump");
    ASSERT_TRUE(WaitForAnnounced("RX: VS program #0")) << qPrintable(FListener->Lines.join("; "));
    ExpectEditBuffer(expected);
}

TEST_F(InstrumentLinkTest, ASynchronizedEditBufferIsStoredAsProgram99AndSelected) {
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim());
    ASSERT_NO_FATAL_FAILURE(Connect());
    FSettings.PatchWrite = true;
    FSettings.Synchronize = true;
    const TVSProgram sent = RandomProgram(77);
    FVS->FEditBuffer = sent;
    ASSERT_TRUE(FVS->Synchronize());
    const QString dump = Hex(SingleDump(99, sent));
    const int stored = FPorts.Sim().WaitForReceived(dump);
    ASSERT_GE(stored, 0);
    ASSERT_GT(FPorts.Sim().WaitForReceived("C0 63", stored), stored);

    // The instrument now plays its program 99, the program sent: its edit buffer's dump says so.
    FVS->FEditBuffer = TVSProgram();
    FPorts.Sim().Command("dump");
    ASSERT_TRUE(WaitForAnnounced("RX: VS program #99")) << qPrintable(FListener->Lines.join("; "));
    ExpectEditBuffer(sent);
}

TEST_F(InstrumentLinkTest, TheRealFactoryBankArrivesWholeAndFillsTheBank) {
    const auto folder = RealDataFolder();
    if (!folder)
        GTEST_SKIP() << "real instrument dumps not found (" TAMRIX_REAL_DATA
                        "); set TAMRIX_REAL_DATA to run this test";
    const QString path = QString::fromStdString(*folder + "/factory-bank-set1.syx");
    const std::vector<uint8_t> file = ReadFile(path.toStdString());
    ASSERT_EQ(file.size(), size_t(TProphetVS::BankMessageSize));
    TVSProgramBank factory;
    factory.Unpack(file.data() + 4);

    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim({}, path));
    ASSERT_NO_FATAL_FAILURE(Connect());
    const TVSProgram editBuffer = FVS->FEditBuffer;
    FPorts.Sim().Command("bank");
    ASSERT_TRUE(WaitForAnnounced("RX: Entire VS program bank"))
        << qPrintable(FListener->Lines.join("; "));
    EXPECT_EQ(FVS->FBank.Name, "Prophet VS program bank");
    EXPECT_EQ(BankDump(FVS->FBank), TBytes(file.begin(), file.end()));
    for (int i = 0; i < TVSProgramBank::ProgramCount; ++i)
        EXPECT_EQ(FVS->FBank.Programs[i].Name, factory.Programs[i].Name) << "program " << i;
    EXPECT_EQ(FVS->FBank.Programs[0].Name, "ZENNY 1");
    EXPECT_EQ(FVS->FBank.Programs[99].Name, "TOYPLANE");
    ExpectEditBuffer(editBuffer);
    // A reply would reach the simulator before a stop sent now.
    ASSERT_TRUE(FVS->FDevice.TransmitShort(0xFC, 0, 0));
    ASSERT_GE(FPorts.Sim().WaitForReceived("FC"), 0);
    EXPECT_EQ(FPorts.Sim().Received(), (QStringList{"F0 01 7E F7", "FC"}))
        << "nothing is sent in reply";
}

// At the speed of a MIDI cable the pieces of a bank dump arrive one by one, 82 ms apart.
TEST_F(InstrumentLinkTest, ABankDumpAtMidiSpeedArrivesWhole) {
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim({"--paced"}));
    ASSERT_NO_FATAL_FAILURE(Connect());
    FPorts.Sim().Command("bank");
    ASSERT_TRUE(WaitForAnnounced("RX: Entire VS program bank"))
        << qPrintable(FListener->Lines.join("; "));
    EXPECT_EQ(BankDump(FVS->FBank), BankDump(FSimBank));
    EXPECT_EQ(FListener->Lines, QStringList{"RX: Entire VS program bank"});
}

TEST_F(InstrumentLinkTest, WhenTheInstrumentVanishesSendsFailAndNothingBreaks) {
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim());
    ASSERT_NO_FATAL_FAILURE(Connect());
    const QString simIn = FPorts.Driver().OutputNames().value(FPorts.SimInput());
    ASSERT_TRUE(FVS->SendParameter(12));
    FPorts.Sim().Kill();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return FPorts.SimInput() < 0 && FPorts.SimOutput() < 0; }, Patience))
        << "the killed simulator's ports stayed";

    const TVSProgram editBuffer = FVS->FEditBuffer;
    FListener->Lines.clear();
    EXPECT_FALSE(FVS->SendParameter(12));
    EXPECT_FALSE(FVS->RequestProgram(5));
    EXPECT_FALSE(FVS->FDevice.SendProgramChange(5));
    FSettings.PatchWrite = true;
    FSettings.Synchronize = true;
    EXPECT_FALSE(FVS->Synchronize());
    // The parameter's line, written before its send, and once that the instrument has gone; no
    // failed send is logged.
    EXPECT_EQ(FListener->Lines,
              (QStringList{"TX: Parameter 000C = " +
                               QString::asprintf("%04X", editBuffer.GetParameter(12)),
                           "TX: The MIDI output port \"" + simIn + "\" is no longer present."}));
    EXPECT_TRUE(FDialogs.Messages.empty()) << qPrintable(FDialogs.Asked().join("; "));
    ExpectEditBuffer(editBuffer);
    EXPECT_EQ(FVS->FProgramNumber, 5); // a request sets the number even when it cannot be sent
    FVS->FDevice.Close();
    EXPECT_FALSE(FVS->FDevice.IsOpen());
}

// "raw" with these bytes, as the simulator's command line takes them.
QString Raw(const TBytes& bytes) {
    return "raw " + Hex(bytes);
}

// A message with these bytes put in at that offset.
TBytes Inserted(TBytes message, size_t at, const TBytes& bytes) {
    message.insert(message.begin() + std::ptrdiff_t(at), bytes.begin(), bytes.end());
    return message;
}

// The lines announced from the mark on: a stop sent by the simulator after the bytes under test,
// so that whatever they caused has been announced before it.
QStringList AnnouncedUpTo(TSimProcess& sim, TRecordingListener& listener) {
    const qsizetype from = listener.Lines.size();
    sim.Command("stop");
    const QString mark = "RX: 00003: FC 00 00";
    if (!QTest::qWaitFor([&] { return listener.Lines.mid(from).contains(mark); }, Patience))
        return {"the mark did not arrive"};
    QStringList lines;
    for (const QString& line : listener.Lines.mid(0, listener.Lines.lastIndexOf(mark)))
        lines << line;
    return lines;
}

// A status byte whose data bytes did not come is dropped, never completed with zeros: a corrupt
// piece cannot select, request or set anything.
TEST_F(InstrumentLinkTest, AStatusByteWithoutItsDataBytesIsDropped) {
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim());
    ASSERT_NO_FATAL_FAILURE(Connect());
    const TVSProgram editBuffer = FVS->FEditBuffer;
    for (const TBytes& bytes : std::vector<TBytes>{
             {0xF0, 0x01, 0xC5, 0xF7}, {0xF0, 0x01, 0xB0, 0x06, 0xF7}, {0xC5}, {0xB0, 0x06}}) {
        SCOPED_TRACE(qPrintable(Hex(bytes)));
        FListener->Lines.clear();
        FPorts.Sim().Command(Raw(bytes));
        const QStringList lines = AnnouncedUpTo(FPorts.Sim(), *FListener);
        EXPECT_TRUE(lines.filter("Program").isEmpty()) << qPrintable(lines.join("; "));
        EXPECT_TRUE(lines.filter("Parameter").isEmpty()) << qPrintable(lines.join("; "));
        EXPECT_TRUE(lines.filter("TX:").isEmpty())
            << "sent in reply: " << qPrintable(lines.join("; "));
    }
    ExpectEditBuffer(editBuffer);
    EXPECT_TRUE(FPorts.Sim().Received().filter("F0 01 00").isEmpty()) << "a program was requested";
}

// A dump cut off before its F7 swallows nothing behind it, and an F0 with a megabyte of data and
// no end leaves memory as it was.
TEST_F(InstrumentLinkTest, ACutOffDumpLeavesTheInputWorking) {
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim());
    ASSERT_NO_FATAL_FAILURE(Connect());
    FPorts.Sim().Command(Raw({0xF0, 0x01, 0x0A, 0x05, 0x01, 0x02}));
    FPorts.Sim().Command("program 7");
    ASSERT_TRUE(WaitForAnnounced("RX: Program #7 selected"))
        << qPrintable(FListener->Lines.join("; "));
    ASSERT_TRUE(WaitForAnnounced("RX: VS program #7"));

    const long before = ResidentKilobytes();
    FPorts.Sim().Command("unterminated 1048576");
    FPorts.Sim().Command("dump 5");
    ASSERT_TRUE(WaitForAnnounced("RX: VS program #5")) << qPrintable(FListener->Lines.join("; "));
    ExpectEditBuffer(FSimBank.Programs[5]);
    EXPECT_LT(ResidentKilobytes() - before, 512) << "kilobytes more resident after 1024 in";
}

// Real-time messages (a sequencer's clock, active sensing) may stand inside a system-exclusive
// message: they arrive in their place and the dump stays whole. Any other status byte inside
// breaks the dump: it is announced as what it is, and nothing is taken as a program.
TEST_F(InstrumentLinkTest, RealTimeMessagesInsideADumpKeepItWhole) {
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim());
    ASSERT_NO_FATAL_FAILURE(Connect());
    const TBytes dump = SingleDump(5, FSimBank.Programs[5]);
    TBytes bank = BankDump(FSimBank);
    for (size_t at = 16000; at > 0; at -= 1000)
        bank = Inserted(bank, at, at % 2000 ? TBytes{0xF8} : TBytes{0xFE});
    struct TCase {
        const char* Name;
        TBytes Bytes;
        QStringList Expected; // the lines up to the mark
    };
    TBytes broken = dump;
    broken[100] = 0x80;
    const std::vector<TCase> cases = {
        {"clock and active sensing in a single dump",
         Inserted(Inserted(dump, 120, {0xFE}), 40, {0xF8}),
         {"RX: 00003: F8 00 00", "RX: 00003: FE 00 00", "RX: VS program #5",
          "TX: 00003: C0 05 00"}},
        {"clocks and active sensing in a bank dump", bank,
         QStringList(8, "RX: 00003: FE 00 00") + QStringList{"RX: Entire VS program bank"}},
        {"a note-on in a dump", Inserted(dump, 60, {0x90, 0x40, 0x7F}), {"RX: 00003: 90 40 7F"}},
        // The status byte begins a message of its own (a note-off with the two bytes after it).
        {"a status byte in a dump",
         broken,
         {QString::asprintf("RX: 00003: 80 %02X %02X", broken[101], broken[102])}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FListener->Lines.clear();
        FVS->FBank = TVSProgramBank();
        FVS->FEditBuffer = TVSProgram();
        FPorts.Sim().Command(Raw(c.Bytes));
        QStringList lines = AnnouncedUpTo(FPorts.Sim(), *FListener);
        if (QString(c.Name).contains("bank")) // the clocks interleave; the active sensing counts
            lines.removeAll("RX: 00003: F8 00 00");
        EXPECT_EQ(lines, c.Expected);
    }
    EXPECT_EQ(BankDump(FVS->FBank), BankDump(TVSProgramBank())) << "the broken dumps came after";
}

// A burst of dumps, as a fast interface delivers them: every one arrives.
TEST_F(InstrumentLinkTest, ABurstOfDumpsArrivesWhole) {
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim());
    ASSERT_NO_FATAL_FAILURE(Connect());
    for (int p = 0; p < 100; ++p)
        FPorts.Sim().Command(QString("dump %1").arg(p));
    ASSERT_TRUE(WaitForAnnounced("RX: VS program #99")) << qPrintable(FListener->Lines.join("; "));
    EXPECT_EQ(FListener->Lines.filter("RX: VS program #").size(), 100);
    ExpectEditBuffer(FSimBank.Programs[99]);
}

// The first output entry, the mapper's, as on a first run where the user just presses OK: the
// greeting and the request reach the simulator, its program 99 becomes the edit buffer, and a
// second connection (another OK in the port dialog) works as well.
TEST_F(InstrumentLinkTest, TheMapperEntryReachesTheFirstOutputPort) {
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim());
    const TIO io;
    ASSERT_EQ(io.FOutputNames.value(0),
              TIO::MapperName(FPorts.Driver().OutputNames().value(FPorts.SimInput())))
        << "the simulator's port is not the first output port";
    for (const uint8_t program : {99, 42}) {
        SCOPED_TRACE(program);
        const int greetings = int(FPorts.Sim().Received().count("F0 01 7E F7"));
        ASSERT_TRUE(FVS->FDevice.Connect(FPorts.SimOutput(), -1));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return FPorts.Sim().Received().count("F0 01 7E F7") > greetings; }, Patience));
        ASSERT_TRUE(FVS->RequestProgram(program));
        ASSERT_TRUE(WaitForAnnounced(QString::asprintf("RX: VS program #%d", program)));
        ExpectEditBuffer(FSimBank.Programs[program]);
    }
}

// The instrument is switched off and on (its ports vanish and come back under their names): sends
// fail meanwhile, said once in the monitor; then the link connects again by itself, and a bank
// download reaches the instrument whole.
TEST_F(InstrumentLinkTest, AnInstrumentThatComesBackIsConnectedAgain) {
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim());
    ASSERT_NO_FATAL_FAILURE(Connect());
    FPorts.Sim().Kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !FVS->FDevice.SendProgramChange(1); }, Patience))
        << "sends to the vanished instrument still work";
    EXPECT_FALSE(FVS->FDevice.SendProgramChange(2));
    EXPECT_EQ(FListener->Lines.filter("is no longer present").size(), 1);

    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim());
    ASSERT_TRUE(QTest::qWaitFor([&] { return FVS->FDevice.TransmitShort(0xFC, 0, 0); }, Patience))
        << "no connection to the instrument that came back";
    FSettings.PatchWrite = true;
    TVSProgramBank bank;
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
        bank.Programs[p] = RandomProgram(900 + unsigned(p));
        ASSERT_TRUE(FVS->SendProgram(uint8_t(p), bank.Programs[p])) << "program " << p;
    }
    ASSERT_GE(FPorts.Sim().WaitForReceived(Hex(SingleDump(99, bank.Programs[99]))), 0);
    EXPECT_EQ(FPorts.Sim().Received().filter("F0 01 0A ").size(), 100);
    // And the input: a request is answered.
    ASSERT_TRUE(FVS->RequestProgram(3));
    ASSERT_TRUE(WaitForAnnounced("RX: VS program #3")) << qPrintable(FListener->Lines.join("; "));
    ExpectEditBuffer(bank.Programs[3]);
}

// A MIDI thru or a patchbay loop sends everything back: a program change from the instrument
// still leads to one request, since the program change that answers the dump is its own echo.
TEST_F(InstrumentLinkTest, AnOutputConnectedBackToTheInputMakesNoEndlessRound) {
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim());
    ASSERT_NO_FATAL_FAILURE(Connect());
    const QStringList ports = JackPorts(FPorts.Tag);
    ASSERT_EQ(ports.size(), 2) << qPrintable(ports.join("; "));
    const QString out = ports.filter(":out").value(0);
    const QString in = ports.filter(":in").value(0);
    ASSERT_EQ(QProcess::execute("jack_connect", {out, in}), 0)
        << "could not loop " << qPrintable(out);
    FListener->Lines.clear();
    FPorts.Sim().Command("program 7");
    ASSERT_TRUE(WaitForAnnounced("RX: VS program #7")) << qPrintable(FListener->Lines.join("; "));
    ASSERT_TRUE(WaitForAnnounced("RX: 00003: C0 07 00")) << "the echo is not announced";
    QTest::qWait(1000); // an endless round makes a request every few milliseconds
    EXPECT_EQ(FPorts.Sim().Received().count("F0 01 00 07 F7"), 1);
    EXPECT_EQ(FListener->Lines.count("RX: VS program #7"), 1);
}

// A flood of 10,000 short messages a second for 3 seconds arrives whole and in order; with the
// user-interface thread stalled meanwhile, the hand-over drops and counts instead of growing.
TEST_F(InstrumentLinkTest, AFloodArrivesInOrderOrIsCountedWhereItCannotBeTaken) {
    auto peer = MakeSystemMidiDriver("tamrix-flood-" + FPorts.Tag);
    auto flood = peer->OpenVirtualOutput("flood " + FPorts.Tag);
    ASSERT_TRUE(flood.Port) << qPrintable(flood.Status.Text);
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim());
    const int input = PortIndex(FPorts.Driver().InputNames(), "flood " + FPorts.Tag);
    ASSERT_GE(input, 0);
    ASSERT_TRUE(FVS->FDevice.Connect(input, FPorts.SimInput()));
    constexpr int Count = 30000;
    auto send = [&] {
        for (int i = 0; i < Count; ++i) {
            // Channels 2 and 3, not the right channel: each is announced as it came, numbered
            // by its channel and its two data bytes.
            const auto status = uint8_t(0xB1 + (i >> 14));
            // A full ring empties within a cycle or two; a server that takes nothing for 5 s
            // has gone, and the case fails on what arrived.
            for (int tries = 0;
                 flood.Port->SendShort(status, uint8_t(i & 0x7F), uint8_t(i >> 7 & 0x7F)).Kind ==
                     TMidiStatus::Busy &&
                 tries < 5000;
                 ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (i % 100 == 99)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    auto numbers = [&] {
        std::vector<int> seen;
        for (const QString& line : FListener->Lines) {
            const QStringList bytes = line.split(' ');
            if (bytes.size() == 5 && (bytes[2] == "B1" || bytes[2] == "B2"))
                seen.push_back((bytes[2] == "B2") << 14 | bytes[3].toInt(nullptr, 16) |
                               bytes[4].toInt(nullptr, 16) << 7);
        }
        return seen;
    };
    for (const bool stalled : {false, true}) {
        SCOPED_TRACE(stalled ? "stalled" : "served");
        FListener->Lines.clear();
        const int droppedBefore = FVS->FDevice.DroppedMessages();
        std::jthread line(send);
        if (stalled) {
            line.join(); // the user-interface thread takes nothing meanwhile
            QTest::qWait(200);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return numbers().size() == size_t(Count); }, 20000))
                << numbers().size() << " of " << Count;
        }
        QCoreApplication::processEvents();
        const std::vector<int> seen = numbers();
        const int dropped = FVS->FDevice.DroppedMessages() - droppedBefore;
        EXPECT_EQ(int(seen.size()) + dropped, Count);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "out of order";
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "twice";
        if (stalled) {
            EXPECT_GT(dropped, 0) << "a stalled thread took 30,000 messages";
            // What the queue holds, and what came on the line while it was being emptied.
            EXPECT_LE(int(seen.size()) * 3, TMidiDevice::QueueBound + 3000);
            EXPECT_EQ(FListener->Lines.filter("messages dropped in all").size(), 1);
        } else {
            EXPECT_EQ(seen.front(), 0);
            EXPECT_EQ(dropped, 0);
        }
    }
    FVS->FDevice.Close();
}

} // namespace
