#include "RunObjects.h"

#include "MainForm.h"
#include "Options.h"
#include "OptionsLinkSettings.h"
#include "midi/IO.h"
#include "midi/ProphetVS.h"

TRunObjects::TRunObjects(const TPanelRows& rows, TStartUp startUp, TMidiMaker maker) {
    FOptions = std::make_unique<TOptions>();
    AppOptions = FOptions.get();
    if (maker) {
        FIO = std::make_unique<TIO>(TIO::TLater{});
        FMidi = std::make_unique<TMidiStart>(std::move(maker), *FIO);
    } else {
        FIO = std::make_unique<TIO>();
    }
    MidiIO = FIO.get();
    FInstrument = std::make_unique<TProphetVS>();
    ProphetVS = FInstrument.get();
    FLinkSettings = std::make_unique<TOptionsLinkSettings>(*FOptions);
    FInstrument->SetSettings(FLinkSettings.get());
    FMainForm = std::make_unique<TMainForm>(rows, startUp);
    FInstrument->SetListener(FMainForm.get());
}

TRunObjects::~TRunObjects() {
    // The settings first: a fault while the windows or the MIDI system go must not lose them.
    FOptions->Save();
    FInstrument->SetListener(nullptr);
    FMainForm.reset();
    FInstrument->SetSettings(nullptr);
    ProphetVS = nullptr;
    FInstrument.reset();
    FMidi.reset();
    MidiIO = nullptr;
    FIO.reset();
    AppOptions = nullptr;
    FOptions.reset();
}
