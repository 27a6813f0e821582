#pragma once

// The settings that the instrument link reads, and the port pair that the port dialog stores
// after a successful connection. The shell's settings object fills this in; until then the
// defaults stand: nothing is written to the instrument, and the pair is input 0 and the first
// output entry (-1).

class TLinkSettings {
public:
    virtual ~TLinkSettings() = default;

    virtual bool PatchWriteEnabled() const { return false; }
    virtual bool SynchronizeEnabled() const { return false; }

    virtual int MidiInDevice() const { return 0; }
    virtual int MidiOutDevice() const { return -1; }
    virtual void StoreMidiDevices(int /*input*/, int /*output*/) {}
};
