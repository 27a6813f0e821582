/*
 * Reduces fuzz input to dump data and packs programs into comparable bytes.
 */
#include "FuzzInput.h"

std::span<const uint8_t> DumpBody(const uint8_t* data, std::size_t size) {
    // The size test comes first to keep the indexing in range; 169 bytes give 164.
    if (size >= 5 && data[0] == 0xF0 && data[1] == 0x01 && data[2] == 0x0A &&
        data[size - 1] == 0xF7)
        return {data + 4, size - 5};
    return {data, size};
}

std::vector<uint8_t> Packed(const TVSProgram& program) {
    std::vector<uint8_t> dump(TVSProgram::DumpSize);
    program.Pack(dump.data());
    return dump;
}
