#pragma once

// Turns the bytes that arrive on the simulator's input, in whatever pieces the driver hands them
// over, into complete MIDI messages, as an instrument's MIDI input does: running status, real-time
// bytes anywhere (also inside system exclusive), system exclusive assembled up to its F7.

#include <cstddef>
#include <cstdint>
#include <vector>

using TSimMessage = std::vector<uint8_t>;

class TSimMidiParser {
public:
    // A system-exclusive message longer than this keeps its first MaxSysex bytes.
    static constexpr std::size_t MaxSysex = 1 << 20;

    // The messages that these bytes complete, in order. A system-exclusive message that a status
    // byte interrupts is handed over as it stands (without F7), so that it is seen, not lost.
    // Data bytes without a status to belong to are dropped.
    std::vector<TSimMessage> Feed(const uint8_t* data, std::size_t length);

private:
    TSimMessage FMessage;      // the message being assembled
    std::size_t FExpected = 0; // its complete length (0: none in progress)
    bool FInSysex = false;
    uint8_t FRunningStatus = 0; // channel status for data bytes without their own status, or 0
};
