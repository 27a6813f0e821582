/*
 * Checks how parameter numbers map onto the members of a program and how values are converted on
 * the way in and out. A table of numeric fields and a list of switch numbers drive many of the
 * tests: a table row gives direct access to a member, so GetParameter and SetParameter can be
 * checked separately as well as against each other. The cases go from worked values and round
 * trips to isolation between fields, name characters, numbers that name nothing and arithmetic
 * outside the range. Random programs come from fixed seeds, so a failure repeats.
 */
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using P = TVSProgram;

// Every field a parameter number names, with the range SetParameter produces.
struct Field {
    // Both ends are inclusive. The index handed to at is the number minus first, so parameter 18
    // in the row 17-18 reaches element 1.
    int first, last; // parameter numbers
    // Returns a reference into the program passed in, so the tests can write the member without
    // SetParameter, read it back or compare its address. It is valid only while that program
    // lives.
    std::function<int32_t&(P&, int)> at;
    // These are the limits of what SetParameter yields, not of what the member can hold, which is
    // a full int32_t.
    int32_t min, max;
};

// Rows run in ascending order and skip 78 to 85, the name's characters, which have no int32_t
// member; the switches are listed by SwitchParameters instead. Modulation.Amount takes two rows
// because its first two elements run from 0 to 99 and the other four from -99 to 99, so number 98
// reaches element 2. No number is in two rows, so a search through the table finds at most one.
const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = {
        {0, 3, [](P& p, int i) -> int32_t& { return p.OscillatorGroup.Wave[i]; }, 0, 127},
        {4, 7, [](P& p, int i) -> int32_t& { return p.OscillatorGroup.Coarse[i]; }, 0, 24},
        {8, 11, [](P& p, int i) -> int32_t& { return p.OscillatorGroup.Fine[i]; }, 0, 99},
        {12, 12, [](P& p, int) -> int32_t& { return p.Filter.Cutoff; }, 0, 99},
        {13, 13, [](P& p, int) -> int32_t& { return p.Filter.Resonance; }, 0, 99},
        {14, 14, [](P& p, int) -> int32_t& { return p.Filter.EnvAmount; }, 0, 99},
        {15, 16, [](P& p, int i) -> int32_t& { return p.LFOGroup.Shape[i]; }, 0, 4},
        {17, 18, [](P& p, int i) -> int32_t& { return p.LFOGroup.Rate[i]; }, 0, 99},
        {19, 23, [](P& p, int i) -> int32_t& { return p.AmplifierEnvelope.Rate[i]; }, 0, 99},
        {24, 27, [](P& p, int i) -> int32_t& { return p.AmplifierEnvelope.Level[i]; }, 0, 99},
        {28, 28, [](P& p, int) -> int32_t& { return p.AmplifierEnvelope.Loop; }, 0, 6},
        {29, 29, [](P& p, int) -> int32_t& { return p.AmplifierEnvelope.Repeat; }, 0, 7},
        {30, 34, [](P& p, int i) -> int32_t& { return p.FilterEnvelope.Rate[i]; }, 0, 99},
        {35, 39, [](P& p, int i) -> int32_t& { return p.FilterEnvelope.Level[i]; }, 0, 99},
        {40, 40, [](P& p, int) -> int32_t& { return p.FilterEnvelope.Loop; }, 0, 6},
        {41, 41, [](P& p, int) -> int32_t& { return p.FilterEnvelope.Repeat; }, 0, 7},
        {42, 46, [](P& p, int i) -> int32_t& { return p.MixEnvelope.Rate[i]; }, 0, 99},
        {47, 51, [](P& p, int i) -> int32_t& { return p.MixEnvelope.X[i]; }, -64, 63},
        {52, 56, [](P& p, int i) -> int32_t& { return p.MixEnvelope.Y[i]; }, -64, 63},
        {57, 57, [](P& p, int) -> int32_t& { return p.MixEnvelope.Loop; }, 0, 6},
        {58, 58, [](P& p, int) -> int32_t& { return p.MixEnvelope.Repeat; }, 0, 7},
        {59, 59, [](P& p, int) -> int32_t& { return p.VoiceControl.KeyboardMode; }, 0, 3},
        {60, 60, [](P& p, int) -> int32_t& { return p.VoiceControl.SplitPoint; }, 0, 127},
        {61, 61, [](P& p, int) -> int32_t& { return p.VoiceControl.LinkProgram; }, 0, 99},
        {62, 62, [](P& p, int) -> int32_t& { return p.VoiceControl.DoubleDetune; }, 0, 31},
        {63, 63, [](P& p, int) -> int32_t& { return p.VoiceControl.DoubleDelay; }, 0, 127},
        {64, 64, [](P& p, int) -> int32_t& { return p.VoiceControl.UnisonDetune; }, 0, 7},
        {65, 65, [](P& p, int) -> int32_t& { return p.VoiceControl.Glide; }, 0, 99},
        {66, 66, [](P& p, int) -> int32_t& { return p.VoiceControl.ChorusSides; }, 0, 3},
        {67, 67, [](P& p, int) -> int32_t& { return p.VoiceControl.ChorusRate; }, 0, 99},
        {68, 68, [](P& p, int) -> int32_t& { return p.VoiceControl.ChorusDepth; }, 0, 99},
        {69, 69, [](P& p, int) -> int32_t& { return p.VoiceControl.ProgramVolume; }, 0, 99},
        {70, 77, [](P& p, int i) -> int32_t& { return p.VoiceControl.Pan[i]; }, -63, 63},
        {86, 86, [](P& p, int) -> int32_t& { return p.Arpeggiator.Rate; }, 0, 99},
        {87, 87, [](P& p, int) -> int32_t& { return p.Arpeggiator.Mode; }, 0, 2},
        {88, 88, [](P& p, int) -> int32_t& { return p.Arpeggiator.Scan; }, 0, 5},
        {89, 89, [](P& p, int) -> int32_t& { return p.Arpeggiator.Octaves; }, 0, 3},
        {90, 90, [](P& p, int) -> int32_t& { return p.Arpeggiator.Repeats; }, 0, 3},
        {91, 91, [](P& p, int) -> int32_t& { return p.Arpeggiator.Split; }, 0, 3},
        {92, 92, [](P& p, int) -> int32_t& { return p.Arpeggiator.Voicing; }, 0, 1},
        {93, 93, [](P& p, int) -> int32_t& { return p.Arpeggiator.Velocity; }, 0, 1},
        {94, 94, [](P& p, int) -> int32_t& { return p.Arpeggiator.Layer; }, 0, 1},
        {95, 95, [](P& p, int) -> int32_t& { return p.Arpeggiator.Rests; }, 0, 1},
        {96, 97, [](P& p, int i) -> int32_t& { return p.Modulation.Amount[i]; }, 0, 99},
        {98, 101, [](P& p, int i) -> int32_t& { return p.Modulation.Amount[2 + i]; }, -99, 99},
    };
    return fields;
}

// The routing-switch parameter numbers, in the order of TVSModulation::Switch.
std::vector<int> SwitchParameters() {
    // The position in this list is the index into Switch, so both the order of the ranges and the
    // ascending order inside them matter. The first range fills positions 0 to 9, which puts 144
    // at 10, and 226 comes last at 48.
    std::vector<int> numbers;
    for (auto [first, last] : std::vector<std::pair<int, int>>{
             {128, 137}, {144, 153}, {160, 174}, {176, 180}, {192, 195}, {208, 209}, {224, 226}})
        for (int p = first; p <= last; ++p)
            numbers.push_back(p);
    return numbers;
}

uint16_t Get(const P& p, int parameter) {
    return p.GetParameter(static_cast<uint16_t>(parameter));
}

// Expected values are on a 14-bit scale made of 256 steps of 64. A field with n values, such as
// Cutoff with 100, reads as 64 * ((256 * x + n / 2) / n) in integer division: for 99 that is
// (25344 + 128) / 100 = 254, and 254 * 64 = 16256.
TEST(ParameterMap, WorkedValues) {
    struct Case {
        int parameter;
        std::vector<int32_t> values;
        std::vector<int> expected;
    };
    // Signed fields are shifted to start at zero first. Mix X 63 gives (63 + 64) * 128 = 16256,
    // and amount -1 gives (256 * 98 + 198) / 199 = 127, which times 64 is 8128. A one-bit field
    // reads as 0x3FC0, step 255, for any value but 0, hence the 5 in the last row.
    const std::vector<Case> cases = {
        {12, {99, 0}, {16256, 64}},
        {4, {24}, {16000}},
        {15, {0, 1, 2, 3, 4}, {1600, 4864, 8192, 11456, 14720}},
        {28, {0, 1, 2, 3, 4, 5, 6}, {1152, 3456, 5824, 8192, 10496, 12864, 15168}},
        {40, {0, 6}, {1152, 15168}},
        {57, {3}, {8192}},
        {29, {0, 1, 2, 3, 4, 5, 6, 7}, {1024, 3072, 5120, 7168, 9216, 11264, 13312, 15360}},
        {66, {0, 1, 2, 3}, {2048, 6144, 10240, 14336}},
        {89, {0, 1, 2, 3}, {2048, 6144, 10240, 14336}},
        {91, {3}, {14336}},
        {87, {0, 1, 2}, {2688, 8192, 13632}},
        {88, {0, 1, 2, 3, 4, 5}, {1344, 4096, 6784, 9536, 12288, 14976}},
        {98, {-99, -1, 0, 1, 99}, {0, 8128, 8192, 8256, 16320}},
        {47, {-64, 0, 63}, {0, 8192, 16256}},
        {56, {-64, 63}, {0, 16256}},
        {70, {-63, 0, 63}, {128, 8192, 16256}},
        {0, {0, 127}, {0, 16256}},
        {59, {1, 3}, {4096, 12288}},
        {62, {31}, {15872}},
        {64, {7}, {14336}},
        {92, {0, 1, 5}, {0, 0x3FC0, 0x3FC0}},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            P p;
            // The member is written directly, so a mistake in SetParameter cannot hide one in
            // GetParameter.
            for (const auto& f : Fields())
                if (c.parameter >= f.first && c.parameter <= f.last)
                    f.at(p, c.parameter - f.first) = c.values[i];
            EXPECT_EQ(Get(p, c.parameter), c.expected[i])
                << "parameter " << c.parameter << " value " << c.values[i];
        }
    }
}

// The step is value >> 6: 63 is still step 0, 8191 is step 127 and 8192 is step 128, the first at
// which a switch turns on. The ends of the scale, 0 and 16383, must land on the field's limits,
// such as -63 and 63 for Pan.
TEST(ParameterMap, SetParameterUsesTheTopEightBits) {
    struct Case {
        int parameter;
        int value;
        std::function<int32_t(const P&)> field;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {12, 0, [](const P& p) { return p.Filter.Cutoff; }, 0},
        {12, 63, [](const P& p) { return p.Filter.Cutoff; }, 0},
        {12, 16383, [](const P& p) { return p.Filter.Cutoff; }, 99},
        {47, 0, [](const P& p) { return p.MixEnvelope.X[0]; }, -64},
        {47, 16383, [](const P& p) { return p.MixEnvelope.X[0]; }, 63},
        {70, 0, [](const P& p) { return p.VoiceControl.Pan[0]; }, -63},
        {70, 16383, [](const P& p) { return p.VoiceControl.Pan[0]; }, 63},
        {98, 0, [](const P& p) { return p.Modulation.Amount[2]; }, -99},
        {98, 16383, [](const P& p) { return p.Modulation.Amount[2]; }, 99},
        {59, 16383, [](const P& p) { return p.VoiceControl.KeyboardMode; }, 3},
        {128, 8191, [](const P& p) { return int32_t{p.Modulation.Switch[0]}; }, 0},
        {128, 8192, [](const P& p) { return int32_t{p.Modulation.Switch[0]}; }, 1},
        {226, 16383, [](const P& p) { return int32_t{p.Modulation.Switch[48]}; }, 1},
        {95, 8191, [](const P& p) { return p.Arpeggiator.Rests; }, 0},
        {95, 8192, [](const P& p) { return p.Arpeggiator.Rests; }, 1},
    };
    for (const auto& c : cases) {
        P p;
        p.SetParameter(static_cast<uint16_t>(c.parameter), static_cast<uint16_t>(c.value));
        EXPECT_EQ(c.field(p), c.expected) << "parameter " << c.parameter << " value " << c.value;
    }
    // Reading back gives the value that belongs to the stored field, not the number that was set:
    // 16383 stores KeyboardMode 3, which reads as 3 * 4096 = 12288.
    P p;
    p.SetParameter(59, 16383);
    EXPECT_EQ(Get(p, 59), 12288);
    p.SetParameter(128, 8192);
    EXPECT_EQ(Get(p, 128), 0x3FC0);
}

// A raw value may change on its way through a field, but a field value must survive GetParameter
// followed by SetParameter. Cutoff 99 reads as 16256, which is step 254 and not the last one, and
// still has to come back as 99. The second program is a fresh one, so nothing but the value passes
// from p to q.
TEST(ParameterMap, RoundTripOfEveryValueInRange) {
    for (const auto& f : Fields()) {
        for (int parameter = f.first; parameter <= f.last; ++parameter) {
            for (int32_t x = f.min; x <= f.max; ++x) {
                P p;
                f.at(p, parameter - f.first) = x;
                const uint16_t value = Get(p, parameter);
                ASSERT_LE(value, 16383) << "parameter " << parameter << " x " << x;
                P q;
                q.SetParameter(static_cast<uint16_t>(parameter), value);
                ASSERT_EQ(f.at(q, parameter - f.first), x) << "parameter " << parameter;
            }
        }
    }
    for (int parameter : SwitchParameters()) {
        for (bool on : {false, true}) {
            P p;
            // Every switch starts in the opposite state, so a SetParameter that did nothing would
            // be noticed for on as well as for off.
            p.Modulation.Switch.fill(!on);
            p.SetParameter(static_cast<uint16_t>(parameter), on ? 0x3FC0 : 0);
            const uint16_t value = Get(p, parameter);
            EXPECT_EQ(value, on ? 0x3FC0 : 0) << "parameter " << parameter;
            p.SetParameter(static_cast<uint16_t>(parameter), value);
            EXPECT_EQ(Get(p, parameter), value) << "parameter " << parameter;
        }
    }
}

// Field and SwitchField hand out exactly the member that SetParameter writes, for every number
// that names one, and nothing for the name's numbers or any other.
TEST(ParameterMap, FieldsByNumber) {
    for (const auto& f : Fields()) {
        for (int parameter = f.first; parameter <= f.last; ++parameter) {
            P p;
            // Addresses are compared rather than values, since two different members can hold
            // equal numbers.
            EXPECT_EQ(p.Field(parameter), &f.at(p, parameter - f.first)) << parameter;
            EXPECT_EQ(std::as_const(p).Field(parameter), &f.at(p, parameter - f.first));
            EXPECT_EQ(p.SwitchField(parameter), nullptr) << parameter;
        }
    }
    const std::vector<int> switches = SwitchParameters();
    for (std::size_t k = 0; k < switches.size(); ++k) {
        P p;
        EXPECT_EQ(P::SwitchIndex(switches[k]), int(k));
        EXPECT_EQ(p.SwitchField(switches[k]), &p.Modulation.Switch[k]);
        EXPECT_EQ(p.Field(switches[k]), nullptr);
    }
    P p;
    // These are edges of the named ranges: 78 and 85 are the ends of the name, 102 and 127 enclose
    // the gap before the switches, 138 and 143 the gap after the first switch range, and 227
    // follows the last switch.
    for (int parameter : {-1, 78, 85, 102, 127, 138, 143, 227, 0x3FFF}) {
        EXPECT_EQ(p.Field(parameter), nullptr) << parameter;
        EXPECT_EQ(p.SwitchField(parameter), nullptr) << parameter;
        EXPECT_EQ(P::SwitchIndex(parameter), -1) << parameter;
    }
}

TEST(ParameterMap, SetParameterSpreadsEvenlyOverTheRange) {
    // Every c maps into the range and every field value is reached.
    for (const auto& f : Fields()) {
        std::set<int32_t> reached;
        // c runs through the 256 steps, with the six low bits set so that the last value is 16383.
        // As each result is checked against the limits, max - min + 1 distinct results prove that
        // no value was skipped: 199 of them for a signed amount. Only the first number of each row
        // is tried.
        for (int c = 0; c < 256; ++c) {
            P p;
            p.SetParameter(static_cast<uint16_t>(f.first), static_cast<uint16_t>(c << 6 | 0x3F));
            const int32_t x = f.at(p, 0);
            ASSERT_GE(x, f.min) << "parameter " << f.first;
            ASSERT_LE(x, f.max) << "parameter " << f.first;
            reached.insert(x);
        }
        EXPECT_EQ(reached.size(), static_cast<std::size_t>(f.max - f.min + 1))
            << "parameter " << f.first;
    }
}

TEST(ParameterMap, EachNumberChangesOnlyItsOwnField) {
    std::mt19937 rng(5);
    // Runs past 226, the last switch, so that numbers without a field are shown to change nothing
    // either.
    for (int parameter = 0; parameter < 300; ++parameter) {
        const P before = RandomProgram(rng);
        P after = before;
        after.SetParameter(static_cast<uint16_t>(parameter), 0x2A55);
        // Reading through GetParameter covers the name too: setting one character must leave the
        // other seven reading as before. A short name reads as spaces past its end, so padding it
        // with spaces does not count as a change.
        for (int other = 0; other < 227; ++other) {
            if (other != parameter) {
                ASSERT_EQ(Get(after, other), Get(before, other))
                    << "set " << parameter << " changed " << other;
            }
        }
        if (parameter < 78 || parameter > 85) {
            EXPECT_EQ(after.Name, before.Name);
        }
    }
}

// Number 78 + k is character k, and its value divided by 512 is the character's code: 0 to 25 for
// A to Z, 26 to 30 for 1 to 5, and 31 for a space.
TEST(ParameterMap, NameCharacters) {
    P p;
    p.Name = "AB";
    // Number 80 is the third character, just past the end of AB, so the name grows by one.
    p.SetParameter(80, 0);
    EXPECT_EQ(p.Name, "ABA");

    P q;
    // Setting the eighth character of a five-letter name fills the gap with spaces, and they stay
    // in Name; it is Unpack that drops trailing spaces.
    q.SetParameter(85, 16383);
    EXPECT_EQ(q.Name, "BASIC   ");

    P r;
    r.SetParameter(78, 25 * 512); // Z
    // The low nine bits do not matter: with 511 added this is still code 26, the digit 1.
    r.SetParameter(79, 26 * 512 + 511);
    EXPECT_EQ(r.Name, "Z1SIC");

    const P basic;
    EXPECT_EQ(Get(basic, 78), 512);
    // BASIC has no eighth character, so this reads as a space: 31 * 512 = 15872.
    EXPECT_EQ(Get(basic, 85), 15872);
    EXPECT_EQ(Get(basic, 82), 2 * 512); // C
    for (int code = 0; code < 32; ++code) {
        P n;
        n.SetParameter(81, static_cast<uint16_t>(code * 512));
        EXPECT_EQ(Get(n, 81), code * 512) << "code " << code;
    }
}

TEST(ParameterMap, NumbersThatNameNothing) {
    const std::vector<int> switches = SwitchParameters();
    std::set<int> named(switches.begin(), switches.end());
    // The name's characters are part of 0 to 101, so these 102 numbers and the 49 switches are
    // what the count at the end subtracts.
    for (int p = 0; p < 102; ++p)
        named.insert(p);
    std::mt19937 rng(11);
    const P before = RandomProgram(rng);
    const Dump packed = PackOf(before);
    int unnamed = 0;
    // The counter has to be wider than 16 bits: a uint16_t never exceeds 0xFFFF, and the loop
    // would not end.
    for (int parameter = 0; parameter <= 0xFFFF; ++parameter) {
        if (named.count(parameter))
            continue;
        ++unnamed;
        P after = before;
        after.SetParameter(static_cast<uint16_t>(parameter), 16383);
        ASSERT_EQ(PackOf(after), packed) << "parameter " << parameter;
        // Equal dumps do not prove equal names, since "basic" and "BASIC" pack alike, so the
        // string is compared as well.
        ASSERT_EQ(after.Name, before.Name) << "parameter " << parameter;
        ASSERT_EQ(Get(after, parameter), 0) << "parameter " << parameter;
    }
    EXPECT_EQ(unnamed, 65536 - 102 - 49);
}

// GetParameter computes in 32-bit two's complement and returns the low 16 bits: products wrap
// before a division, and a division of a negative number drops its fraction (towards zero).
TEST(ParameterMap, OutOfRangeFieldsGoThroughTheSameArithmetic) {
    struct Case {
        int parameter;
        int32_t x;
        uint16_t expected;
    };
    // A negative result appears as its low 16 bits: -36 * 64 = -2304 is returned as 63232.
    const std::vector<Case> cases = {
        {8, 120, 308 * 64},             // Fine: (256 * 120 + 128) / 100 = 308
        {59, 5, 20480},                 // KeyboardMode 5: beyond 14 bits
        {98, -128, uint16_t(-36 * 64)}, // (256 * -29 + 198) / 199 = -36.3, not -37
        {47, -65, uint16_t(-128)},      // Mix X: (-65 + 64) * 128
        {12, -1, uint16_t(-64)},        // (-256 + 128) / 100 = -1.28: -1
        {98, -100, 0},                  // (-256 + 198) / 199 = -0.29: 0
        {98, -101, uint16_t(-64)},      // (-512 + 198) / 199 = -1.58: -1
        {29, -1, uint16_t(-16 * 64)},   // Repeat: -128 / 8
        {12, INT32_MAX, uint16_t(-64)}, // 256 x wraps to -256; -128 / 100 = -1
        {12, INT32_MIN, 64},            // 256 x wraps to 0; 128 / 100 = 1
        {12, 8388608, 31552},           // 256 x = 2^31 wraps; -2147483520 / 100 * 64
        {4, 16777216, 320},             // Coarse: 256 x wraps to 0; 128 / 25 = 5
        {98, INT32_MAX, 127 * 64},      // x + 99 wraps; 256 (x + 99) + 198 = 25286
        {101, INT32_MIN, 128 * 64},     // 256 (x + 99) + 198 wraps to 25542
        {70, INT32_MAX, 63 * 128},      // Pan: x + 64 wraps; low 16 bits of the product
        {52, INT32_MIN, 64 * 128},      // Mix Y
        {59, INT32_MAX, 15 * 4096},     // KeyboardMode
        {0, INT32_MIN + 3, 3 * 128},    // Wave
        {92, INT32_MIN, 0x3FC0},        // a one-bit field that is not 0 is on
    };
    for (const auto& c : cases) {
        P p;
        // The fields are written directly because SetParameter would keep them within their range.
        for (const auto& f : Fields())
            if (c.parameter >= f.first && c.parameter <= f.last)
                f.at(p, c.parameter - f.first) = c.x;
        EXPECT_EQ(Get(p, c.parameter), c.expected) << "parameter " << c.parameter << " x " << c.x;
    }
}

} // namespace
