// The panels' own costs, on the offscreen platform, with the program's panel table on the test
// MIDI driver (so the transport costs next to nothing):
// - a received parameter: the four controller messages of an NRPN parameter handed over to the
//   user-interface thread, dispatched, applied and broadcast to the open panels, up to the moved
//   control and its caption, with the first five panels open;
// - a key step: a key press on a focused dial, up to the parameter's four controller messages
//   handed to the driver.
// On a MIDI cable the four controller messages of one parameter take about 4 ms.

#include "app/MainForm.h"
#include "app/RunObjects.h"
#include "controls/AbDial.h"
#include "midi/ProphetVS.h"
#include "panels/Filter.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TestMidiDriver.h"
#include "run/PanelTable.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString In = QStringLiteral("In");
const QString Out = QStringLiteral("Out");

// The run's objects with the main window shown and connected to the test driver's ports, and the
// panels of these rows open.
class TPanelStage {
public:
    explicit TPanelStage(std::initializer_list<int> rows) {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FSettings.path());
        FDriver.AddInput(In);
        FDriver.AddOutput(Out);
        FDriver.LogSends = false;
        FRun = std::make_unique<TRunObjects>(PanelTable(), TStartUp::Skip);
        Form().Timer->stop();
        Form().show();
        FRun->Instrument().FDevice.Connect(0, 0);
        for (int row : rows)
            Form().PanelMenuClick(Form().PanelMenus[row]);
        QCoreApplication::processEvents();
    }

    TMainForm& Form() const { return FRun->MainForm(); }
    TTestMidiDriver& Driver() { return FDriver; }
    template <class TPanel>
    TPanel& Panel(int row) const {
        return *static_cast<TPanel*>(Form().FPanels[row]);
    }

private:
    QTemporaryDir FSettings;
    TTestMidiDriver FDriver;
    TScriptedDialogs FDialogs;
    std::unique_ptr<TRunObjects> FRun;
};

const std::initializer_list<int> FirstFivePanels = {TMainForm::FilterRow, TMainForm::ChorusRow,
                                                    TMainForm::LFOGroupRow, TMainForm::MidiRow,
                                                    TMainForm::WaveformRow};

void ReceivedParameterToTheMovedControl(benchmark::State& state) {
    TPanelStage stage(FirstFivePanels);
    auto& filter = stage.Panel<TFilterPanel>(TMainForm::FilterRow);
    int value = 0;
    for (auto _ : state) {
        value = value == 0 ? 0x2000 : 0; // the cutoff between 0 and 50
        stage.Driver().DeliverShort(In, 0xB0, 99, 0);
        stage.Driver().DeliverShort(In, 0xB0, 98, 12);
        stage.Driver().DeliverShort(In, 0xB0, 38, uint8_t(value & 0x7F));
        stage.Driver().DeliverShort(In, 0xB0, 6, uint8_t(value >> 7));
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(filter.Cutoff->Digit());
    }
    if (filter.Cutoff->Digit() != (value == 0 ? 0 : 50))
        state.SkipWithError("the cutoff dial did not follow");
}
BENCHMARK(ReceivedParameterToTheMovedControl)->Unit(benchmark::kMicrosecond);

void KeyStepToTheDriver(benchmark::State& state) {
    TPanelStage stage(FirstFivePanels);
    auto& filter = stage.Panel<TFilterPanel>(TMainForm::FilterRow);
    filter.Cutoff->setFocus();
    bool up = false;
    for (auto _ : state) {
        up = !up;
        QTest::keyClick(filter.Cutoff, up ? Qt::Key_Up : Qt::Key_Down);
    }
    if (ProphetVS->FEditBuffer.Filter.Cutoff != filter.Cutoff->Digit())
        state.SkipWithError("the key step was not stored");
}
BENCHMARK(KeyStepToTheDriver)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
