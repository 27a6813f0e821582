// The shell's own costs, on the offscreen platform:
// - the main window shown: the run's objects built as main builds them (settings, port lists on
//   the real MIDI driver, the instrument object), the main window created, shown maximised and
//   painted; the construction of the application object, which comes before, is reported once;
// - the same while the MIDI system opens meanwhile, off the user-interface thread, taking 200 ms
//   (a stub: the test driver, made after a sleep): the window must not wait for it;
// - a bank upload of 100 programs through "Upload VS bank...", against an in-process instrument
//   (the simulator's logic on the test driver) that answers at once, so the transport is near
//   zero: the time per program is the program's own share (plus the simulator's packing of each
//   dump). On a MIDI cable one program takes about 60 ms.
// - an upload step as a line brings the programs: each answer of the instrument handed over in a
//   turn of the event loop of its own, with the paints between them, against the same instrument;
//   with no panel open and with the 13 editor panels open side by side, which show another
//   program before each upload. The time per program is the whole upload's, including the last
//   program painted on the panels.

#include "PanelStage.h"

#include "app/MainForm.h"
#include "app/RunObjects.h"
#include "midi/ProphetVS.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SystemMidiDriver.h"
#include "platform/TestMidiDriver.h"
#include "run/PanelTable.h"
#include "tools/vs-sim/SimInstrument.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

double ApplicationMicroseconds = 0;

// Settings in a folder of the benchmark's own, never the user's.
struct TSettingsSandbox {
    QTemporaryDir Dir;
    TSettingsSandbox() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Dir.path());
    }
};

// An answer of the instrument on the input port "In".
void Deliver(TTestMidiDriver& driver, const TSimMessage& answer) {
    if (answer.size() <= 3)
        driver.DeliverShort(In, answer[0], answer.size() > 1 ? answer[1] : 0,
                            answer.size() > 2 ? answer[2] : 0);
    else
        driver.DeliverSysex(In, answer.data(), int(answer.size()));
}

std::vector<uint8_t> Packed(const TVSProgram& program) {
    std::vector<uint8_t> dump(TVSProgram::DumpSize);
    program.Pack(dump.data());
    return dump;
}

// Shows the main window as the run does and returns after its first paint.
void ShowAndPaint(TMainForm& form) {
    form.showMaximized();
    while (!form.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void MainWindowShown(benchmark::State& state) {
    TSettingsSandbox settings;
    const auto driver = MakeSystemMidiDriver(QStringLiteral("tamrix-bench"));
    InstallMidiDriver(driver.get());
    for (auto _ : state) {
        auto run = std::make_unique<TRunObjects>(PanelTable(), TStartUp::Skip);
        ShowAndPaint(run->MainForm());
        state.PauseTiming();
        run.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    InstallMidiDriver(nullptr);
    state.counters["QApplication_us"] = ApplicationMicroseconds;
}
BENCHMARK(MainWindowShown)->Unit(benchmark::kMillisecond);

void MainWindowShownWhileTheMidiSystemOpens(benchmark::State& state) {
    TSettingsSandbox settings;
    for (auto _ : state) {
        auto run = std::make_unique<TRunObjects>(PanelTable(), TStartUp::Skip, [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            return std::make_unique<TTestMidiDriver>();
        });
        ShowAndPaint(run->MainForm());
        state.PauseTiming();
        run.reset(); // waits for the MIDI system
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
// Each iteration waits 200 ms for the MIDI system afterwards (untimed): a few are enough.
BENCHMARK(MainWindowShownWhileTheMidiSystemOpens)->Unit(benchmark::kMillisecond)->Iterations(20);

void BankUpload(benchmark::State& state) {
    TSettingsSandbox settings;
    TTestMidiDriver driver;
    driver.AddInput(In);
    driver.AddOutput(Out);
    TScriptedDialogs dialogs;
    const TRunObjects run(PanelTable(), TStartUp::Skip);
    TMainForm& form = run.MainForm();
    TProphetVS& vs = run.Instrument();
    form.Timer->stop();
    vs.FDevice.Connect(0, 0);
    TSimInstrument instrument;
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        instrument.Bank.Programs[p].Randomize();
    QTemporaryDir files;
    const QString path = QDir(files.path()).filePath("bank.tzb");

    // The instrument answers what was sent, until nothing more is sent.
    auto serve = [&] {
        for (std::size_t served = 0; served < driver.Sent.size(); ++served) {
            for (const TSimMessage& answer : instrument.Receive(driver.Sent[served].Bytes)) {
                Deliver(driver, answer);
                QCoreApplication::sendPostedEvents();
            }
        }
        driver.Sent.clear();
    };
    for (auto _ : state) {
        if (!vs.FEditBuffer.IsInit())
            dialogs.Answer(TMsgResult::OK); // discard the edit buffer
        dialogs.AnswerFile(path);
        QTimer::singleShot(0, [&] {
            form.TimerTimer();
            serve();
        });
        form.UploadBankClick();
        dialogs.Messages.clear();
        dialogs.FileDialogs.clear();
    }
    state.counters["per_program"] =
        benchmark::Counter(double(state.iterations()) * TVSProgramBank::ProgramCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BankUpload)->Unit(benchmark::kMillisecond);

void BankUploadStep(benchmark::State& state) {
    const bool panels = state.range(0) != 0;
    TPanelStage stage(panels ? EditorPanelRows() : std::vector<int>());
    if (panels)
        stage.Spread();
    TMainForm& form = stage.Form();
    TTestMidiDriver& driver = stage.Driver();
    driver.LogSends = true;
    TSimInstrument instrument;
    const TRandomDumps random = RandomDumps(TVSProgramBank::ProgramCount);
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        instrument.Bank.Programs[p] = random.Programs[std::size_t(p)];
    QTemporaryDir files;
    const QString path = QDir(files.path()).filePath("bank.tzb");

    // The line: one message that went out answered per turn of the event loop.
    std::size_t served = 0;
    QTimer line;
    line.setInterval(0);
    QObject::connect(&line, &QTimer::timeout, [&] {
        if (served == driver.Sent.size())
            return;
        for (const TSimMessage& answer : instrument.Receive(driver.Sent[served++].Bytes))
            Deliver(driver, answer);
    });
    line.start();
    // Before each upload the panels show another program, so that the last one of the upload
    // changes what they show.
    const TRandomDumps other = RandomDumps(1, 7);
    for (auto _ : state) {
        state.PauseTiming();
        driver.DeliverSysex(In, other.Dumps[0]);
        Settle();
        driver.Sent.clear(); // its program change, which the line need not answer
        state.ResumeTiming();
        if (!ProphetVS->FEditBuffer.IsInit())
            stage.Dialogs().Answer(TMsgResult::OK); // discard the edit buffer
        stage.Dialogs().AnswerFile(path);
        QTimer::singleShot(0, &form, [&] { form.TimerTimer(); });
        form.UploadBankClick();
        Settle(); // the last program painted
        stage.Dialogs().Messages.clear();
        stage.Dialogs().FileDialogs.clear();
        driver.Sent.clear();
        served = 0;
    }
    line.stop();
    const bool done = Packed(ProphetVS->FEditBuffer) == Packed(instrument.Bank.Programs[99]) &&
                      QFileInfo(path).size() == TVSProgramBank::ImageSize;
    if (!done || !ShowsEditBuffer(form))
        state.SkipWithError("the upload did not end with program 99 shown and the file written");
    state.counters["per_program"] =
        benchmark::Counter(double(state.iterations()) * TVSProgramBank::ProgramCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BankUploadStep)->ArgName("panels")->Arg(0)->Arg(13)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto start = std::chrono::steady_clock::now();
    QApplication application(argc, argv);
    ApplicationMicroseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
