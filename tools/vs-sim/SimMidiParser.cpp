/*
 * Assembles messages byte by byte in FMessage, which survives between calls, so a message may be
 * split anywhere across them. A status byte sets the expected length and data bytes fill it up,
 * whereas system exclusive has no expected length and runs until F7 or another status byte.
 */
#include "SimMidiParser.h"

namespace {

// Length of a message that begins with this status byte (F0 and F7 excepted).
std::size_t MessageLength(uint8_t status) {
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 2;
    case 0xF0:
        return status == 0xF2 ? 3 : (status == 0xF1 || status == 0xF3) ? 2 : 1;
    default:
        return 3;
    }
}

} // namespace

std::vector<TSimMessage> TSimMidiParser::Feed(const uint8_t* data, std::size_t length) {
    std::vector<TSimMessage> complete;
    auto emit = [&complete](TSimMessage message) { complete.push_back(std::move(message)); };
    // Also used when no system exclusive is open: an unfinished short message is then dropped
    // without being handed over.
    auto endSysex = [&] {
        if (FInSysex)
            emit(std::move(FMessage));
        FInSysex = false;
        FMessage.clear();
        FExpected = 0;
    };

    for (std::size_t i = 0; i < length; ++i) {
        const uint8_t b = data[i];
        if (b >= 0xF8) { // real time: passes through whatever is in progress
            emit({b});
        } else if (b == 0xF0) {
            endSysex();
            FRunningStatus = 0;
            FInSysex = true;
            FMessage = {b};
        } else if (b == 0xF7) {
            if (FInSysex) {
                FMessage.push_back(b);
                endSysex();
            } else {
                FMessage.clear();
                FExpected = 0;
                emit({b});
            }
            FRunningStatus = 0;
        } else if (b >= 0x80) {
            endSysex();
            // Channel statuses stay for running status; F1 to F6 cancel it, so data after such a
            // message needs a new status.
            FRunningStatus = b < 0xF0 ? b : 0;
            FMessage = {b};
            FExpected = MessageLength(b);
        } else if (FInSysex) {
            if (FMessage.size() < MaxSysex - 1) // room for the closing F7
                FMessage.push_back(b);
        } else if (FExpected > FMessage.size()) {
            FMessage.push_back(b);
        } else if (FRunningStatus != 0) {
            // After 90 3C 40, the bytes 3E 40 alone become 90 3E 40.
            FMessage = {FRunningStatus, b};
            FExpected = MessageLength(FRunningStatus);
        } else {
            continue; // a data byte without status
        }
        // Reached right after a status byte too, so a one-byte message such as F6 completes
        // without data.
        if (!FInSysex && FExpected != 0 && FMessage.size() == FExpected) {
            emit(std::move(FMessage));
            FMessage.clear();
            FExpected = 0;
        }
    }
    return complete;
}
