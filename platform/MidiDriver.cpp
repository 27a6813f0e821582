#include "MidiDriver.h"

#include <cassert>

namespace {
TMidiDriver* Installed = nullptr;
}

int MidiShortLength(uint8_t status) {
    if (status < 0x80)
        return 0;
    if (status < 0xF0)
        return (status & 0xE0) == 0xC0 ? 2
                                       : 3; // program change and channel pressure: one data byte
    switch (status) {
    case 0xF0:
    case 0xF7:
        return 0;
    case 0xF1: // time code quarter frame
    case 0xF3: // song select
        return 2;
    case 0xF2: // song position
        return 3;
    default: // tune request, real-time messages and the undefined ones
        return 1;
    }
}

void TMidiDriver::BeginOpenInput(int port, TMidiInputCallback callback,
                                 TMidiOpenDone<TMidiInputPort> done) {
    done(OpenInput(port, std::move(callback)));
}

void TMidiDriver::BeginOpenOutput(int port, TMidiOpenDone<TMidiOutputPort> done) {
    done(OpenOutput(port));
}

void TMidiDriver::BeginOutputNames(std::function<void(QStringList)> done) {
    done(OutputNames());
}

TMidiDriver& MidiDriver() {
    assert(Installed && "no MIDI driver installed");
    return *Installed;
}

void InstallMidiDriver(TMidiDriver* driver) {
    Installed = driver;
}
