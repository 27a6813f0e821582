// The instrument link on the JACK driver while its server goes away: stopped (SIGSTOP), ended,
// killed and started again under the same name, at the moments a user would meet it. Each case
// runs on a JACK server of its own (JackServer.h), against a peer client of this process that
// plays the instrument's two ports; a watchdog ends a case that hangs, with what it waited for.
// Also what libjack loses when two sources meet on one input.

#include "JackServer.h"

#include "platform/JackMidiDriver.h"
#include "tests/midi/LinkTestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

const QString ServerStopped = "TX: The JACK server has stopped.";

class ServerLossTest : public ::testing::Test {
protected:
    TJackServer FServer; // first: its clients go before it
    std::unique_ptr<TJackMidiDriver> FPeer;
    std::unique_ptr<TJackMidiDriver> FDriver;
    TScriptedDialogs FDialogs;
    TTestSettings FSettings;
    std::unique_ptr<TProphetVS> FVS;
    std::unique_ptr<TRecordingListener> FListener;
    TMidiOpened<TMidiInputPort> FPeerIn;
    TMidiOpened<TMidiOutputPort> FPeerOut;
    std::atomic<int> FPeerReceived{0};

    void SetUp() override {
        QString failure;
        ASSERT_TRUE(FServer.Start(failure)) << qPrintable(failure);
        FPeer = std::make_unique<TJackMidiDriver>("tamrix-loss-peer");
        FDriver = std::make_unique<TJackMidiDriver>("tamrix-loss");
        ASSERT_TRUE(FPeer->Running() && FDriver->Running()) << "no client of the new server";
        InstallMidiDriver(FDriver.get());
        FVS = std::make_unique<TProphetVS>();
        FListener = std::make_unique<TRecordingListener>(*FVS);
        FVS->SetListener(FListener.get());
        FVS->SetSettings(&FSettings);
        ProphetVS = FVS.get();
        ASSERT_NO_FATAL_FAILURE(OpenPeer());
        ASSERT_NO_FATAL_FAILURE(Connect());
    }

    void TearDown() override {
        TWatchdog watchdog(30, "closing the ports and the clients");
        ProphetVS = nullptr;
        FVS.reset();
        FPeerIn = {};
        FPeerOut = {};
        FDriver.reset();
        FPeer.reset();
        InstallMidiDriver(nullptr);
    }

    void OpenPeer() {
        FPeerIn = {};
        FPeerOut = {};
        FPeerIn = FPeer->OpenVirtualInput("instrument in",
                                          [this](TMidiInputKind kind, const uint8_t*, int) {
                                              if (kind != TMidiInputKind::Lost)
                                                  ++FPeerReceived;
                                          });
        FPeerOut = FPeer->OpenVirtualOutput("instrument out");
        ASSERT_TRUE(FPeerIn.Port && FPeerOut.Port)
            << qPrintable(FPeerIn.Status.Text + FPeerOut.Status.Text);
    }

    static int Find(const QStringList& names, const QString& end) {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].endsWith(end))
                return i;
        return -1;
    }

    // Tamrix's ports to the peer's, as the port dialog would, and the greeting received.
    void Connect() {
        const int input = Find(FDriver->InputNames(), ":instrument out");
        const int output = Find(FDriver->OutputNames(), ":instrument in");
        ASSERT_GE(input, 0);
        ASSERT_GE(output, 0);
        const int before = FPeerReceived;
        ASSERT_TRUE(FVS->FDevice.Connect(input, output)) << qPrintable(FDialogs.Asked().join("; "));
        ASSERT_TRUE(QTest::qWaitFor([&] { return FPeerReceived > before; }, 10000))
            << "the greeting did not reach the peer";
    }

    int Notes() {
        QCoreApplication::processEvents();
        return int(FListener->Lines.count(ServerStopped));
    }

    // A program change from the instrument is selected and answered with a request.
    void ExpectTheLinkWorks(uint8_t program) {
        const int before = FPeerReceived;
        ASSERT_TRUE(FPeerOut.Port->SendShort(0xC0, program, 0).IsOk());
        const QString selected = QString::asprintf("RX: Program #%d selected", program);
        EXPECT_TRUE(QTest::qWaitFor([&] { return FListener->Lines.contains(selected); }, 10000))
            << qPrintable(FListener->Lines.mid(FListener->Lines.size() - 5).join("; "));
        EXPECT_TRUE(QTest::qWaitFor([&] { return FPeerReceived > before; }, 10000))
            << "the request did not reach the peer";
    }
};

// The server stops running cycles while the user turns a knob, and then ends: no send waits for
// it, the sends fail once it has gone, and the monitor says so once.
TEST_F(ServerLossTest, AServerThatStopsAndThenEndsHoldsNoSend) {
    TWatchdog watchdog(90, "a flood of parameters while the JACK server stops and ends");
    constexpr int Count = 4000; // more than the output ring takes while the server is stopped
    auto longest = TClock::duration::zero();
    int failedWhileStopped = 0;
    for (int i = 0; i < Count; ++i) {
        if (i == 300)
            FServer.Pause();
        if (i == 3000) {
            ASSERT_TRUE(FServer.Stop()) << "the server did not end";
        }
        const auto start = TClock::now();
        const bool sent = FVS->SendParameter(12);
        longest = std::max(longest, TClock::now() - start);
        if (i > 300 && i < 3000 && !sent)
            ++failedWhileStopped;
    }
    EXPECT_LT(longest, 100ms) << "a send waited for the server";
    EXPECT_GT(failedWhileStopped, 0) << "a stopped server took every send";
    EXPECT_FALSE(FVS->SendParameter(12));
    EXPECT_FALSE(FVS->RequestProgram(5));
    EXPECT_FALSE(FVS->FDevice.SendProgramChange(5));
    EXPECT_EQ(Notes(), 1);
    FVS->FDevice.Close();
}

// Killed as a crash would, or ended; then a server of the same name starts again: sends fail
// meanwhile, and the port dialog's next connection finds the new server.
TEST_F(ServerLossTest, AServerThatGoesAndComesBackIsFoundAgain) {
    TWatchdog watchdog(120, "a JACK server killed, ended and started again");
    for (const bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "killed" : "ended");
        const int notes = Notes();
        if (kill)
            FServer.Kill();
        else
            ASSERT_TRUE(FServer.Stop());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !FVS->FDevice.SendShort(0xFC, 0, 0); }, 10000))
            << "sends still work without a server";
        EXPECT_FALSE(FVS->SendParameter(12));
        EXPECT_EQ(Notes(), notes + 1);

        QString failure;
        ASSERT_TRUE(FServer.Start(failure)) << qPrintable(failure);
        ASSERT_NO_FATAL_FAILURE(OpenPeer());
        ASSERT_NO_FATAL_FAILURE(Connect());
        ExpectTheLinkWorks(kill ? 7 : 8);
    }
}

// Closing the ports, as the exit does, while the server runs no cycles and answers nothing.
TEST_F(ServerLossTest, PortsCloseWhileTheServerIsStopped) {
    FServer.Pause();
    {
        TWatchdog watchdog(20, "closing the ports while the JACK server is stopped");
        FVS->FDevice.Close();
        FPeerIn = {};
        FPeerOut = {};
    }
    EXPECT_FALSE(FVS->FDevice.IsOpen());
    FServer.Resume();
    ASSERT_NO_FATAL_FAILURE(OpenPeer());
    ASSERT_NO_FATAL_FAILURE(Connect());
    ExpectTheLinkWorks(9);
}

// The program ends (File, Exit) while the server is stopped: the ports close, the instrument
// object and the drivers go, and nothing waits for the server for long or touches what it holds.
TEST_F(ServerLossTest, EverythingGoesWhileTheServerIsStopped) {
    FServer.Pause();
    {
        TWatchdog watchdog(30, "the exit while the JACK server is stopped");
        FVS->FDevice.Close();
        ProphetVS = nullptr;
        FVS.reset();
        FPeerIn = {};
        FPeerOut = {};
        FDriver.reset();
        FPeer.reset();
        InstallMidiDriver(nullptr);
    }
    FServer.Resume();
    // A new run finds the server as it was.
    TJackMidiDriver next("tamrix-loss-next");
    EXPECT_TRUE(next.Running());
}

// Requests to the server the moment it is killed, before the notice of it can have come: they
// fail (a write to its closed socket must not end the program with SIGPIPE, as seen under
// scripts/jack-stress), and the link works again with the next server.
TEST_F(ServerLossTest, ARequestAsTheServerDiesFails) {
    TWatchdog watchdog(120, "requests to a JACK server that is being killed");
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        FServer.KillNow();
        for (int i = 0; i < 20; ++i) {
            auto port = FPeer->OpenVirtualOutput(QString("late %1").arg(i));
            FDriver->OutputNames();
            if (!port.Port)
                break;
        }
        FServer.Kill();
        QString failure;
        ASSERT_TRUE(FServer.Start(failure)) << qPrintable(failure);
        ASSERT_NO_FATAL_FAILURE(OpenPeer());
        ASSERT_NO_FATAL_FAILURE(Connect());
    }
    ExpectTheLinkWorks(10);
}

// Two sources on one input, more than the port's buffer takes in a cycle: what libjack loses in
// merging them is counted with the drops, and the monitor says so.
TEST_F(ServerLossTest, InputLostInMergingTwoSourcesIsCounted) {
    TWatchdog watchdog(60, "a flood from two sources");
    auto second = FPeer->OpenVirtualOutput("second out");
    ASSERT_TRUE(second.Port);
    QProcess list;
    list.start("jack_lsp");
    ASSERT_TRUE(list.waitForFinished(10000));
    const QString input = QString::fromLocal8Bit(list.readAllStandardOutput())
                              .split('\n')
                              .filter(QRegularExpression("^tamrix-loss in:"))
                              .value(0)
                              .trimmed();
    ASSERT_FALSE(input.isEmpty());
    ASSERT_EQ(QProcess::execute("jack_connect", {"tamrix-loss-peer:second out", input}), 0);
    std::vector<uint8_t> dump(3000, 0x11);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    for (int i = 0; i < 30; ++i)
        for (TMidiOutputPort* port : {FPeerOut.Port.get(), second.Port.get()})
            for (int tries = 0;
                 port->SendSysex(dump.data(), int(dump.size())).Kind == TMidiStatus::Busy &&
                 tries < 5000;
                 ++tries)
                std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return FVS->FDevice.DroppedMessages() > 0; }, 10000))
        << "nothing lost in merging two floods";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !FListener->Lines.filter("messages dropped in all").isEmpty(); }, 10000));
}

} // namespace
