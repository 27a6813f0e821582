#include "VSProgram.h"

#include <cstring>

namespace {

// Walks the fields of a program in dump order: the value fields in parameter-number order with
// the name at the place of parameters 78-85, then the routing switches source by source, each
// source from its highest parameter number down. Pack and Unpack share this one layout.
template <class Program, class Visitor>
void WalkDump(Program& p, Visitor& v) {
    auto each = [&v](auto& fields, int width, bool isSigned) {
        for (auto& field : fields)
            v.Value(field, width, isSigned);
    };
    each(p.OscillatorGroup.Wave, 7, false);
    each(p.OscillatorGroup.Coarse, 5, false);
    each(p.OscillatorGroup.Fine, 7, false);
    v.Value(p.Filter.Cutoff, 7, false);
    v.Value(p.Filter.Resonance, 7, false);
    v.Value(p.Filter.EnvAmount, 7, false);
    each(p.LFOGroup.Shape, 3, false);
    each(p.LFOGroup.Rate, 7, false);
    each(p.AmplifierEnvelope.Rate, 7, false);
    each(p.AmplifierEnvelope.Level, 7, false);
    v.Value(p.AmplifierEnvelope.Loop, 3, false);
    v.Value(p.AmplifierEnvelope.Repeat, 3, false);
    each(p.FilterEnvelope.Rate, 7, false);
    each(p.FilterEnvelope.Level, 7, false);
    v.Value(p.FilterEnvelope.Loop, 3, false);
    v.Value(p.FilterEnvelope.Repeat, 3, false);
    each(p.MixEnvelope.Rate, 7, false);
    each(p.MixEnvelope.X, 7, true);
    each(p.MixEnvelope.Y, 7, true);
    v.Value(p.MixEnvelope.Loop, 3, false);
    v.Value(p.MixEnvelope.Repeat, 3, false);
    auto& vc = p.VoiceControl;
    v.Value(vc.KeyboardMode, 2, false);
    v.Value(vc.SplitPoint, 7, false);
    v.Value(vc.LinkProgram, 7, false);
    v.Value(vc.DoubleDetune, 5, false);
    v.Value(vc.DoubleDelay, 7, false);
    v.Value(vc.UnisonDetune, 3, false);
    v.Value(vc.Glide, 7, false);
    v.Value(vc.ChorusSides, 2, false);
    v.Value(vc.ChorusRate, 7, false);
    v.Value(vc.ChorusDepth, 7, false);
    v.Value(vc.ProgramVolume, 7, false);
    each(vc.Pan, 7, true);
    v.Name();
    auto& a = p.Arpeggiator;
    v.Value(a.Rate, 7, false);
    v.Value(a.Mode, 2, false);
    v.Value(a.Scan, 3, false);
    v.Value(a.Octaves, 2, false);
    v.Value(a.Repeats, 2, false);
    v.Value(a.Split, 2, false);
    v.Value(a.Voicing, 1, false);
    v.Value(a.Velocity, 1, false);
    v.Value(a.Layer, 1, false);
    v.Value(a.Rests, 1, false);
    v.Value(p.Modulation.Amount[0], 7, false);
    v.Value(p.Modulation.Amount[1], 7, false);
    for (int i = 2; i < 6; ++i)
        v.Value(p.Modulation.Amount[i], 8, true);
    for (const auto& source : VSSwitchSources)
        for (int k = source.FirstIndex + source.Count - 1; k >= source.FirstIndex; --k)
            v.Switch(p.Modulation.Switch[k]);
}

struct PackVisitor {
    const TVSProgram& p;
    void Value(const int32_t& field, int width, bool) {
        p.WriteBits(static_cast<uint8_t>(field), width);
    }
    void Switch(const bool& on) { p.WriteBits(on ? 1 : 0, 1); }
    void Name() {
        // A shorter name is filled with spaces, a longer one cut to 8 characters.
        for (int k = 0; k < 8; ++k)
            p.WriteBits(TVSProgram::CharToCode(p.GetNameChar(k)), 5);
    }
};

struct UnpackVisitor {
    TVSProgram& p;
    void Value(int32_t& field, int width, bool isSigned) {
        const uint16_t bits = p.ReadBits(width);
        field = isSigned ? TVSProgram::SignExtend(bits, width) : bits;
    }
    void Switch(bool& on) { on = p.ReadBits(1) != 0; }
    void Name() {
        char s[8];
        std::size_t length = 0;
        for (int k = 0; k < 8; ++k) {
            s[k] = TVSProgram::CodeToChar(static_cast<uint8_t>(p.ReadBits(5)));
            if (s[k] != ' ')
                length = static_cast<std::size_t>(k) + 1; // trailing spaces are dropped
        }
        p.Name.assign(s, length);
    }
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
