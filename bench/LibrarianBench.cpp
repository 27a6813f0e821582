// The librarian's "Load Sysex" of a file of 100 single-program messages (16900 bytes, what "Save
// Sysex" writes of a full bank):
// - the file's bytes read into a filled bank: each message checked, then unpacked in its place;
// - the whole command on an open panel: the (scripted) file dialog, the one read of the file, the
//   bank read from it, the panel's bank replaced and its buttons and displays updated.

#include "app/MainForm.h"
#include "app/RunObjects.h"
#include "librarian/ProgramSelect.h"
#include "librarian/SysexFile.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TestMidiDriver.h"
#include "run/PanelTable.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <random>

namespace {

TVSProgramBank FullBank() {
    std::mt19937 rng(7);
    TVSProgramBank bank;
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
        bank.Programs[p].Randomize([&rng] { return int(rng() & 0x7FFFFFFF); });
        bank.Programs[p].SetName("BENCH");
    }
    return bank;
}

void ReadA100ProgramFile(benchmark::State& state) {
    const QByteArray file = SysexFile(FullBank());
    if (file.size() != SysexFileLimit)
        state.SkipWithError("not a file of 100 programs");
    for (auto _ : state) {
        std::optional<TSysexBank> read = ReadSysexFile(file);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * file.size());
}
BENCHMARK(ReadA100ProgramFile)->Unit(benchmark::kMicrosecond);

void LoadSysexOfA100ProgramFile(benchmark::State& state) {
    QTemporaryDir folder;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    TTestMidiDriver driver;
    TScriptedDialogs dialogs;
    TRunObjects run(PanelTable(), TStartUp::Skip);
    run.MainForm().Timer->stop();
    run.MainForm().show();
    run.MainForm().PanelMenuClick(run.MainForm().PanelMenus[TMainForm::ProgramSelectRow]);
    QCoreApplication::processEvents();
    auto& panel =
        *static_cast<TProgramSelectPanel*>(run.MainForm().FPanels[TMainForm::ProgramSelectRow]);
    const QString path = folder.filePath("bank.syx");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(SysexFile(FullBank())) != SysexFileLimit)
        state.SkipWithError("the file could not be written");
    file.close();
    for (auto _ : state) {
        dialogs.AnswerFile(path);
        panel.LoadSysexClick(nullptr);
    }
    if (!dialogs.Messages.empty() || panel.FState.FPCBank.Programs[99].GetName() != "BENCH")
        state.SkipWithError("the file was not loaded");
}
BENCHMARK(LoadSysexOfA100ProgramFile)->Unit(benchmark::kMicrosecond);

} // namespace
