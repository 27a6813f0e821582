/*
 * Forwards every call to the TOptions it refers to and keeps no copy, so a changed option counts
 * from the next call and the TOptions must outlive those calls.
 */
#include "OptionsLinkSettings.h"

#include "Options.h"

bool TOptionsLinkSettings::PatchWriteEnabled() const {
    return FOptions.PatchWriteEnabled;
}

bool TOptionsLinkSettings::SynchronizeEnabled() const {
    return FOptions.SynchronizeEnabled;
}

int TOptionsLinkSettings::MidiInDevice() const {
    return FOptions.MidiInDevice;
}

int TOptionsLinkSettings::MidiOutDevice() const {
    return FOptions.MidiOutDevice;
}

void TOptionsLinkSettings::StoreMidiDevices(int input, int output) {
    FOptions.MidiInDevice = input;
    FOptions.MidiOutDevice = output;
}
