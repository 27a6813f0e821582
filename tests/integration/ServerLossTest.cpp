// The instrument link on the JACK driver while its server goes away: stopped (SIGSTOP), ended,
// killed and started again under the same name, at the moments a user would meet it; and what
// the driver does with a server that is slow, with ports opened again, with two sources on one
// input and while idle. Each case runs on a JACK server of its own, against a peer client of this
// process that plays the instrument's two ports (JackPeerSession.h); a watchdog ends a case that
// hangs, with what it waited for.

#include "midi/IO.h"
#include "midi/IOSelect.h"
#include "platform/JackClient.h"
#include "platform/JackMidiDriver.h"
#include "tests/midi/LinkTestSupport.h"
#include "tests/support/JackPeerSession.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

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
    TJackPeerSession FJack{"tamrix-loss"}; // first: the clients go after the instrument object
    TScriptedDialogs FDialogs;
    TTestSettings FSettings;
    std::unique_ptr<TProphetVS> FVS;
    std::unique_ptr<TRecordingListener> FListener;

    // How long Tamrix's driver waits for the server.
    virtual TJackBounds Bounds() const { return {}; }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FJack.Open(Bounds()));
        FVS = std::make_unique<TProphetVS>();
        FListener = std::make_unique<TRecordingListener>(*FVS);
        FVS->SetListener(FListener.get());
        FVS->SetSettings(&FSettings);
        ProphetVS = FVS.get();
        ASSERT_NO_FATAL_FAILURE(Connect());
    }

    void TearDown() override {
        TWatchdog watchdog(30, "closing the ports and the clients");
        ProphetVS = nullptr;
        FVS.reset();
        FJack.Close();
    }

    static int Find(const QStringList& names, const QString& end) {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].endsWith(end))
                return i;
        return -1;
    }

    // Tamrix's ports to the peer's, as the port dialog would, and the greeting received.
    void Connect() {
        const int input = Find(FJack.Driver->InputNames(), ":instrument out");
        const int output = Find(FJack.Driver->OutputNames(), ":instrument in");
        ASSERT_GE(input, 0);
        ASSERT_GE(output, 0);
        FSettings.InDevice = input;
        FSettings.OutDevice = output;
        const int before = FJack.PeerReceived;
        ASSERT_TRUE(FVS->FDevice.Connect(input, output)) << qPrintable(FDialogs.Asked().join("; "));
        ASSERT_TRUE(QTest::qWaitFor([&] { return FJack.PeerReceived > before; }, 10000))
            << "the greeting did not reach the peer";
    }

    int Notes() {
        QCoreApplication::processEvents();
        return int(FListener->Lines.count(ServerStopped));
    }

    // A program change from the instrument is selected and answered with a request.
    void ExpectTheLinkWorks(uint8_t program) {
        const int before = FJack.PeerReceived;
        ASSERT_TRUE(FJack.PeerOut.Port->SendShort(0xC0, program, 0).IsOk());
        const QString selected = QString::asprintf("RX: Program #%d selected", program);
        EXPECT_TRUE(QTest::qWaitFor([&] { return FListener->Lines.contains(selected); }, 10000))
            << qPrintable(FListener->Lines.mid(FListener->Lines.size() - 5).join("; "));
        EXPECT_TRUE(QTest::qWaitFor([&] { return FJack.PeerReceived > before; }, 10000))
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
            FJack.Server.Pause();
        if (i == 3000) {
            ASSERT_TRUE(FJack.Server.Stop()) << "the server did not end";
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
            FJack.Server.Kill();
        else
            ASSERT_TRUE(FJack.Server.Stop());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !FVS->FDevice.SendShort(0xFC, 0, 0); }, 10000))
            << "sends still work without a server";
        EXPECT_FALSE(FVS->SendParameter(12));
        EXPECT_EQ(Notes(), notes + 1);

        QString failure;
        ASSERT_TRUE(FJack.Server.Start(failure)) << qPrintable(failure);
        ASSERT_NO_FATAL_FAILURE(FJack.OpenPeer());
        ASSERT_NO_FATAL_FAILURE(Connect());
        ExpectTheLinkWorks(kill ? 7 : 8);
    }
}

// Closing the ports, as the exit does, while the server runs no cycles and answers nothing.
TEST_F(ServerLossTest, PortsCloseWhileTheServerIsStopped) {
    FJack.Server.Pause();
    {
        TWatchdog watchdog(20, "closing the ports while the JACK server is stopped");
        FVS->FDevice.Close();
        FJack.PeerIn = {};
        FJack.PeerOut = {};
    }
    EXPECT_FALSE(FVS->FDevice.IsOpen());
    FJack.Server.Resume();
    ASSERT_NO_FATAL_FAILURE(FJack.OpenPeer());
    ASSERT_NO_FATAL_FAILURE(Connect());
    ExpectTheLinkWorks(9);
}

// The program ends (File, Exit) while the server is stopped: the ports close, the instrument
// object and the drivers go, and nothing waits for the server for long or touches what it holds.
TEST_F(ServerLossTest, EverythingGoesWhileTheServerIsStopped) {
    FJack.Server.Pause();
    {
        TWatchdog watchdog(30, "the exit while the JACK server is stopped");
        FVS->FDevice.Close();
        ProphetVS = nullptr;
        FVS.reset();
        FJack.Close();
    }
    FJack.Server.Resume();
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
        FJack.Server.KillNow();
        for (int i = 0; i < 20; ++i) {
            auto port = FJack.Peer->OpenVirtualOutput(QString("late %1").arg(i));
            FJack.Driver->OutputNames();
            if (!port.Port)
                break;
        }
        FJack.Server.Kill();
        QString failure;
        ASSERT_TRUE(FJack.Server.Start(failure)) << qPrintable(failure);
        ASSERT_NO_FATAL_FAILURE(FJack.OpenPeer());
        ASSERT_NO_FATAL_FAILURE(Connect());
    }
    ExpectTheLinkWorks(10);
}

// Cases on bounds shorter than the program's, to keep them short.
template <TJackBounds (*Make)()>
class TBoundedServerLossTest : public ServerLossTest {
protected:
    TJackBounds Bounds() const override { return Make(); }
};
TJackBounds StoppedBounds() {
    return {.Open = 1000ms, .Request = 300ms, .Silence = 500ms, .Slow = 10s};
}
TJackBounds SlowBounds() {
    return {.Open = 2000ms, .Request = 30ms, .Silence = 1000ms, .Slow = 20s};
}

// The port dialog's OK while the server is stopped: the window is served meanwhile (a timer
// fires while the ports are opening), and the answer comes once the server's silence has lasted
// its bound; Retry waits the same way, and after Cancel the dialog stays open with both ports
// closed.
using ServerLossStoppedTest = TBoundedServerLossTest<StoppedBounds>;

TEST_F(ServerLossStoppedTest, ThePortDialogWaitsForAStoppedServerWithoutHoldingTheWindow) {
    TWatchdog watchdog(60, "the port dialog's OK with the JACK server stopped");
    TIO io;
    MidiIO = &io;
    TIOSelectForm form(nullptr);
    form.show();
    int ticks = 0;
    QTimer timer;
    timer.callOnTimeout([&] { ++ticks; });
    timer.start(20);
    std::vector<int> ticksAsked;
    for (const TMsgResult answer : {TMsgResult::Retry, TMsgResult::Cancel})
        FDialogs.MessageAnswers.push_back([&, answer](const TScriptedDialogs::TMessage&) {
            ticksAsked.push_back(ticks);
            return answer;
        });
    FJack.Server.Pause();
    const int ticksBefore = ticks;
    form.OKButtonClick(nullptr);
    FJack.Server.Resume();
    EXPECT_EQ(FDialogs.Asked(),
              QStringList(2, "MIDI output port: The JACK server does not answer."));
    ASSERT_EQ(ticksAsked.size(), 2u);
    EXPECT_GE(ticksAsked[0] - ticksBefore, 5) << "the window waited for the first answer";
    EXPECT_GE(ticksAsked[1] - ticksAsked[0], 5) << "the window waited for the Retry";
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(FVS->FDevice.IsOpen());
    EXPECT_EQ(FSettings.Stored, 0);
    MidiIO = nullptr;
}

// Cancel while OK's opening waits for a stopped server: the dialog closes with mrCancel at once,
// without the box that the server's silence would bring, with both ports closed and nothing
// stored; what the server answers later is dropped.
TEST_F(ServerLossStoppedTest, CancelWhileThePortsOpenClosesTheDialog) {
    TWatchdog watchdog(60, "Cancel in the port dialog with the JACK server stopped");
    TIO io;
    MidiIO = &io;
    TIOSelectForm form(nullptr);
    form.show();
    FJack.Server.Pause();
    QTimer::singleShot(100, &form, [&] { form.CancelButtonClick(nullptr); });
    form.OKButtonClick(nullptr);
    EXPECT_EQ(form.result(), TIOSelectForm::mrCancel);
    EXPECT_FALSE(form.isVisible());
    FJack.Server.Resume();
    QTest::qWait(1000); // the late answers
    EXPECT_TRUE(FDialogs.Asked().isEmpty()) << qPrintable(FDialogs.Asked().join("; "));
    EXPECT_FALSE(FVS->FDevice.IsOpen());
    EXPECT_EQ(FSettings.Stored, 0);
    MidiIO = nullptr;
}

// A loaded machine slows the server down (it runs its cycles, but late: here it is stopped for
// 120 ms of every 150 ms) for longer than one request's bound: the reopenings of the port dialog
// wait for it and succeed, and the link works afterwards.
using ServerLossSlowTest = TBoundedServerLossTest<SlowBounds>;

TEST_F(ServerLossSlowTest, ASlowServerIsWaitedForAndNotGivenUp) {
    TWatchdog watchdog(90, "reopening the ports on a slowed JACK server");
    std::atomic<bool> slowing{true};
    std::jthread slow([&] {
        while (slowing) {
            FJack.Server.Pause();
            std::this_thread::sleep_for(120ms);
            FJack.Server.Resume();
            std::this_thread::sleep_for(30ms);
        }
    });
    auto longest = TClock::duration::zero();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const auto start = TClock::now();
        ASSERT_TRUE(FVS->FDevice.Connect(FSettings.InDevice, FSettings.OutDevice))
            << qPrintable(FDialogs.Asked().join("; "));
        longest = std::max(longest, TClock::now() - start);
    }
    slowing = false;
    slow.join();
    EXPECT_GT(longest, 2 * Bounds().Request) << "the server was never slower than the bound";
    EXPECT_TRUE(FDialogs.Asked().isEmpty());
    ExpectTheLinkWorks(11);
}

// The port dialog's OK and Retry, a failed connection and the exit reopen and close Tamrix's
// ports: each side's client keeps the one port it registered, disconnected while closed, so that
// no port is unregistered while its client is active.
TEST_F(ServerLossTest, ReopenedPortsAreTakenAgainNotMadeAnew) {
    TWatchdog watchdog(60, "reopening the ports");
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(FVS->FDevice.Connect(FSettings.InDevice, FSettings.OutDevice));
    // A peer port that has gone: the connection fails.
    auto gone = FJack.Peer->OpenVirtualInput("gone", [](TMidiInputKind, const uint8_t*, int) {});
    ASSERT_TRUE(gone.Port);
    const int goneAt = Find(FJack.Driver->OutputNames(), ":gone");
    ASSERT_GE(goneAt, 0);
    gone = {};
    FDialogs.Answer(TMsgResult::Cancel);
    EXPECT_FALSE(FVS->FDevice.Connect(FSettings.InDevice, goneAt));
    ASSERT_NO_FATAL_FAILURE(Connect());
    ExpectTheLinkWorks(12);
    EXPECT_EQ(FJack.Driver->Counts().PortsRegistered, 2u);

    QProcess list;
    list.start("jack_lsp");
    ASSERT_TRUE(list.waitForFinished(10000));
    const QStringList own = QString::fromLocal8Bit(list.readAllStandardOutput())
                                .split('\n')
                                .filter(QRegularExpression("^tamrix-loss( in)?:"));
    EXPECT_EQ(own.size(), 2) << qPrintable(own.join("; "));
}

// Two sources on one input, more than the port's buffer takes in a cycle: what libjack loses in
// merging them is counted with the drops, and the monitor says so.
TEST_F(ServerLossTest, InputLostInMergingTwoSourcesIsCounted) {
    TWatchdog watchdog(60, "a flood from two sources");
    auto second = FJack.Peer->OpenVirtualOutput("second out");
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
        for (TMidiOutputPort* port : {FJack.PeerOut.Port.get(), second.Port.get()})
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

// Connected and idle, the driver's control threads sleep: nothing wakes them but work.
TEST_F(ServerLossTest, AnIdleConnectedDriverMakesNoWakeUps) {
    QTest::qWait(300); // the notices of the connection
    const unsigned before = FJack.Driver->Counts().ControlWakes;
    QTest::qWait(1000);
    EXPECT_LE(FJack.Driver->Counts().ControlWakes - before, 2u);
}

} // namespace
