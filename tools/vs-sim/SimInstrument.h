#pragma once

// The simulated Prophet VS, without any transport: complete messages in, the messages it answers
// with out, and its state (100 programs, the edit buffer, the selected program, its channel).
// What it understands: program dump requests, single-program dumps, program changes and NRPN
// parameter changes on its channel. Everything else (the greeting F0 01 7E F7 among it) is
// taken without an answer.
//
// It frames and checks the instrument's messages with code of its own, not with the program's
// model/VSSysex.h: as the program's independent peer it would otherwise share any fault of that
// framing and hide it. Only the program dump's codec is shared.

#include "SimMidiParser.h"

#include "model/VSProgramBank.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TSimInstrument {
public:
    static constexpr std::size_t SingleDumpSize = 4 + TVSProgram::DumpSize + 1;    // 169
    static constexpr std::size_t BankDumpSize = 4 + TVSProgramBank::ImageSize + 1; // 16405

    TVSProgramBank Bank;
    TVSProgram EditBuffer;
    uint8_t ProgramNumber = 0;
    uint8_t Channel = 0;   // 0-15: the channel it sends on and listens to
    bool Answering = true; // answers dump requests

    // The answers to one complete incoming message (none for most messages).
    std::vector<TSimMessage> Receive(const TSimMessage& message);

    // Fills the bank from a file's bytes: a 16400-byte bank image or a 16405-byte bank dump
    // (F0 01 0A 64 ... F7). Returns an error text, or nothing on success; on error the bank is
    // unchanged.
    std::optional<std::string> LoadBank(const std::vector<uint8_t>& bytes);

    // Selects a program 0-99 as the front panel does: the edit buffer becomes a copy of it.
    // Higher numbers select nothing.
    void SelectProgram(uint8_t program);

    // Messages as the instrument sends them.
    TSimMessage ProgramChange(uint8_t program) const;
    std::vector<TSimMessage> ParameterChange(uint16_t parameter, uint16_t value) const;
    static TSimMessage SingleDump(uint8_t program, const TVSProgram& source);
    TSimMessage BankDump() const;

private:
    uint16_t FParameter = 0; // NRPN number from controllers 99 (high 7 bits) and 98 (low 7 bits)
    uint16_t FValue = 0;     // NRPN value from controllers 6 (high 7 bits) and 38 (low 7 bits)

    void Controller(uint8_t number, uint8_t value);
};
