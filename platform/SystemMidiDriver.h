#pragma once

// The machine's MIDI driver, chosen once, when it is made, from a table of the ways this build
// can reach a MIDI system, in order of preference: RtMidi on the ALSA sequencer where there is
// one, else our own client of a running JACK server (JackMidiDriver.h; in builds with libjack),
// else RtMidi on the system's own MIDI API (not on Linux). Where no row serves, the driver is
// RtMidi all the same: then BackEnd() is empty, the lists are empty and every open fails with a
// text that says why.

#include "MidiDriver.h"

#include <memory>
#include <span>

// clientName: how this program shows itself to other MIDI programs and patchbays.
using TMidiDriverMaker = std::unique_ptr<TMidiDriver> (*)(const QString& clientName);

struct TMidiDriverRow {
    const char* Name;
    // Whether the MIDI system may be there (a cheap look, no connection).
    bool (*AvailableHere)();
    // The driver, or null when the MIDI system does not answer after all.
    TMidiDriverMaker Make;
};

std::span<const TMidiDriverRow> MidiDriverRows();

// The driver of the first row that is available here and makes one.
std::unique_ptr<TMidiDriver> MakeSystemMidiDriver(const QString& clientName);
