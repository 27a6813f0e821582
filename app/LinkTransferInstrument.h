/*
 * Adapts a TProphetVS to the TTransferInstrument interface, through which the transfer machine
 * asks for programs, sends them and reaches the bank.
 */
#pragma once

// The bank transfers' view of the instrument object.

#include "TransferMachine.h"

class TProphetVS;

class TLinkTransferInstrument : public TTransferInstrument {
public:
    explicit TLinkTransferInstrument(TProphetVS& instrument) : FInstrument(instrument) {}

    bool RequestProgram(uint8_t program) override;
    bool SendProgram(uint8_t program, const TVSProgram& source) override;
    bool Unreachable() const override;
    uint8_t ProgramNumber() const override;
    const TVSProgram& EditBuffer() const override;
    TVSProgramBank& Bank() override;

private:
    // Not owned: the instrument object has to outlive this adapter.
    TProphetVS& FInstrument;
};
