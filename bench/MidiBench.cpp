// The instrument link's share of a transfer: from a complete message given to the device's input
// to the end of its dispatch (hand-over to the user-interface thread, unpack, announcement, the
// reply), and the cost of one parameter sent as four controller messages. On the test driver, so
// only our own code is timed. A single dump takes 54 ms on the MIDI wire.

#include "midi/ProphetVS.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TestMidiDriver.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class TCountingListener : public TProphetVSListener {
public:
    int Programs = 0;
    int Banks = 0;
    void BroadcastProgramReceived() override { ++Programs; }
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
