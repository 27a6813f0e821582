// The shell's own costs, on the offscreen platform:
// - the main window shown: the run's objects built as main builds them (settings, port lists on
//   the real MIDI driver, the instrument object), the main window created, shown maximised and
//   painted; the construction of the application object, which comes before, is reported once;
// - a bank upload of 100 programs through "Upload VS bank...", against an in-process instrument
//   (the simulator's logic on the test driver) that answers at once, so the transport is near
//   zero: the time per program is the program's own share (plus the simulator's packing of each
//   dump). On a MIDI cable one program takes about 60 ms.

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
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

double ApplicationMicroseconds = 0;

// Settings in a folder of the benchmark's own, never the user's.
struct TSettingsSandbox {
    QTemporaryDir Dir;
    TSettingsSandbox() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Dir.path());
    }
};

void MainWindowShown(benchmark::State& state) {
    TSettingsSandbox settings;
    const auto driver = MakeSystemMidiDriver(QStringLiteral("tamrix-bench"));
    InstallMidiDriver(driver.get());
    for (auto _ : state) {
        auto run = std::make_unique<TRunObjects>(PanelTable(), TStartUp::Skip);
        TMainForm& form = run->MainForm();
        form.showMaximized();
        while (!form.windowHandle()->isExposed())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents(); // the first paint
        state.PauseTiming();
        run.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    InstallMidiDriver(nullptr);
    state.counters["QApplication_us"] = ApplicationMicroseconds;
}
BENCHMARK(MainWindowShown)->Unit(benchmark::kMillisecond);

void BankUpload(benchmark::State& state) {
    TSettingsSandbox settings;
    TTestMidiDriver driver;
    driver.AddInput("In");
    driver.AddOutput("Out");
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
                if (answer.size() <= 3)
                    driver.DeliverShort("In", answer[0], answer.size() > 1 ? answer[1] : 0,
                                        answer.size() > 2 ? answer[2] : 0);
                else
                    driver.DeliverSysex("In", answer.data(), int(answer.size()));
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
