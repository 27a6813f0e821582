// The instrument link over real MIDI ports: TProphetVS on the RtMidi driver against tools/vs-sim,
// run as a separate process. Runs where there is an ALSA sequencer or a running JACK server
// (scripts/test starts one) and is skipped elsewhere.

#include "SimProcess.h"

#include "platform/SystemMidiDriver.h"
#include "tests/midi/LinkTestSupport.h"
#include "tests/model/ModelTestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Limits that only keep a broken connection from hanging the run; a paced bank dump takes 5.3 s.
constexpr int Patience = 15000;

class InstrumentLinkTest : public ::testing::Test {
protected:
    // Names unique to this process: CTest runs the cases one after another on one server, and a
    // port of a case before may still be going.
    const QString FTag = QString::number(QCoreApplication::applicationPid());
    const QString FSimName = "Prophet VS " + FTag;
    std::unique_ptr<TMidiDriver> FDriver;
    TScriptedDialogs FDialogs; // a port that fails to open would ask; unanswered, it fails loudly
    TTestSettings FSettings;
    std::unique_ptr<TProphetVS> FVS;
    std::unique_ptr<TRecordingListener> FListener;
    std::unique_ptr<TSimProcess> FSim;
    QTemporaryDir FFolder;
    TVSProgramBank FSimBank; // what the simulator holds, unless a test gives it another bank

    void SetUp() override {
        FDriver = MakeSystemMidiDriver("tamrix-link-test-" + FTag);
        if (FDriver->BackEnd().isEmpty())
            GTEST_SKIP() << "no MIDI system here: no ALSA sequencer and no JACK server running "
                            "(scripts/test starts one)";
        InstallMidiDriver(FDriver.get());
        for (int i = 0; i < TVSProgramBank::ProgramCount; ++i)
            FSimBank.Programs[i] = RandomProgram(500 + unsigned(i));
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
        FVS.reset();  // closes Tamrix's ports
        FSim.reset(); // ends the simulator, also after a failure
        InstallMidiDriver(nullptr);
    }

    // The simulator with these options, holding the bank of that file (by default FSimBank,
    // written to a bank file).
    void StartSim(const QStringList& options = {}, QString bankFile = {}) {
        if (bankFile.isEmpty()) {
            bankFile = FFolder.filePath("sim.tzb");
            QFile file(bankFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            QByteArray image(TVSProgramBank::ImageSize, 0);
            FSimBank.Pack(reinterpret_cast<uint8_t*>(image.data()));
            ASSERT_EQ(file.write(image), image.size());
        }
        FSim = std::make_unique<TSimProcess>(QStringList{"--name", FSimName} + options +
                                             QStringList{bankFile});
        ASSERT_TRUE(FSim->Started()) << qPrintable(FSim->Error());
        ASSERT_TRUE(QTest::qWaitFor([&] { return SimInput() >= 0 && SimOutput() >= 0; }, Patience))
            << "the simulator's ports did not appear: " << qPrintable(FSim->Error());
    }

    // Positions of the simulator's ports in the driver's lists, or -1.
    int SimOutput() { return PortIndex(FDriver->InputNames(), FSimName + " out"); }
    int SimInput() { return PortIndex(FDriver->OutputNames(), FSimName + " in"); }

    // Tamrix's ports to the simulator's, greeting included.
    void Connect() {
        const int input = SimOutput();
        const int output = SimInput();
        ASSERT_TRUE(FVS->FDevice.Connect(input, output)) << qPrintable(FDialogs.Asked().join("; "));
        ASSERT_GE(FSim->WaitForReceived("F0 01 7E F7"), 0) << "no greeting";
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
    StartSim();
    Connect();
    EXPECT_EQ(FSim->Received(), QStringList{"F0 01 7E F7"});
}

TEST_F(InstrumentLinkTest, ARequestedProgramBecomesTheEditBufferAndIsAnsweredWithItsNumber) {
    StartSim();
    Connect();
    ASSERT_TRUE(FVS->RequestProgram(42));
    ASSERT_TRUE(WaitForAnnounced("RX: VS program #42")) << qPrintable(FListener->Lines.join("; "));
    ExpectEditBuffer(FSimBank.Programs[42]);
    EXPECT_EQ(FVS->FProgramNumber, 42);
    const int request = FSim->WaitForReceived("F0 01 00 2A F7");
    ASSERT_GE(request, 0);
    EXPECT_GT(FSim->WaitForReceived("C0 2A", request), request) << "no program change in answer";
}

TEST_F(InstrumentLinkTest, AProgramChosenOnTheInstrumentIsCalledUp) {
    StartSim();
    Connect();
    FSim->Command("program 7"); // as a program chosen on the instrument's panel
    ASSERT_TRUE(WaitForAnnounced("RX: VS program #7")) << qPrintable(FListener->Lines.join("; "));
    EXPECT_EQ(FListener->Lines.mid(0, 2),
              (QStringList{"RX: Program #7 selected", "TX: 00005: F0 01 00 07 F7"}));
    ExpectEditBuffer(FSimBank.Programs[7]);
    EXPECT_GE(FSim->WaitForReceived("C0 07"), 0);
}

TEST_F(InstrumentLinkTest, AParameterFromTheInstrumentChangesTheEditBuffer) {
    StartSim();
    Connect();
    TVSProgram expected = FVS->FEditBuffer;
    expected.SetParameter(12, 0x1000);
    ASSERT_NE(Packed(expected), Packed(FVS->FEditBuffer));
    FSim->Command("param 12 0x1000");
    ASSERT_TRUE(WaitForAnnounced("RX: Parameter 000C = 1000"))
        << qPrintable(FListener->Lines.join("; "));
    ExpectEditBuffer(expected);
}

TEST_F(InstrumentLinkTest, AParameterSentArrivesAsFourControllersAndChangesTheInstrument) {
    StartSim();
    Connect();
    FVS->FEditBuffer.Filter.Cutoff = 77;
    const uint16_t value = FVS->FEditBuffer.GetParameter(12);
    ASSERT_TRUE(FVS->SendParameter(12));
    const QStringList controllers = {"B0 62 0C", "B0 63 00",
                                     QString::asprintf("B0 26 %02X", value & 0x7F),
                                     QString::asprintf("B0 06 %02X", value >> 7)};
    const int first = FSim->WaitForReceived(controllers.front());
    ASSERT_GE(first, 0);
    ASSERT_GE(FSim->WaitForReceived(controllers.back(), first), 0);
    EXPECT_EQ(FSim->Received().mid(first, 4), controllers);

    // The simulator's edit buffer (its program 0) took the value: its dump says so.
    TVSProgram expected = FSimBank.Programs[0];
    expected.SetParameter(12, value);
    FSim->Command("dump");
    ASSERT_TRUE(WaitForAnnounced("RX: VS program #0")) << qPrintable(FListener->Lines.join("; "));
    ExpectEditBuffer(expected);
}

TEST_F(InstrumentLinkTest, ASynchronizedEditBufferIsStoredAsProgram99AndSelected) {
    StartSim();
    Connect();
    FSettings.PatchWrite = true;
    FSettings.Synchronize = true;
    const TVSProgram sent = RandomProgram(77);
    FVS->FEditBuffer = sent;
    ASSERT_TRUE(FVS->Synchronize());
    const QString dump = Hex(SingleDump(99, sent));
    const int stored = FSim->WaitForReceived(dump);
    ASSERT_GE(stored, 0);
    ASSERT_GT(FSim->WaitForReceived("C0 63", stored), stored);

    // The instrument now plays its program 99, the program sent: its edit buffer's dump says so.
    FVS->FEditBuffer = TVSProgram();
    FSim->Command("dump");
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

    StartSim({}, path);
    Connect();
    const TVSProgram editBuffer = FVS->FEditBuffer;
    FSim->Command("bank");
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
    ASSERT_GE(FSim->WaitForReceived("FC"), 0);
    EXPECT_EQ(FSim->Received(), (QStringList{"F0 01 7E F7", "FC"})) << "nothing is sent in reply";
}

// At the speed of a MIDI cable the pieces of a bank dump arrive one by one, 82 ms apart.
TEST_F(InstrumentLinkTest, ABankDumpAtMidiSpeedArrivesWhole) {
    StartSim({"--paced"});
    Connect();
    FSim->Command("bank");
    ASSERT_TRUE(WaitForAnnounced("RX: Entire VS program bank"))
        << qPrintable(FListener->Lines.join("; "));
    EXPECT_EQ(BankDump(FVS->FBank), BankDump(FSimBank));
    EXPECT_EQ(FListener->Lines, QStringList{"RX: Entire VS program bank"});
}

TEST_F(InstrumentLinkTest, WhenTheInstrumentVanishesSendsFailAndNothingBreaks) {
    StartSim();
    Connect();
    ASSERT_TRUE(FVS->SendParameter(12));
    FSim->Kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return SimInput() < 0 && SimOutput() < 0; }, Patience))
        << "the killed simulator's ports stayed";

    const TVSProgram editBuffer = FVS->FEditBuffer;
    FListener->Lines.clear();
    EXPECT_FALSE(FVS->SendParameter(12));
    EXPECT_FALSE(FVS->RequestProgram(5));
    EXPECT_FALSE(FVS->FDevice.SendProgramChange(5));
    FSettings.PatchWrite = true;
    FSettings.Synchronize = true;
    EXPECT_FALSE(FVS->Synchronize());
    // Only the parameter's line, written before its send; no failed send is logged.
    EXPECT_EQ(FListener->Lines,
              QStringList{"TX: Parameter 000C = " +
                          QString::asprintf("%04X", editBuffer.GetParameter(12))});
    EXPECT_TRUE(FDialogs.Messages.empty()) << qPrintable(FDialogs.Asked().join("; "));
    ExpectEditBuffer(editBuffer);
    EXPECT_EQ(FVS->FProgramNumber, 5); // a request sets the number even when it cannot be sent
    FVS->FDevice.Close();
    EXPECT_FALSE(FVS->FDevice.IsOpen());
}

} // namespace
