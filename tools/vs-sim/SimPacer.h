#pragma once

// The timing of a MIDI line: at 31250 baud a byte takes 10 bits, 320 microseconds. Given when a
// message is ready to go, says when its last byte has arrived at the other end, the moment at
// which a MIDI interface would hand it over. Messages queue behind each other on the line.

#include <chrono>
#include <cstddef>

class TSimPacer {
public:
    using TClock = std::chrono::steady_clock;

    static constexpr long MidiBytesPerSecond = 3125;

    // bytesPerSecond 0: no pacing, every message is due at once.
    explicit TSimPacer(long bytesPerSecond) : FBytesPerSecond(bytesPerSecond) {}

    TClock::time_point Due(std::size_t bytes, TClock::time_point now);

private:
    long FBytesPerSecond;
    TClock::time_point FLineFree{}; // when the last message given has left the line
};
