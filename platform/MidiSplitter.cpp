/*
 * Walks through an event once and calls the callback in the order of the bytes. System-exclusive
 * bytes are not copied: a pointer marks where the current piece began, and the piece is delivered
 * straight from the caller's buffer.
 */
#include "MidiSplitter.h"

void TMidiSplitter::Feed(const uint8_t* data, int length) {
    const uint8_t* at = data;
    const uint8_t* const end = data + length;
    const uint8_t* piece = nullptr; // start of the system-exclusive bytes not yet handed over
    auto handPiece = [&](const uint8_t* upTo) {
        if (piece && upTo > piece)
            FDeliver(TMidiInputKind::SysexData, piece, static_cast<int>(upTo - piece));
        piece = nullptr;
    };
    if (FInSysex)
        piece = at;
    while (at < end) {
        const uint8_t byte = *at;
        if (byte >= 0xF8) {
            // In F0 01 F8 02 F7 this delivers F0 01, then F8 00 00, and the F7 branch later
            // delivers 02 F7.
            handPiece(at);
            const uint8_t bytes[3] = {byte, 0, 0};
            FDeliver(TMidiInputKind::Short, bytes, 3);
            ++at;
            if (FInSysex)
                piece = at;
        } else if (byte == 0xF0) {
            handPiece(at);
            FInSysex = true;
            piece = at++;
        } else if (byte == 0xF7) {
            // Steps past the F7 first, so that the piece includes it.
            ++at;
            if (FInSysex)
                handPiece(at);
            FInSysex = false;
        } else if (byte < 0x80) {
            ++at; // part of the piece, or a data byte without a status
        } else {
            handPiece(at);
            FInSysex = false;
            const int size = MidiShortLength(byte);
            uint8_t bytes[3] = {byte, 0, 0};
            int taken = 1;
            while (taken < size && at + taken < end && at[taken] < 0x80) {
                bytes[taken] = at[taken];
                ++taken;
            }
            // A lone 90 3C takes 2 of 3 bytes, so nothing is delivered and both are skipped.
            if (taken == size)
                FDeliver(TMidiInputKind::Short, bytes, 3);
            at += taken;
        }
    }
    // Hands over an unfinished message's bytes; FInSysex stays set for the next event.
    handPiece(end);
}
