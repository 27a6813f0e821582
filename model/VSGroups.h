#pragma once

// The nine parameter groups of a Prophet VS program. Plain values: each constructor sets the
// initial program's values, the defaulted comparison looks at every field, Randomize fills the
// fields in the order of the instrument's random patch, drawing one number per drawn field.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>

// Source of non-negative pseudo-random numbers; std::rand unless a caller supplies another.
using TVSRandom = std::function<int()>;

struct TVSOscillatorGroup {
    std::array<int32_t, 4> Wave{32, 33, 34, 35};
    std::array<int32_t, 4> Coarse{};
    std::array<int32_t, 4> Fine{};

    bool operator==(const TVSOscillatorGroup&) const = default;
    void Randomize(const TVSRandom& random = std::rand);
};

struct TVSFilter {
    int32_t Cutoff = 99;
    int32_t Resonance = 0;
    int32_t EnvAmount = 0;

    bool operator==(const TVSFilter&) const = default;
    void Randomize(const TVSRandom& random = std::rand);
};

struct TVSLFOGroup {
    std::array<int32_t, 2> Shape{};
    std::array<int32_t, 2> Rate{70, 70};

    bool operator==(const TVSLFOGroup&) const = default;
    void Randomize(const TVSRandom& random = std::rand);
};

struct TVSAmplifierEnvelope {
    std::array<int32_t, 5> Rate{};
    std::array<int32_t, 4> Level{99, 99, 99, 99};
    int32_t Loop = 0;
    int32_t Repeat = 0;

    bool operator==(const TVSAmplifierEnvelope&) const = default;
    void Randomize(const TVSRandom& random = std::rand);
};

struct TVSFilterEnvelope {
    std::array<int32_t, 5> Rate{};
    std::array<int32_t, 5> Level{};
    int32_t Loop = 0;
    int32_t Repeat = 0;

    bool operator==(const TVSFilterEnvelope&) const = default;
    void Randomize(const TVSRandom& random = std::rand);
};

struct TVSMixEnvelope {
    std::array<int32_t, 5> Rate{};
    std::array<int32_t, 5> X{};
    std::array<int32_t, 5> Y{};
    int32_t Loop = 0;
    int32_t Repeat = 0;

    bool operator==(const TVSMixEnvelope&) const = default;
    void Randomize(const TVSRandom& random = std::rand);
};

struct TVSVoiceControl {
    int32_t KeyboardMode = 0;
    int32_t SplitPoint = 36;
    int32_t LinkProgram = 0;
    int32_t DoubleDetune = 0;
    int32_t DoubleDelay = 0;
    int32_t UnisonDetune = 0;
    int32_t Glide = 0;
    int32_t ChorusSides = 0;
    int32_t ChorusRate = 40;
    int32_t ChorusDepth = 45;
    int32_t ProgramVolume = 75;
    std::array<int32_t, 8> Pan{};

    bool operator==(const TVSVoiceControl&) const = default;
    void Randomize(const TVSRandom& random = std::rand);
};

struct TVSArpeggiator {
    int32_t Rate = 70;
    int32_t Mode = 0;
    int32_t Scan = 0;
    int32_t Octaves = 0;
    int32_t Repeats = 0;
    int32_t Split = 0;
    int32_t Voicing = 1;
    int32_t Velocity = 1;
    int32_t Layer = 0;
    int32_t Rests = 0;

    bool operator==(const TVSArpeggiator&) const = default;
    void Randomize(const TVSRandom& random = std::rand);
};

struct TVSModulation {
    static constexpr int SwitchCount = 49;

    static constexpr std::array<bool, SwitchCount> InitialSwitches() {
        std::array<bool, SwitchCount> on{};
        on[0] = on[1] = on[2] = on[3] = true; // LFO 1 to Freq A, B, C, D
        on[46] = true;                        // Mod wheel to LFO 1 amount
        return on;
    }

    // Sources: LFO 1, LFO 2, pressure, velocity, keyboard, filter envelope.
    std::array<int32_t, 6> Amount{};
    // Routing switches in ascending parameter order.
    std::array<bool, SwitchCount> Switch = InitialSwitches();

    bool operator==(const TVSModulation&) const = default;
    void Randomize(const TVSRandom& random = std::rand);
};

// The routing switches grouped by source (LFO 1, LFO 2, pressure, velocity, keyboard, filter
// envelope, mod wheel): the first element index of each source and its number of switches.
// Source s has the parameter numbers 128 + 16 s + position.
struct TVSSwitchSource {
    int FirstIndex;
    int Count;
};
inline constexpr std::array<TVSSwitchSource, 7> VSSwitchSources{
    {{0, 10}, {10, 10}, {20, 15}, {35, 5}, {40, 4}, {44, 2}, {46, 3}}};
