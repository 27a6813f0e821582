/*
 * Forwards the transfer machine's calls to the instrument object and keeps no state of its own.
 */
#include "LinkTransferInstrument.h"

#include "midi/ProphetVS.h"

bool TLinkTransferInstrument::RequestProgram(uint8_t program) {
    return FInstrument.RequestProgram(program);
}

bool TLinkTransferInstrument::SendProgram(uint8_t program, const TVSProgram& source) {
    return FInstrument.SendProgram(program, source);
}

bool TLinkTransferInstrument::Unreachable() const {
    return FInstrument.FDevice.ConnectionLost();
}

uint8_t TLinkTransferInstrument::ProgramNumber() const {
    return FInstrument.FProgramNumber;
}

// Returns a reference to the live buffer: its contents change when the next program arrives, so a
// caller must copy what it wants to keep.
const TVSProgram& TLinkTransferInstrument::EditBuffer() const {
    return FInstrument.FEditBuffer;
}

TVSProgramBank& TLinkTransferInstrument::Bank() {
    return FInstrument.FBank;
}
