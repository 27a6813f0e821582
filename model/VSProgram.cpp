/*
 * Resets, tests and randomises a program by working through its nine groups. The random source is
 * passed down from TVSProgram::Randomize to each group and its state runs on from one to the next,
 * so the order of the draws decides which field gets which number. The same number sequence
 * therefore gives the same patch, and moving, adding or dropping a draw changes the fields drawn
 * after it.
 */
#include "VSProgram.h"

#include <cstdlib>

namespace {

// Gives 0 to n - 1, provided n is positive and the source returns no negative number.
int Draw(const TVSRandom& random, int n) {
    return random() % n;
}

template <std::size_t N>
void DrawAll(std::array<int32_t, N>& fields, const TVSRandom& random, int n, int offset = 0) {
    for (auto& field : fields)
        field = Draw(random, n) + offset;
}

} // namespace

void TVSOscillatorGroup::Randomize(const TVSRandom& random) {
    // The limits here and in the other groups match the N of the field in the parameter table, so
    // a drawn value fits its dump bits: waves 0-127, coarse 0-24, fine 0-99.
    DrawAll(Wave, random, 128);
    DrawAll(Coarse, random, 25);
    DrawAll(Fine, random, 100);
}

void TVSFilter::Randomize(const TVSRandom& random) {
    Cutoff = Draw(random, 100);
    Resonance = Draw(random, 100);
    EnvAmount = Draw(random, 100);
}

void TVSLFOGroup::Randomize(const TVSRandom& random) {
    DrawAll(Shape, random, 5);
    DrawAll(Rate, random, 100);
}

void TVSAmplifierEnvelope::Randomize(const TVSRandom& random) {
    DrawAll(Rate, random, 100);
    DrawAll(Level, random, 100);
    Loop = Draw(random, 7);
    Repeat = Draw(random, 8);
}

void TVSFilterEnvelope::Randomize(const TVSRandom& random) {
    DrawAll(Rate, random, 100);
    DrawAll(Level, random, 100);
    Loop = Draw(random, 7);
    Repeat = Draw(random, 8);
}

void TVSMixEnvelope::Randomize(const TVSRandom& random) {
    DrawAll(Rate, random, 100);
    // Point by point, X before Y; never -64.
    for (std::size_t i = 0; i < X.size(); ++i) {
        // Draws 0 to 126 become -63 to 63. X and Y are drawn in separate statements, which fixes
        // their order.
        X[i] = Draw(random, 127) - 63;
        Y[i] = Draw(random, 127) - 63;
    }
    Loop = Draw(random, 7);
    Repeat = Draw(random, 8);
}

void TVSVoiceControl::Randomize(const TVSRandom& random) {
    // Keyboard mode, split point, volume and pans get their initial values without a draw. They
    // must be assigned, since the object may still hold values of an earlier program.
    KeyboardMode = 0;
    SplitPoint = 36;
    LinkProgram = Draw(random, 100);
    DoubleDetune = Draw(random, 32);
    DoubleDelay = Draw(random, 128);
    UnisonDetune = Draw(random, 8);
    Glide = Draw(random, 100);
    ChorusSides = Draw(random, 4);
    ChorusRate = Draw(random, 100);
    ChorusDepth = Draw(random, 100);
    ProgramVolume = 75;
    Pan.fill(0);
}

void TVSArpeggiator::Randomize(const TVSRandom& random) {
    Rate = Draw(random, 100);
    Mode = Draw(random, 3);
    Scan = Draw(random, 6);
    Octaves = Draw(random, 4);
    Repeats = Draw(random, 4);
    Split = Draw(random, 4);
    Voicing = Draw(random, 2);
    Velocity = Draw(random, 2);
    Layer = Draw(random, 2);
    Rests = Draw(random, 2);
}

void TVSModulation::Randomize(const TVSRandom& random) {
    Amount[0] = Draw(random, 100);
    Amount[1] = Draw(random, 100);
    // Only the amounts from index 2 on are signed: a draw of 0 gives -99, 99 gives 0 and 198 gives
    // 99.
    for (std::size_t i = 2; i < Amount.size(); ++i)
        Amount[i] = Draw(random, 199) - 99;
    for (auto& on : Switch)
        on = Draw(random, 2) == 1;
}

// Also puts the name back to "BASIC" and clears the working state of Pack and Unpack.
void TVSProgram::Init() {
    *this = TVSProgram();
}

// The name is not compared, so an initial program that was merely renamed still counts as initial.
bool TVSProgram::IsInit() const {
    return OscillatorGroup == TVSOscillatorGroup() && Filter == TVSFilter() &&
           LFOGroup == TVSLFOGroup() && AmplifierEnvelope == TVSAmplifierEnvelope() &&
           FilterEnvelope == TVSFilterEnvelope() && MixEnvelope == TVSMixEnvelope() &&
           VoiceControl == TVSVoiceControl() && Arpeggiator == TVSArpeggiator() &&
           Modulation == TVSModulation();
}

void TVSProgram::Randomize() {
    Randomize(std::rand);
}

void TVSProgram::Randomize(const TVSRandom& random) {
    Name = "RANDOM";
    // The first 12 draws go to the oscillators, the next 3 to the filter, and so on down to the 49
    // switches.
    OscillatorGroup.Randomize(random);
    Filter.Randomize(random);
    LFOGroup.Randomize(random);
    AmplifierEnvelope.Randomize(random);
    FilterEnvelope.Randomize(random);
    MixEnvelope.Randomize(random);
    VoiceControl.Randomize(random);
    Arpeggiator.Randomize(random);
    Modulation.Randomize(random);
}
