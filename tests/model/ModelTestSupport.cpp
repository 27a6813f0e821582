/*
 * Converts between programs and dump buffers, compares dumps bit by bit and generates random
 * programs for the model tests; it also locates and reads files of real dumps.
 */
#include "ModelTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

Dump PackOf(const TVSProgram& program) {
    Dump dump;
    dump.fill(0xAA); // Pack must clear what the buffer held
    program.Pack(dump.data());
    return dump;
}

TVSProgram UnpackOf(const Dump& dump) {
    TVSProgram program;
    program.Unpack(dump.data());
    return program;
}

std::set<int> DiffBits(const Dump& a, const Dump& b) {
    std::set<int> bits;
    // Only the low four bits of each byte count, highest first: bit 5 is in byte 1 at shift 2.
    for (int bit = 0; bit < TVSProgram::DumpSize * 4; ++bit) {
        const int shift = 3 - bit % 4;
        if (((a[bit / 4] >> shift) & 1) != ((b[bit / 4] >> shift) & 1))
            bits.insert(bit);
    }
    return bits;
}

TVSProgram RandomProgram(std::mt19937& rng) {
    std::uniform_int_distribution<int> value(0, 16383);
    TVSProgram program;
    // Numbers 78 to 85 are the name's characters, which are drawn separately below so that the
    // name can also be shorter than eight.
    for (int p = 0; p < 227; ++p)
        if (p < 78 || p > 85)
            program.SetParameter(static_cast<uint16_t>(p), static_cast<uint16_t>(value(rng)));
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345 ";
    std::uniform_int_distribution<int> length(0, 8);
    std::uniform_int_distribution<int> letter(0, 31);
    std::string name(static_cast<std::size_t>(length(rng)), ' ');
    for (char& c : name)
        c = alphabet[static_cast<std::size_t>(letter(rng))];
    program.Name = name;
    return program;
}

std::optional<std::string> RealDataFolder() {
    const char* overridden = std::getenv("TAMRIX_REAL_DATA");
    const std::string folder = overridden ? overridden : TAMRIX_REAL_DATA;
    if (!std::filesystem::is_directory(folder))
        return std::nullopt;
    return folder;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    // A file that cannot be opened gives an empty vector rather than an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
