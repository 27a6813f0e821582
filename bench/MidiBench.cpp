// The instrument link's share of a transfer: from a complete message given to the device's input
// to the end of its dispatch (hand-over to the user-interface thread, unpack, announcement, the
// reply), and the cost of one parameter sent as four controller messages. On the test driver, so
// only our own code is timed. Then the same link through the machine's real MIDI driver: the
// user-interface thread's share of a send, and the time from the line to the dispatch. On a MIDI
// cable a short message takes about 1 ms, a single dump 54 ms.

#include "midi/ProphetVS.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SystemMidiDriver.h"
#include "platform/TestMidiDriver.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

class TCountingListener : public TProphetVSListener {
public:
    int Programs = 0;
    int Banks = 0;
    int Selected = 0;
    void BroadcastProgramReceived() override { ++Programs; }
    void BroadcastProgramSelected() override { ++Selected; }
    void BroadcastBankReceived() override { ++Banks; }
};

// A connected instrument object on the test driver, which keeps no log.
struct TLink {
    TTestMidiDriver Driver;
    TScriptedDialogs Dialogs;
    TCountingListener Listener;
    std::unique_ptr<TProphetVS> VS;

    TLink() {
        Driver.AddInput("In");
        Driver.AddOutput("Out");
        Driver.LogSends = false;
        VS = std::make_unique<TProphetVS>();
        VS->SetListener(&Listener);
        VS->FDevice.Connect(0, 0);
    }
};

std::vector<uint8_t> Message(uint8_t kind, int bodySize) {
    TVSProgram program;
    program.Randomize(
        [seed = 1]() mutable { return seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF; });
    std::vector<uint8_t> message{0xF0, 0x01, 0x0A, kind};
    for (int at = 0; at < bodySize; at += TVSProgram::DumpSize) {
        message.resize(message.size() + TVSProgram::DumpSize);
        program.Pack(message.data() + message.size() - TVSProgram::DumpSize);
    }
    message.push_back(0xF7);
    return message;
}

void SingleDumpToDispatch(benchmark::State& state) {
    TLink link;
    const std::vector<uint8_t> dump = Message(5, TVSProgram::DumpSize);
    for (auto _ : state) {
        link.Driver.DeliverSysex("In", dump);
        QCoreApplication::sendPostedEvents();
    }
    if (link.Listener.Programs != int(state.iterations()))
        state.SkipWithError("not every dump was dispatched");
}
BENCHMARK(SingleDumpToDispatch);

// A bank dump as a MIDI line returns it, in 256-byte pieces.
void BankDumpToDispatch(benchmark::State& state) {
    TLink link;
    const std::vector<uint8_t> dump = Message(0x64, TVSProgramBank::ImageSize);
    for (auto _ : state) {
        link.Driver.DeliverSysex("In", dump, 256);
        QCoreApplication::sendPostedEvents();
    }
    if (link.Listener.Banks != int(state.iterations()))
        state.SkipWithError("not every bank was dispatched");
}
BENCHMARK(BankDumpToDispatch);

void SendParameter(benchmark::State& state) {
    TLink link;
    for (auto _ : state)
        benchmark::DoNotOptimize(link.VS->SendParameter(12));
}
BENCHMARK(SendParameter);

// The machine's MIDI driver, or null where there is no MIDI system.
std::unique_ptr<TMidiDriver> MakeRealDriver(const QString& clientName) {
    auto driver = MakeSystemMidiDriver(clientName);
    if (driver->BackEnd().isEmpty())
        return nullptr;
    return driver;
}

// ---- Through the real MIDI driver on the running JACK server (scripts/test's, or one of the
// caller's own; JACK_DEFAULT_SERVER picks it): a peer client of this process makes the
// instrument's two ports, Tamrix's device connects to them. Skipped without a MIDI system.

// Tamrix's link on the machine's driver, connected to two ports of a peer driver.
struct TRealLink {
    std::unique_ptr<TMidiDriver> Peer = MakeRealDriver("tamrix-bench-peer");
    std::unique_ptr<TMidiDriver> Driver = MakeRealDriver("tamrix-bench");
    TScriptedDialogs Dialogs;
    TCountingListener Listener;
    std::unique_ptr<TProphetVS> VS;
    TMidiOpened<TMidiInputPort> PeerIn;
    TMidiOpened<TMidiOutputPort> PeerOut;
    std::atomic<int> PeerReceived{0};
    QString Failure;

    TRealLink() {
        if (!Peer || !Driver) {
            Failure = "no MIDI system here (scripts/test starts a JACK server)";
            return;
        }
        InstallMidiDriver(Driver.get());
        PeerIn = Peer->OpenVirtualInput(
            "bench in", [this](TMidiInputKind, const uint8_t*, int) { ++PeerReceived; });
        PeerOut = Peer->OpenVirtualOutput("bench out");
        if (!PeerIn.Port || !PeerOut.Port) {
            Failure = "the peer's ports did not open";
            return;
        }
        const int input = Position(Driver->InputNames(), ":bench out");
        const int output = Position(Driver->OutputNames(), ":bench in");
        VS = std::make_unique<TProphetVS>();
        VS->SetListener(&Listener);
        if (input < 0 || output < 0 || !VS->FDevice.Open(input, output))
            Failure = "Tamrix's ports did not open";
    }
    ~TRealLink() {
        VS.reset();
        InstallMidiDriver(nullptr);
    }

    static int Position(const QStringList& names, const QString& end) {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].endsWith(end))
                return i;
        return -1;
    }
    // Lets what was sent leave, outside the timed part: a cycle of the server is 21 ms.
    static void Drain(std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); }
};

// The user-interface thread's share of one short message (one of a parameter's four).
void RealSendShort(benchmark::State& state) {
    TRealLink link;
    if (!link.Failure.isEmpty())
        return state.SkipWithError(qPrintable(link.Failure));
    int failed = 0;
    int n = 0;
    for (auto _ : state) {
        failed += !link.VS->FDevice.SendShort(0xB0, 0x06, 0x40);
        if (++n % 64 == 0) { // well within one cycle's worth, so nothing waits for room
            state.PauseTiming();
            TRealLink::Drain(std::chrono::milliseconds(50));
            state.ResumeTiming();
        }
    }
    if (failed)
        state.SkipWithError("a send failed");
}
BENCHMARK(RealSendShort)->Iterations(2000);

// The user-interface thread's share of one 169-byte single-program dump.
void RealSendDump(benchmark::State& state) {
    TRealLink link;
    if (!link.Failure.isEmpty())
        return state.SkipWithError(qPrintable(link.Failure));
    const std::vector<uint8_t> dump = Message(5, TVSProgram::DumpSize);
    int failed = 0;
    int n = 0;
    for (auto _ : state) {
        failed += !link.VS->FDevice.Send(int(dump.size()), dump.data());
        if (++n % 16 == 0) {
            state.PauseTiming();
            TRealLink::Drain(std::chrono::milliseconds(50));
            state.ResumeTiming();
        }
    }
    if (failed)
        state.SkipWithError("a send failed");
}
BENCHMARK(RealSendDump)->Iterations(500);

// From a program change sent by the peer to its dispatch on the user-interface thread: the
// server's cycle (21 ms at 1024 frames and 48 kHz) and the driver's hand-over.
void RealLineToDispatch(benchmark::State& state) {
    TRealLink link;
    if (!link.Failure.isEmpty())
        return state.SkipWithError(qPrintable(link.Failure));
    int selected = 0;
    for (auto _ : state) {
        const int before = link.Listener.Selected;
        const auto start = std::chrono::steady_clock::now();
        link.PeerOut.Port->SendShort(0xC0, uint8_t(selected++ % 100), 0);
        const auto limit = start + std::chrono::seconds(5);
        while (link.Listener.Selected == before && std::chrono::steady_clock::now() < limit)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (link.Listener.Selected == before)
            return state.SkipWithError("a program change did not arrive within 5 s");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(RealLineToDispatch)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
