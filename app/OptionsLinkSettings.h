#pragma once

// The instrument link's view of the settings, backed by a TOptions: what it reads is the options'
// current value, and the port pair it stores after a successful connection goes into the options
// (and so reaches the settings store at exit).

#include "midi/LinkSettings.h"

class TOptions;

class TOptionsLinkSettings : public TLinkSettings {
public:
    explicit TOptionsLinkSettings(TOptions& options) : FOptions(options) {}

    bool PatchWriteEnabled() const override;
    bool SynchronizeEnabled() const override;
    int MidiInDevice() const override;
    int MidiOutDevice() const override;
    void StoreMidiDevices(int input, int output) override;

private:
    TOptions& FOptions;
};
