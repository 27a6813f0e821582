/*
 * Pins down the values a program record starts with, how it recognises that untouched state, and
 * how randomizing fills it. The starting values are the common reference: Init must return to
 * them, IsInit must accept them under another name, and Randomize must leave them in the fields it
 * does not draw. Randomize can be given a generator function, so a test can supply known numbers
 * and trace each to its field. That makes the order of the draws part of the tested behaviour,
 * down to their total of 132.
 */
#include "model/VSProgram.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(ProgramRecord, NewProgramIsBasic) {
    const TVSProgram p;
    EXPECT_EQ(p.Name, "BASIC");
    EXPECT_TRUE(p.IsInit());

    EXPECT_EQ(p.OscillatorGroup.Wave, (std::array<int32_t, 4>{32, 33, 34, 35}));
    // Empty braces make an array of zeros, here and below.
    EXPECT_EQ(p.OscillatorGroup.Coarse, (std::array<int32_t, 4>{}));
    EXPECT_EQ(p.OscillatorGroup.Fine, (std::array<int32_t, 4>{}));
    EXPECT_EQ(p.Filter.Cutoff, 99);
    EXPECT_EQ(p.Filter.Resonance, 0);
    EXPECT_EQ(p.Filter.EnvAmount, 0);
    EXPECT_EQ(p.LFOGroup.Shape, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(p.LFOGroup.Rate, (std::array<int32_t, 2>{70, 70}));
    EXPECT_EQ(p.AmplifierEnvelope.Rate, (std::array<int32_t, 5>{}));
    EXPECT_EQ(p.AmplifierEnvelope.Level, (std::array<int32_t, 4>{99, 99, 99, 99}));
    EXPECT_EQ(p.FilterEnvelope.Level, (std::array<int32_t, 5>{}));
    EXPECT_EQ(p.MixEnvelope.X, (std::array<int32_t, 5>{}));
    EXPECT_EQ(p.VoiceControl.SplitPoint, 36);
    EXPECT_EQ(p.VoiceControl.ChorusRate, 40);
    EXPECT_EQ(p.VoiceControl.ChorusDepth, 45);
    EXPECT_EQ(p.VoiceControl.ProgramVolume, 75);
    EXPECT_EQ(p.VoiceControl.Pan, (std::array<int32_t, 8>{}));
    EXPECT_EQ(p.Arpeggiator.Rate, 70);
    EXPECT_EQ(p.Arpeggiator.Voicing, 1);
    EXPECT_EQ(p.Arpeggiator.Velocity, 1);
    EXPECT_EQ(p.Arpeggiator.Layer, 0);
    EXPECT_EQ(p.Modulation.Amount, (std::array<int32_t, 6>{}));
    // The comparison is itself the expected value: true for switches 0 to 3 and 46, false for the
    // others.
    for (int k = 0; k < TVSModulation::SwitchCount; ++k)
        EXPECT_EQ(p.Modulation.Switch[k], k <= 3 || k == 46) << "switch " << k;
}

// IsInit judges the settings alone, so a renamed program still counts as initial.
TEST(ProgramRecord, NameTakesNoPartInIsInit) {
    for (const char* name : {"RANDOM", "", "ZZZZZZZZ", "basic"}) {
        TVSProgram p;
        p.Name = name;
        EXPECT_TRUE(p.IsInit()) << name;
    }
}

TEST(ProgramRecord, AnySingleChangeMakesItNotInitial) {
    struct Case {
        const char* what;
        // Returns a reference, so one function serves to read the original, write the change and
        // put the original back.
        std::function<int32_t&(TVSProgram&)> field;
        int32_t changed;
    };
    // Each changed value has to differ from the starting one, as 36 does from 35 for wave D. First
    // and last array elements are among the cases, such as pan 1 and pan 8, so a comparison that
    // stops short would be noticed.
    const std::vector<Case> cases = {
        {"wave D", [](TVSProgram& p) -> int32_t& { return p.OscillatorGroup.Wave[3]; }, 36},
        {"fine A", [](TVSProgram& p) -> int32_t& { return p.OscillatorGroup.Fine[0]; }, 1},
        {"cutoff", [](TVSProgram& p) -> int32_t& { return p.Filter.Cutoff; }, 98},
        {"LFO 2 shape", [](TVSProgram& p) -> int32_t& { return p.LFOGroup.Shape[1]; }, 4},
        {"amp repeat", [](TVSProgram& p) -> int32_t& { return p.AmplifierEnvelope.Repeat; }, 1},
        {"filter env level 4", [](TVSProgram& p) -> int32_t& { return p.FilterEnvelope.Level[4]; },
         1},
        {"mix Y 4", [](TVSProgram& p) -> int32_t& { return p.MixEnvelope.Y[4]; }, -64},
        {"pan 8", [](TVSProgram& p) -> int32_t& { return p.VoiceControl.Pan[7]; }, 1},
        {"pan 1", [](TVSProgram& p) -> int32_t& { return p.VoiceControl.Pan[0]; }, 1},
        {"arp rests", [](TVSProgram& p) -> int32_t& { return p.Arpeggiator.Rests; }, 1},
        {"amount 5", [](TVSProgram& p) -> int32_t& { return p.Modulation.Amount[5]; }, -1},
    };
    for (const auto& c : cases) {
        TVSProgram p;
        const int32_t original = c.field(p);
        c.field(p) = c.changed;
        EXPECT_FALSE(p.IsInit()) << c.what;
        c.field(p) = original;
        // With the original back the record is initial again, so IsInit must work from the current
        // values and not from a mark that remembers an edit.
        EXPECT_TRUE(p.IsInit()) << c.what;
    }
    // Switches 0 and 46 start on and are turned off here; 4, 45 and 48 start off and are turned
    // on. 48 is the last one.
    for (int k : {0, 4, 45, 46, 48}) {
        TVSProgram p;
        p.Modulation.Switch[k] = !p.Modulation.Switch[k];
        EXPECT_FALSE(p.IsInit()) << "switch " << k;
        p.Modulation.Switch[k] = !p.Modulation.Switch[k];
        EXPECT_TRUE(p.IsInit()) << "switch " << k;
    }
}

TEST(ProgramRecord, InitRestoresEverythingAndTheName) {
    TVSProgram p;
    // A constant generator is enough to leave the starting state: the cutoff, for one, becomes 7
    // instead of 99. The assertion below makes sure of it, as otherwise an Init that did nothing
    // would pass.
    p.Randomize([] { return 7; });
    p.Name = "CHANGED";
    ASSERT_FALSE(p.IsInit());
    p.Init();
    EXPECT_EQ(p.Name, "BASIC");
    EXPECT_TRUE(p.IsInit());
}

TEST(ProgramRecord, CopiesOwnTheirNames) {
    TVSProgram a;
    TVSProgram b = a;
    b.Name = "OTHER";
    b.Filter.Cutoff = 1;
    EXPECT_EQ(a.Name, "BASIC");
    EXPECT_EQ(a.Filter.Cutoff, 99);
    // Assignment brings over the cutoff of 1 along with the name, and that cutoff is what ends the
    // initial state of a.
    a = b;
    EXPECT_EQ(a.Name, "OTHER");
    EXPECT_FALSE(a.IsInit());
}

TEST(ProgramRecord, RandomizeWithZeroGenerator) {
    int draws = 0;
    TVSProgram p;
    // Counting the calls shows a field that stops drawing or draws twice, which the values alone
    // could not show when every draw is 0.
    p.Randomize([&draws] {
        ++draws;
        return 0;
    });
    EXPECT_EQ(draws, 132);
    EXPECT_EQ(p.Name, "RANDOM");

    // Every drawn field 0, except the mix points (-63) and the signed amounts (-99); the fixed
    // fields keep their values.
    TVSOscillatorGroup o;
    // Each expected group begins with its defaults, and only fields where a draw of 0 gives
    // something else are overwritten, such as the waves, which start at 32 to 35.
    o.Wave.fill(0);
    TVSFilter f;
    f.Cutoff = 0;
    TVSLFOGroup l;
    l.Rate.fill(0);
    TVSAmplifierEnvelope ae;
    ae.Level.fill(0);
    TVSMixEnvelope me;
    me.X.fill(-63);
    me.Y.fill(-63);
    TVSVoiceControl vc;
    vc.ChorusRate = vc.ChorusDepth = 0;
    TVSArpeggiator a;
    a.Rate = a.Voicing = a.Velocity = 0;
    TVSModulation m;
    // The first two amounts take the draw as it is; the other four subtract 99 from it.
    m.Amount = {0, 0, -99, -99, -99, -99};
    m.Switch.fill(false);
    EXPECT_EQ(p.OscillatorGroup, o);
    EXPECT_EQ(p.Filter, f);
    EXPECT_EQ(p.LFOGroup, l);
    EXPECT_EQ(p.AmplifierEnvelope, ae);
    EXPECT_EQ(p.FilterEnvelope, TVSFilterEnvelope());
    EXPECT_EQ(p.MixEnvelope, me);
    EXPECT_EQ(p.VoiceControl, vc);
    // These four look at the expected group, not at the program: they confirm which undrawn values
    // went into the comparison above.
    EXPECT_EQ(vc.KeyboardMode, 0);
    EXPECT_EQ(vc.SplitPoint, 36);
    EXPECT_EQ(vc.ProgramVolume, 75);
    EXPECT_EQ(vc.Pan, (std::array<int32_t, 8>{}));
    EXPECT_EQ(p.Arpeggiator, a);
    EXPECT_EQ(p.Modulation, m);
}

TEST(ProgramRecord, RandomizeDrawsInOrder) {
    int next = 0;
    TVSProgram p;
    // Both fields are moved off their defaults first. Neither is drawn, and both must be 0
    // afterwards, so Randomize has to reset what it does not draw.
    p.VoiceControl.Pan[3] = 5;
    p.VoiceControl.KeyboardMode = 2;
    // The generator counts up from 0, so a field's value tells which draw it took, once a
    // remainder or an offset is allowed for.
    p.Randomize([&next] { return next++; });
    EXPECT_EQ(next, 132);
    EXPECT_EQ(p.Name, "RANDOM");

    const auto& o = p.OscillatorGroup;
    EXPECT_EQ(o.Wave, (std::array<int32_t, 4>{0, 1, 2, 3}));
    EXPECT_EQ(o.Coarse, (std::array<int32_t, 4>{4, 5, 6, 7}));
    EXPECT_EQ(o.Fine, (std::array<int32_t, 4>{8, 9, 10, 11}));
    EXPECT_EQ(p.Filter.Cutoff, 12);
    EXPECT_EQ(p.Filter.Resonance, 13);
    EXPECT_EQ(p.Filter.EnvAmount, 14);
    // Draws 15 and 16, reduced to the range of the shapes.
    EXPECT_EQ(p.LFOGroup.Shape, (std::array<int32_t, 2>{0, 1}));
    EXPECT_EQ(p.LFOGroup.Rate, (std::array<int32_t, 2>{17, 18}));
    EXPECT_EQ(p.AmplifierEnvelope.Rate, (std::array<int32_t, 5>{19, 20, 21, 22, 23}));
    EXPECT_EQ(p.AmplifierEnvelope.Level, (std::array<int32_t, 4>{24, 25, 26, 27}));
    EXPECT_EQ(p.AmplifierEnvelope.Loop, 0);   // 28 mod 7
    EXPECT_EQ(p.AmplifierEnvelope.Repeat, 5); // 29 mod 8
    EXPECT_EQ(p.FilterEnvelope.Rate, (std::array<int32_t, 5>{30, 31, 32, 33, 34}));
    EXPECT_EQ(p.FilterEnvelope.Level, (std::array<int32_t, 5>{35, 36, 37, 38, 39}));
    EXPECT_EQ(p.FilterEnvelope.Loop, 5);   // 40 mod 7
    EXPECT_EQ(p.FilterEnvelope.Repeat, 1); // 41 mod 8
    EXPECT_EQ(p.MixEnvelope.Rate, (std::array<int32_t, 5>{42, 43, 44, 45, 46}));
    // X and Y are drawn in pairs, point by point, and shifted down by 63: draw 47 gives X[0] =
    // -16, draw 48 gives Y[0] = -15 and draw 49 gives X[1] = -14.
    EXPECT_EQ(p.MixEnvelope.X, (std::array<int32_t, 5>{-16, -14, -12, -10, -8}));
    EXPECT_EQ(p.MixEnvelope.Y, (std::array<int32_t, 5>{-15, -13, -11, -9, -7}));
    // 57 mod 7, and 58 mod 8 for the repeat, as in the other two envelopes.
    EXPECT_EQ(p.MixEnvelope.Loop, 1);
    EXPECT_EQ(p.MixEnvelope.Repeat, 2);
    const auto& vc = p.VoiceControl;
    EXPECT_EQ(vc.KeyboardMode, 0);
    EXPECT_EQ(vc.SplitPoint, 36);
    // Takes the draw right after the mix envelope's last, 58, because the keyboard mode and the
    // split point use none up.
    EXPECT_EQ(vc.LinkProgram, 59);
    EXPECT_EQ(vc.DoubleDetune, 28); // 60 mod 32
    EXPECT_EQ(vc.DoubleDelay, 61);
    EXPECT_EQ(vc.UnisonDetune, 6); // 62 mod 8
    EXPECT_EQ(vc.Glide, 63);
    EXPECT_EQ(vc.ChorusSides, 0); // 64 mod 4
    EXPECT_EQ(vc.ChorusRate, 65);
    EXPECT_EQ(vc.ChorusDepth, 66);
    EXPECT_EQ(vc.ProgramVolume, 75);
    EXPECT_EQ(vc.Pan, (std::array<int32_t, 8>{}));
    const auto& a = p.Arpeggiator;
    EXPECT_EQ(a.Rate, 67);
    EXPECT_EQ(a.Mode, 2);    // 68 mod 3
    EXPECT_EQ(a.Scan, 3);    // 69 mod 6
    EXPECT_EQ(a.Octaves, 2); // 70 mod 4
    EXPECT_EQ(a.Repeats, 3); // 71 mod 4
    EXPECT_EQ(a.Split, 0);   // 72 mod 4
    // Draws 73 to 76 are reduced to 0 or 1, so the odd ones give 1 and the even ones 0.
    EXPECT_EQ(a.Voicing, 1);
    EXPECT_EQ(a.Velocity, 0);
    EXPECT_EQ(a.Layer, 1);
    EXPECT_EQ(a.Rests, 0);
    // Draws 77 to 82: the third is 79 - 99 = -20.
    EXPECT_EQ(p.Modulation.Amount, (std::array<int32_t, 6>{77, 78, -20, -19, -18, -17}));
    // The switches take the last 49 draws, 83 to 131. An odd draw turns a switch on, and as switch
    // 0 gets 83, the even-numbered switches are on.
    for (int k = 0; k < TVSModulation::SwitchCount; ++k)
        EXPECT_EQ(p.Modulation.Switch[k], k % 2 == 0) << "switch " << k;
}

} // namespace

namespace {

// The groups' own Randomize draws from the standard generator, as the program's does.
TEST(ProgramRecord, GroupsRandomizeFromTheStandardGenerator) {
    std::srand(2024);
    TVSProgram whole;
    whole.Randomize();

    std::srand(2024);
    TVSProgram p;
    // The groups must be called in the order in which the program draws for them: they share one
    // sequence of std::rand, and each goes on where the one before stopped.
    p.OscillatorGroup.Randomize();
    p.Filter.Randomize();
    p.LFOGroup.Randomize();
    p.AmplifierEnvelope.Randomize();
    p.FilterEnvelope.Randomize();
    p.MixEnvelope.Randomize();
    p.VoiceControl.Randomize();
    p.Arpeggiator.Randomize();
    p.Modulation.Randomize();
    EXPECT_EQ(whole.OscillatorGroup, p.OscillatorGroup);
    EXPECT_EQ(whole.Filter, p.Filter);
    EXPECT_EQ(whole.LFOGroup, p.LFOGroup);
    EXPECT_EQ(whole.AmplifierEnvelope, p.AmplifierEnvelope);
    EXPECT_EQ(whole.FilterEnvelope, p.FilterEnvelope);
    EXPECT_EQ(whole.MixEnvelope, p.MixEnvelope);
    EXPECT_EQ(whole.VoiceControl, p.VoiceControl);
    EXPECT_EQ(whole.Arpeggiator, p.Arpeggiator);
    EXPECT_EQ(whole.Modulation, p.Modulation);
    EXPECT_EQ(whole.Name, "RANDOM");
    EXPECT_FALSE(whole.IsInit());

    // The same seed again gives the same program; the generator is not reseeded inside.
    std::srand(2024);
    TVSProgram again;
    again.Randomize();
    EXPECT_EQ(again.Modulation, whole.Modulation);
    // Drawn without a new srand, so it continues the sequence and must come out different from the
    // first program.
    TVSProgram next;
    next.Randomize();
    EXPECT_NE(next.OscillatorGroup, whole.OscillatorGroup);
}

} // namespace
