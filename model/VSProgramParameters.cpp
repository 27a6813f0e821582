#include "VSProgram.h"

#include <array>

namespace {

// How a parameter's 14-bit value maps onto its field. c is the value's top 8 bits.
//   Step:  stores c * N / 256 - SetOffset,  returns (x + GetOffset) * Factor
//   Mid:   stores c * N / 256 - SetOffset,  returns (256 (x + SetOffset) + Factor) / N * 64
//   Bit:   stores c / 128,                  returns 0x3FC0 when x is not 0
enum class Scale : uint8_t { None, Step, Mid, Bit, Name };

struct Mapping {
    Scale Kind = Scale::None;
    int32_t N = 0;
    int32_t SetOffset = 0;
    int32_t GetOffset = 0;
    int32_t Factor = 0;
};

constexpr Mapping Step(int32_t n, int32_t factor, int32_t setOffset = 0, int32_t getOffset = 0) {
    return {Scale::Step, n, setOffset, getOffset, factor};
}
constexpr Mapping Mid(int32_t n, int32_t offset = 0, int32_t bias = 128) {
    return {Scale::Mid, n, offset, 0, bias};
}

constexpr int ValueParameters = 102;
constexpr uint16_t FirstSwitchParameter = 128;
constexpr uint16_t OnValue = 0x3FC0;

constexpr std::array<Mapping, ValueParameters> MakeMappings() {
    std::array<Mapping, ValueParameters> m{};
    auto fill = [&m](int first, int last, Mapping mapping) {
        for (int p = first; p <= last; ++p)
            m[p] = mapping;
    };
    fill(0, 3, Step(128, 128));           // waves
    fill(4, 7, Mid(25));                  // coarse
    fill(8, 14, Mid(100));                // fine, cutoff, resonance, envelope amount
    fill(15, 16, Mid(5));                 // LFO shapes
    fill(17, 27, Mid(100));               // LFO rates, amplifier envelope rates and levels
    fill(28, 28, Mid(7));                 // loop
    fill(29, 29, Mid(8));                 // repeat
    fill(30, 39, Mid(100));               // filter envelope rates and levels
    fill(40, 40, Mid(7));                 // loop
    fill(41, 41, Mid(8));                 // repeat
    fill(42, 46, Mid(100));               // mix envelope rates
    fill(47, 56, Step(128, 128, 64, 64)); // mix points
    fill(57, 57, Mid(7));                 // loop
    fill(58, 58, Mid(8));                 // repeat
    fill(59, 59, Step(4, 4096));          // keyboard mode
    fill(60, 60, Step(128, 128));         // split point
    fill(61, 61, Mid(100));               // link program
    fill(62, 62, Step(32, 512));          // double detune
    fill(63, 63, Step(128, 128));         // double delay
    fill(64, 64, Step(8, 2048));          // unison detune
    fill(65, 65, Mid(100));               // glide
    fill(66, 66, Mid(4));                 // chorus sides
    fill(67, 69, Mid(100));               // chorus rate, depth, program volume
    fill(70, 77, Step(127, 128, 63, 64)); // pans
    fill(78, 85, Mapping{Scale::Name});
    fill(86, 86, Mid(100));            // arpeggiator rate
    fill(87, 87, Mid(3));              // mode
    fill(88, 88, Mid(6));              // scan
    fill(89, 91, Mid(4));              // octaves, repeats, split
    fill(92, 95, Mapping{Scale::Bit}); // voicing, velocity, layer, rests
    fill(96, 97, Mid(100));            // LFO amounts
    fill(98, 101, Mid(199, 99, 198));  // signed amounts
    return m;
}

constexpr std::array<Mapping, ValueParameters> Mappings = MakeMappings();

// The field of a value parameter (not a name character); null for any other number.
template <class Program>
auto ValueField(Program& p, int parameter) -> decltype(&p.Filter.Cutoff) {
    auto at = [parameter](auto& fields, int first) { return &fields[parameter - first]; };
    auto& o = p.OscillatorGroup;
    auto& ae = p.AmplifierEnvelope;
    auto& fe = p.FilterEnvelope;
    auto& me = p.MixEnvelope;
    auto& vc = p.VoiceControl;
    auto& a = p.Arpeggiator;
    if (parameter < 0)
        return nullptr;
    if (parameter <= 3)
        return at(o.Wave, 0);
    if (parameter <= 7)
        return at(o.Coarse, 4);
    if (parameter <= 11)
        return at(o.Fine, 8);
    switch (parameter) {
    case 12:
        return &p.Filter.Cutoff;
    case 13:
        return &p.Filter.Resonance;
    case 14:
        return &p.Filter.EnvAmount;
    case 15:
    case 16:
        return at(p.LFOGroup.Shape, 15);
    case 17:
    case 18:
        return at(p.LFOGroup.Rate, 17);
    case 28:
        return &ae.Loop;
    case 29:
        return &ae.Repeat;
    case 40:
        return &fe.Loop;
    case 41:
        return &fe.Repeat;
    case 57:
        return &me.Loop;
    case 58:
        return &me.Repeat;
    case 59:
        return &vc.KeyboardMode;
    case 60:
        return &vc.SplitPoint;
    case 61:
        return &vc.LinkProgram;
    case 62:
        return &vc.DoubleDetune;
    case 63:
        return &vc.DoubleDelay;
    case 64:
        return &vc.UnisonDetune;
    case 65:
        return &vc.Glide;
    case 66:
        return &vc.ChorusSides;
    case 67:
        return &vc.ChorusRate;
    case 68:
        return &vc.ChorusDepth;
    case 69:
        return &vc.ProgramVolume;
    case 86:
        return &a.Rate;
    case 87:
        return &a.Mode;
    case 88:
        return &a.Scan;
    case 89:
        return &a.Octaves;
    case 90:
        return &a.Repeats;
    case 91:
        return &a.Split;
    case 92:
        return &a.Voicing;
    case 93:
        return &a.Velocity;
    case 94:
        return &a.Layer;
    case 95:
        return &a.Rests;
    default:
        break;
    }
    if (parameter >= 19 && parameter <= 23)
        return at(ae.Rate, 19);
    if (parameter >= 24 && parameter <= 27)
        return at(ae.Level, 24);
    if (parameter >= 30 && parameter <= 34)
        return at(fe.Rate, 30);
    if (parameter >= 35 && parameter <= 39)
        return at(fe.Level, 35);
    if (parameter >= 42 && parameter <= 46)
        return at(me.Rate, 42);
    if (parameter >= 47 && parameter <= 51)
        return at(me.X, 47);
    if (parameter >= 52 && parameter <= 56)
        return at(me.Y, 52);
    if (parameter >= 70 && parameter <= 77)
        return at(vc.Pan, 70);
    if (parameter >= 96 && parameter <= 101)
        return at(p.Modulation.Amount, 96);
    return nullptr;
}

// Element of TVSModulation::Switch for a routing-switch parameter, or -1.
int SwitchIndex(uint16_t parameter) {
    if (parameter < FirstSwitchParameter)
        return -1;
    const unsigned source = (parameter - FirstSwitchParameter) / 16;
    const unsigned position = (parameter - FirstSwitchParameter) % 16;
    if (source >= VSSwitchSources.size() ||
        position >= static_cast<unsigned>(VSSwitchSources[source].Count))
        return -1;
    return VSSwitchSources[source].FirstIndex + static_cast<int>(position);
}

// 32-bit two's complement arithmetic as the instrument's tools compute it, without overflow.
int32_t Wrap(int64_t value) {
    return static_cast<int32_t>(value);
}

} // namespace

void TVSProgram::SetParameter(uint16_t parameter, uint16_t value) {
    const int32_t c = value >> 6;
    if (const int index = SwitchIndex(parameter); index >= 0) {
        Modulation.Switch[index] = c >= 128;
        return;
    }
    if (parameter >= ValueParameters)
        return;
    const Mapping& m = Mappings[parameter];
    switch (m.Kind) {
    case Scale::Name:
        SetNameChar(CodeToChar(static_cast<uint8_t>(c / 8)), parameter - 78);
        return;
    case Scale::Bit:
        *ValueField(*this, parameter) = c / 128;
        return;
    case Scale::Step:
    case Scale::Mid:
        *ValueField(*this, parameter) = c * m.N / 256 - m.SetOffset;
        return;
    case Scale::None:
        return;
    }
}

uint16_t TVSProgram::GetParameter(uint16_t parameter) const {
    if (const int index = SwitchIndex(parameter); index >= 0)
        return Modulation.Switch[index] ? OnValue : 0;
    if (parameter >= ValueParameters)
        return 0;
    const Mapping& m = Mappings[parameter];
    if (m.Kind == Scale::Name)
        return static_cast<uint16_t>(CharToCode(GetNameChar(parameter - 78)) * 512);
    const int32_t x = *ValueField(*this, parameter);
    int32_t result = 0;
    switch (m.Kind) {
    case Scale::Bit:
        result = x != 0 ? OnValue : 0;
        break;
    case Scale::Step:
        result = Wrap(int64_t{Wrap(int64_t{x} + m.GetOffset)} * m.Factor);
        break;
    case Scale::Mid:
        result = Wrap(
            int64_t{Wrap(int64_t{256} * Wrap(int64_t{x} + m.SetOffset) + m.Factor) / m.N} * 64);
        break;
    case Scale::Name:
    case Scale::None:
        break;
    }
    return static_cast<uint16_t>(result);
}
