#pragma once

// Bytes of the instrument's messages, for tests: programs packed, single and whole-bank dumps,
// hex lines as the tests compare them, and the real instrument dumps when they are there.

#include "model/VSProgram.h"
#include "model/VSProgramBank.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

using TBytes = std::vector<uint8_t>;

// "%0.2X " bytes joined by spaces: "F0 01 7E F7".
QString Hex(const TBytes& bytes);
TBytes Packed(const TVSProgram& program);
// F0 01 0A program, the packed program, F7.
TBytes SingleDump(uint8_t program, const TVSProgram& source);
// F0 01 0A 64, the bank image, F7.
TBytes BankDump(const TVSProgramBank& bank);
// A file of the real instrument dumps (TAMRIX_REAL_DATA), or nothing when it is not there.
std::optional<TBytes> RealDump(const QString& name);
