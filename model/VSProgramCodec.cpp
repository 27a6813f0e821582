#include "VSParameterTable.h"
#include "VSProgram.h"

#include <array>
#include <cstring>

namespace {

// Walks the fields of a program in dump order: the value parameters 0-101 in number order (the
// name's characters at 78-85), then the routing switches source by source, each source from its
// highest parameter number down. Pack and Unpack share this one layout.
template <class Program, class Visitor>
void WalkDump(Program& p, Visitor& v) {
    for (int parameter = 0; parameter < VSValueParameters; ++parameter) {
        const TVSParameterFormat& format = VSParameterFormat(parameter);
        if (format.Scale == TVSScale::Name)
            v.NameChar(parameter - VSFirstNameParameter, format.Bits);
        else
            v.Value(*p.Field(parameter), format.Bits, format.Signed);
    }
    for (const auto& source : VSSwitchSources)
        for (int k = source.FirstIndex + source.Count - 1; k >= source.FirstIndex; --k)
            v.Switch(p.Modulation.Switch[k]);
    v.End();
}

struct PackVisitor {
    const TVSProgram& p;
    void Value(const int32_t& field, int width, bool) {
        p.WriteBits(static_cast<uint8_t>(field), width);
    }
    void Switch(const bool& on) { p.WriteBits(on ? 1 : 0, 1); }
    // A shorter name is filled with spaces, a longer one cut to 8 characters.
    void NameChar(int index, int width) {
        p.WriteBits(TVSProgram::CharToCode(p.GetNameChar(index)), width);
    }
    void End() {}
};

struct UnpackVisitor {
    TVSProgram& p;
    void Value(int32_t& field, int width, bool isSigned) {
        const uint16_t bits = p.ReadBits(width);
        field = isSigned ? TVSProgram::SignExtend(bits, width) : bits;
    }
    void Switch(bool& on) { on = p.ReadBits(1) != 0; }
    void NameChar(int index, int width) {
        name[index] = TVSProgram::CodeToChar(static_cast<uint8_t>(p.ReadBits(width)));
        if (name[index] != ' ')
            length = static_cast<std::size_t>(index) + 1; // trailing spaces are dropped
    }
    void End() { p.Name.assign(name.data(), length); }

    std::array<char, VSNameLength> name{};
    std::size_t length = 0;
};

} // namespace

// A field of up to 8 bits spans at most three nibbles, so both directions work on the 12-bit
// window of the three nibbles from the field's first one. Bit b of the stream is bit 3 - b mod 4
// of byte b / 4. Near the end of the dump the window is cut to the bytes that exist.

namespace {

int WindowNibbles(int firstByte) {
    return firstByte + 3 <= TVSProgram::DumpSize ? 3 : TVSProgram::DumpSize - firstByte;
}

} // namespace

uint16_t TVSProgram::ReadBits(int n) const {
    const int b = BitPosition;
    const int first = b >> 2;
    const int nibbles = WindowNibbles(first);
    unsigned window = 0;
    for (int k = 0; k < 3; ++k)
        window = window << 4 | (k < nibbles ? DumpData[first + k] & 0x0Fu : 0u);
    BitPosition = b + n;
    return static_cast<uint16_t>((window >> (12 - (b & 3) - n)) & ((1u << n) - 1));
}

int32_t TVSProgram::SignExtend(uint16_t value, int n) {
    return (value & (1u << (n - 1))) ? int32_t(value) - (int32_t(1) << n) : int32_t(value);
}

void TVSProgram::WriteBits(uint8_t value, int n) const {
    const int b = BitPosition;
    const int first = b >> 2;
    const int nibbles = WindowNibbles(first);
    const unsigned window = (value & ((1u << n) - 1)) << (12 - (b & 3) - n);
    for (int k = 0; k < nibbles; ++k)
        DumpData[first + k] |= static_cast<uint8_t>((window >> (8 - 4 * k)) & 0x0F);
    BitPosition = b + n;
}

void TVSProgram::Unpack(const uint8_t* dump) {
    // The dump is only read through DumpData here.
    DumpData = const_cast<uint8_t*>(dump);
    BitPosition = 0;
    UnpackVisitor visitor{*this};
    WalkDump(*this, visitor);
}

void TVSProgram::Pack(uint8_t* dump) const {
    DumpData = dump;
    BitPosition = 0;
    std::memset(dump, 0, DumpSize);
    PackVisitor visitor{*this};
    WalkDump(*this, visitor);
}
