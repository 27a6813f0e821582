#pragma once

// The objects of one run, built one after the other in the start-up order (C++ fixes no order for
// globals across files): AppOptions (the settings, loaded), MidiIO (the port lists), ProphetVS
// (the instrument object, reading the settings through their link view), then the main window,
// which is the instrument's listener. They are taken down in reverse, once the settings have been
// written: the main window and its panels first, so that no window outlives the model, then
// ProphetVS (which closes any port still open), the MIDI system where the run opened it, MidiIO
// and last AppOptions. The globals point at the objects while they exist.
//
// The port lists come from the installed driver at once, or, given a maker of the driver, from
// the MIDI system that TMidiStart opens meanwhile (the window does not wait for it).

#include "MidiStart.h"
#include "forms/PanelRow.h"

#include <memory>

class TIO;
class TMainForm;
enum class TStartUp;
class TOptions;
class TOptionsLinkSettings;
class TProphetVS;

class TRunObjects {
public:
    // The main window gets the panel table's rows; with TStartUp::Skip it never runs the
    // start-up routine.
    explicit TRunObjects(const TPanelRows& rows, TStartUp startUp, TMidiMaker maker = nullptr);
    ~TRunObjects();
    TRunObjects(const TRunObjects&) = delete;
    TRunObjects& operator=(const TRunObjects&) = delete;

    TOptions& Options() const { return *FOptions; }
    TProphetVS& Instrument() const { return *FInstrument; }
    TMainForm& MainForm() const { return *FMainForm; }

private:
    std::unique_ptr<TOptions> FOptions;
    std::unique_ptr<TIO> FIO;
    std::unique_ptr<TMidiStart> FMidi;
    std::unique_ptr<TProphetVS> FInstrument;
    std::unique_ptr<TOptionsLinkSettings> FLinkSettings;
    std::unique_ptr<TMainForm> FMainForm;
};
