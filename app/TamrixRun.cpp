#include "TamrixRun.h"

#include "MainForm.h"
#include "Options.h"
#include "OptionsLinkSettings.h"
#include "midi/IO.h"
#include "midi/ProphetVS.h"

#include <QApplication>

#include <memory>

int RunTamrix() {
    // Built one after the other in this order: the lists need nothing of the settings yet, but
    // the order is the program's, and C++ fixes none for globals across files.
    auto options = std::make_unique<TOptions>();
    AppOptions = options.get();
    auto io = std::make_unique<TIO>();
    MidiIO = io.get();
    auto instrument = std::make_unique<TProphetVS>();
    ProphetVS = instrument.get();
    TOptionsLinkSettings settings(*options);
    instrument->SetSettings(&settings);

    auto mainForm = std::make_unique<TMainForm>();
    instrument->SetListener(mainForm.get());
    mainForm->showMaximized();
    const int result = QApplication::exec();

    instrument->SetListener(nullptr);
    mainForm.reset();
    instrument->SetSettings(nullptr);
    ProphetVS = nullptr;
    instrument.reset();
    MidiIO = nullptr;
    io.reset();
    AppOptions = nullptr;
    options.reset();
    return result;
}
