/*
 * Translates parameter numbers into fields and 14-bit NRPN values into field values and back.
 * ValueField and SwitchIndex find the place, and the format table supplies the scaling.
 * SetParameter and GetParameter try the routing switches first, then the value parameters, with
 * name characters handled apart because they have no integer field. Numbers that belong to neither
 * are ignored when set and read as 0.
 */
#include "VSParameterTable.h"
#include "VSProgram.h"

namespace {

// The top 8 bits are all ones (c = 255), so SetParameter reads it back as on.
constexpr uint16_t OnValue = 0x3FC0;

// The field of a value parameter (not a name character); null for any other number.
template <class Program>
auto ValueField(Program& p, int parameter) -> decltype(&p.Filter.Cutoff) {
    // Turns a number into an element of an array that starts at parameter first: 10 with first 8
    // gives Fine[2]. It checks no bounds, so the range must be tested before each call.
    auto at = [parameter](auto& fields, int first) { return &fields[parameter - first]; };
    auto& o = p.OscillatorGroup;
    auto& ae = p.AmplifierEnvelope;
    auto& fe = p.FilterEnvelope;
    auto& me = p.MixEnvelope;
    auto& vc = p.VoiceControl;
    auto& a = p.Arpeggiator;
    // Must come first, because the next tests check only the upper limit and would let a negative
    // number index before the array.
    if (parameter < 0)
        return nullptr;
    if (parameter <= 3)
        return at(o.Wave, 0);
    if (parameter <= 7)
        return at(o.Coarse, 4);
    if (parameter <= 11)
        return at(o.Fine, 8);
    // Single fields and the two LFO pairs are picked here; the longer arrays are left to the range
    // tests after the switch.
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
    // Reached by the name characters 78-85 and by numbers above 101.
    return nullptr;
}

// 32-bit two's complement arithmetic as the instrument's tools compute it, without overflow.
int32_t Wrap(int64_t value) {
    // The conversion keeps the low 32 bits. Callers compute in 64 bits first, so extreme field
    // values wrap instead of causing signed overflow.
    return static_cast<int32_t>(value);
}

} // namespace

int TVSProgram::SwitchIndex(int parameter) {
    if (parameter < VSFirstSwitchParameter)
        return -1;
    // Each source owns a block of 16 numbers but may use fewer. 163 is 35 past the start: source
    // 2, position 3, element 20 + 3 = 23. 138 is source 0, position 10, beyond its 10 switches,
    // and gives -1.
    const unsigned source = unsigned(parameter - VSFirstSwitchParameter) / 16;
    const unsigned position = unsigned(parameter - VSFirstSwitchParameter) % 16;
    // The source is tested first because it indexes the table in the second test.
    if (source >= VSSwitchSources.size() ||
        position >= static_cast<unsigned>(VSSwitchSources[source].Count))
        return -1;
    return VSSwitchSources[source].FirstIndex + static_cast<int>(position);
}

int32_t* TVSProgram::Field(int parameter) {
    // ValueField is a template so that this and the const overload share one mapping; there the
    // result points to a const field.
    return ValueField(*this, parameter);
}

const int32_t* TVSProgram::Field(int parameter) const {
    return ValueField(*this, parameter);
}

bool* TVSProgram::SwitchField(int parameter) {
    const int index = SwitchIndex(parameter);
    return index < 0 ? nullptr : &Modulation.Switch[static_cast<std::size_t>(index)];
}

void TVSProgram::SetParameter(uint16_t parameter, uint16_t value) {
    // The low 6 bits are dropped. A 14-bit value gives c from 0 to 255, which the scalings below
    // rely on to stay in range.
    const int32_t c = value >> 6;
    if (const int index = SwitchIndex(parameter); index >= 0) {
        Modulation.Switch[index] = c >= 128;
        return;
    }
    // Must precede the table lookup, which does not check its index.
    if (parameter >= VSValueParameters)
        return;
    const TVSParameterFormat& m = VSParameterFormat(parameter);
    switch (m.Scale) {
    case TVSScale::Name:
        SetNameChar(CodeToChar(static_cast<uint8_t>(c / 8)), parameter - VSFirstNameParameter);
        return;
    case TVSScale::Bit:
        *Field(parameter) = c / 128;
        return;
    // c = 255 reaches the top value: a pan gets 255 * 127 / 256 - 63 = 63, and c = 0 gives -63.
    case TVSScale::Step:
    case TVSScale::Mid:
        *Field(parameter) = c * m.N / 256 - m.SetOffset;
        return;
    }
}

uint16_t TVSProgram::GetParameter(uint16_t parameter) const {
    if (const int index = SwitchIndex(parameter); index >= 0)
        return Modulation.Switch[index] ? OnValue : 0;
    if (parameter >= VSValueParameters)
        return 0;
    const TVSParameterFormat& m = VSParameterFormat(parameter);
    // The factor 512 undoes the shift by 6 and the division by 8 in SetParameter: 'C' is code 2,
    // sent as 1024, and 1024 gives c = 16 and code 2 again.
    if (m.Scale == TVSScale::Name)
        return static_cast<uint16_t>(CharToCode(GetNameChar(parameter - VSFirstNameParameter)) *
                                     512);
    const int32_t x = *Field(parameter);
    int32_t result = 0;
    switch (m.Scale) {
    case TVSScale::Bit:
        result = x != 0 ? OnValue : 0;
        break;
    // Wave 33 gives 33 * 128 = 4224, which SetParameter turns into c = 66 and back into 33.
    case TVSScale::Step:
        result = Wrap(int64_t{Wrap(int64_t{x} + m.GetOffset)} * m.Factor);
        break;
    // Factor is added before the division so that the round trip survives truncation. Cutoff 33
    // gives (8448 + 128) / 100 = 85, sent as 5440, and 85 * 100 / 256 is 33 again; without the 128
    // it would be 84, which reads back as 32.
    case TVSScale::Mid:
        result = Wrap(
            int64_t{Wrap(int64_t{256} * Wrap(int64_t{x} + m.SetOffset) + m.Factor) / m.N} * 64);
        break;
    // Answered before the switch; listed so that the switch names each scale.
    case TVSScale::Name:
        break;
    }
    // Fields are not clamped, so an out-of-range field can give a result beyond 14 bits; the cast
    // keeps its low 16 bits.
    return static_cast<uint16_t>(result);
}
