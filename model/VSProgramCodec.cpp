#include "VSParameterTable.h"
#include "VSProgram.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>

// A field of up to 8 bits spans at most three nibbles, so both directions work on the 12-bit
// window of the three nibbles from the field's first one. Bit b of the stream is bit 3 - b mod 4
// of byte b / 4.

namespace {

uint16_t ReadWindow(const uint8_t* data, int bit, int n, int nibbles) {
    const int first = bit >> 2;
    unsigned window = 0;
    for (int k = 0; k < 3; ++k)
        window = window << 4 | (k < nibbles ? data[first + k] & 0x0Fu : 0u);
    return static_cast<uint16_t>((window >> (12 - (bit & 3) - n)) & ((1u << n) - 1));
}

void WriteWindow(uint8_t* data, int bit, uint8_t value, int n, int nibbles) {
    const int first = bit >> 2;
    const unsigned window = (value & ((1u << n) - 1)) << (12 - (bit & 3) - n);
    for (int k = 0; k < nibbles; ++k)
        data[first + k] |= static_cast<uint8_t>((window >> (8 - 4 * k)) & 0x0F);
}

// Near the end of the dump the window is cut to the bytes that exist.
int WindowNibbles(int firstByte) {
    return firstByte + 3 <= TVSProgram::DumpSize ? 3 : TVSProgram::DumpSize - firstByte;
}

// The dump layout, worked out once from the parameter table: each field's first bit, width and
// place in the program, so that Pack and Unpack go down a list instead of looking up every
// field by its parameter number. The value parameters 0-101 come in number order (the name's
// characters at 78-85), then the routing switches source by source, each source from its highest
// parameter number down. Every field ends by byte 161, so its window of three nibbles lies
// within the dump.
struct TDumpField {
    std::ptrdiff_t Offset = 0; // of the int32_t field within the program
    int16_t Bit = 0;
    uint8_t Width = 0;
    bool Signed = false;
};

struct TDumpLayout {
    std::array<TDumpField, VSValueParameters - VSNameLength> Values{};
    std::array<int16_t, VSNameLength> NameBits{};
    std::array<uint8_t, TVSModulation::SwitchCount>
        Switches{}; // in dump order, from FirstSwitchBit
    int FirstSwitchBit = 0;
};

TDumpLayout MakeLayout() {
    TDumpLayout layout;
    const TVSProgram program;
    const auto* base = reinterpret_cast<const char*>(&program);
    int bit = 0;
    std::size_t value = 0;
    for (int parameter = 0; parameter < VSValueParameters; ++parameter) {
        const TVSParameterFormat& format = VSParameterFormat(parameter);
        if (format.Scale == TVSScale::Name)
            layout.NameBits[static_cast<std::size_t>(parameter - VSFirstNameParameter)] =
                static_cast<int16_t>(bit);
        else
            layout.Values[value++] = {reinterpret_cast<const char*>(program.Field(parameter)) -
                                          base,
                                      static_cast<int16_t>(bit), format.Bits, format.Signed};
        bit += format.Bits;
    }
    assert(value == layout.Values.size());
    layout.FirstSwitchBit = bit;
    std::size_t next = 0;
    for (const auto& source : VSSwitchSources)
        for (int k = source.FirstIndex + source.Count - 1; k >= source.FirstIndex; --k)
            layout.Switches[next++] = static_cast<uint8_t>(k);
    assert(bit + int(next) == TVSProgram::DumpBits);
    return layout;
}

const TDumpLayout& Layout() {
    static const TDumpLayout layout = MakeLayout();
    return layout;
}

int32_t& FieldAt(TVSProgram& program, std::ptrdiff_t offset) {
    return *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(&program) + offset);
}

const int32_t& FieldAt(const TVSProgram& program, std::ptrdiff_t offset) {
    return *reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(&program) + offset);
}

} // namespace

uint16_t TVSProgram::ReadBits(int n) const {
    const uint16_t bits = ReadWindow(DumpData, BitPosition, n, WindowNibbles(BitPosition >> 2));
    BitPosition += n;
    return bits;
}

int32_t TVSProgram::SignExtend(uint16_t value, int n) {
    return (value & (1u << (n - 1))) ? int32_t(value) - (int32_t(1) << n) : int32_t(value);
}

void TVSProgram::WriteBits(uint8_t value, int n) const {
    WriteWindow(DumpData, BitPosition, value, n, WindowNibbles(BitPosition >> 2));
    BitPosition += n;
}

void TVSProgram::Unpack(const uint8_t* dump) {
    const TDumpLayout& layout = Layout();
    // The dump is only read through DumpData here.
    DumpData = const_cast<uint8_t*>(dump);
    for (const TDumpField& f : layout.Values) {
        const uint16_t bits = ReadWindow(dump, f.Bit, f.Width, 3);
        FieldAt(*this, f.Offset) = f.Signed ? SignExtend(bits, f.Width) : bits;
    }
    std::array<char, VSNameLength> name{};
    std::size_t length = 0;
    for (std::size_t k = 0; k < name.size(); ++k) {
        name[k] = CodeToChar(static_cast<uint8_t>(ReadWindow(dump, layout.NameBits[k], 5, 3)));
        if (name[k] != ' ')
            length = k + 1; // trailing spaces are dropped
    }
    Name.assign(name.data(), length);
    int bit = layout.FirstSwitchBit;
    for (const uint8_t k : layout.Switches)
        Modulation.Switch[k] = ReadWindow(dump, bit++, 1, 3) != 0;
    BitPosition = bit;
}

void TVSProgram::Pack(uint8_t* dump) const {
    const TDumpLayout& layout = Layout();
    DumpData = dump;
    std::memset(dump, 0, DumpSize);
    for (const TDumpField& f : layout.Values)
        WriteWindow(dump, f.Bit, static_cast<uint8_t>(FieldAt(*this, f.Offset)), f.Width, 3);
    // A shorter name is filled with spaces, a longer one cut to 8 characters.
    for (std::size_t k = 0; k < layout.NameBits.size(); ++k)
        WriteWindow(dump, layout.NameBits[k], CharToCode(GetNameChar(int32_t(k))), 5, 3);
    int bit = layout.FirstSwitchBit;
    for (const uint8_t k : layout.Switches)
        WriteWindow(dump, bit++, Modulation.Switch[k] ? 1 : 0, 1, 3);
    BitPosition = bit;
}
