#pragma once

// A named bank of 100 programs and its 16400-byte image: 100 program dumps back to back,
// program 0 first, with no header, count, checksum or name.

#include "VSProgram.h"

#include <array>
#include <string>

class TVSProgramBank {
public:
    static constexpr int ProgramCount = 100;
    static constexpr int ImageSize = ProgramCount * TVSProgram::DumpSize;

    std::string Name = "new bank";
    std::array<TVSProgram, ProgramCount> Programs;

    void Unpack(const uint8_t* image);
    void Pack(uint8_t* image) const;
};
