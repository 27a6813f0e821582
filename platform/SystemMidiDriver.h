#pragma once

// The machine's MIDI driver: RtMidi on the ALSA sequencer where there is one, else our own client
// of a running JACK server (JackMidiDriver.h), else RtMidi on whatever system it has (none on
// Linux without both: then BackEnd() is empty, the lists are empty and every open fails with a
// text that says why). Chosen once, when it is made.

#include "MidiDriver.h"

#include <memory>

// clientName: how this program shows itself to other MIDI programs and patchbays.
std::unique_ptr<TMidiDriver> MakeSystemMidiDriver(const QString& clientName);
