#pragma once

// Turns the bytes that a MIDI back end hands over, one event or message at a time, into what an
// input port delivers (MidiDriver.h): each short message on its own, with exactly the data bytes
// its status takes, and system-exclusive data as pieces that begin with F0 or continue the
// message in progress.
//
// - Real-time bytes (F8-FF) are short messages wherever they stand, also inside system exclusive,
//   which goes on after them.
// - Any other status byte ends a system-exclusive message in progress (its piece is handed over
//   as it stands, without F7).
// - A status byte whose data bytes are not all there in the same event is dropped, never
//   completed; so are data bytes without a status and an F7 outside system exclusive.
// - Nothing is kept between events but whether a system-exclusive message is in progress, so
//   memory stays bounded whatever arrives.

#include "MidiDriver.h"

class TMidiSplitter {
public:
    explicit TMidiSplitter(TMidiInputCallback deliver) : FDeliver(std::move(deliver)) {}

    void Feed(const uint8_t* data, int length);
    // Input was lost: a system-exclusive message in progress is not continued.
    void Abandon() { FInSysex = false; }

private:
    TMidiInputCallback FDeliver;
    bool FInSysex = false;
};
