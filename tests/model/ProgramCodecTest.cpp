/*
 * Pins down the dump format of a program: 164 bytes carrying four bits each, with the fields laid
 * end to end and their highest bit first. The layout tests pack a program of zeros as a baseline,
 * change one member, pack again and let DiffBits name the bits that moved; unpacking then shows
 * that the same bits are read back. Other tests cover values wider than their field, the normal
 * form of names, random round trips in both directions and the bit cursor, a pointer and a
 * position kept in the program itself.
 */
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A program whose every field is 0 and every switch off; its name is empty (eight spaces).
TVSProgram ZeroProgram() {
    // Name code 0 is the letter A, so a zero dump unpacks to eight of them; clearing the name
    // makes its 40 bits pack as ones instead. The name test relies on this, as writing an A then
    // flips all five bits of its character.
    Dump zero{};
    TVSProgram p = UnpackOf(zero);
    p.Name.clear();
    return p;
}

TEST(ProgramCodec, BasicPacksToTheInstrumentsBytes) {
    const Dump dump = PackOf(TVSProgram());
    // These 28 bits hold the four waves at seven bits each: 0100000, 0100001, 0100010 and 0100011,
    // that is 32, 33, 34 and 35.
    const std::vector<uint8_t> start(dump.begin(), dump.begin() + 7);
    EXPECT_EQ(start, (std::vector<uint8_t>{0x04, 0x00, 0x08, 0x05, 0x01, 0x02, 0x03}));
    for (int i = 0; i < TVSProgram::DumpSize; ++i)
        EXPECT_LE(dump[i], 0x0F) << "byte " << i;
    // The last used bit is 646, so the low bit of byte 161 and the two bytes after it are spare.
    // Pack must write them as zero, even over the 0xAA that PackOf puts there first.
    EXPECT_EQ(dump[161] & 1, 0);
    EXPECT_EQ(dump[162], 0);
    EXPECT_EQ(dump[163], 0);

    const TVSProgram back = UnpackOf(dump);
    EXPECT_TRUE(back.IsInit());
    EXPECT_EQ(back.Name, "BASIC");
}

TEST(ProgramCodec, PackAndUnpackEndAfterTheLastUsedBit) {
    Dump dump{};
    // Pack works on a const program and still leaves its pointer and position behind, so the
    // cursor can be inspected afterwards. As bits 0 to 646 are used, it stops at 647, the first
    // spare bit.
    const TVSProgram p;
    p.Pack(dump.data());
    EXPECT_EQ(p.DumpData, dump.data());
    EXPECT_EQ(p.BitPosition, TVSProgram::DumpBits);
    TVSProgram q;
    q.Unpack(dump.data());
    EXPECT_EQ(q.DumpData, dump.data());
    EXPECT_EQ(q.BitPosition, TVSProgram::DumpBits);
    EXPECT_EQ(TVSProgram::DumpBits, 647);
}

// Each row of the dump layout: its first bit, width and element count. Setting the top bit of the
// first element must change exactly the row's first bit, and the lowest bit of its last element
// exactly the row's last bit.
TEST(ProgramCodec, LayoutRowsLieAtTheirBits) {
    struct Row {
        const char* what;
        std::function<int32_t&(TVSProgram&, int)> field;
        // Elements follow each other without a gap, so element i starts at first + i * width.
        int first;
        int width;
        int count;
    };
    using P = TVSProgram;
    // The rows are in dump order and each begins where the one before it ends, except that the
    // name's 40 bits lie between Pan and the arpeggiator, at 490 to 529. The signed amounts end at
    // bit 597, just before the switches.
    const std::vector<Row> rows = {
        {"wave", [](P& p, int i) -> int32_t& { return p.OscillatorGroup.Wave[i]; }, 0, 7, 4},
        {"coarse", [](P& p, int i) -> int32_t& { return p.OscillatorGroup.Coarse[i]; }, 28, 5, 4},
        {"fine", [](P& p, int i) -> int32_t& { return p.OscillatorGroup.Fine[i]; }, 48, 7, 4},
        {"cutoff", [](P& p, int) -> int32_t& { return p.Filter.Cutoff; }, 76, 7, 1},
        {"resonance", [](P& p, int) -> int32_t& { return p.Filter.Resonance; }, 83, 7, 1},
        {"env amount", [](P& p, int) -> int32_t& { return p.Filter.EnvAmount; }, 90, 7, 1},
        {"lfo shape", [](P& p, int i) -> int32_t& { return p.LFOGroup.Shape[i]; }, 97, 3, 2},
        {"lfo rate", [](P& p, int i) -> int32_t& { return p.LFOGroup.Rate[i]; }, 103, 7, 2},
        {"amp rate", [](P& p, int i) -> int32_t& { return p.AmplifierEnvelope.Rate[i]; }, 117, 7,
         5},
        {"amp level", [](P& p, int i) -> int32_t& { return p.AmplifierEnvelope.Level[i]; }, 152, 7,
         4},
        {"amp loop", [](P& p, int) -> int32_t& { return p.AmplifierEnvelope.Loop; }, 180, 3, 1},
        {"amp repeat", [](P& p, int) -> int32_t& { return p.AmplifierEnvelope.Repeat; }, 183, 3, 1},
        {"fe rate", [](P& p, int i) -> int32_t& { return p.FilterEnvelope.Rate[i]; }, 186, 7, 5},
        {"fe level", [](P& p, int i) -> int32_t& { return p.FilterEnvelope.Level[i]; }, 221, 7, 5},
        {"fe loop", [](P& p, int) -> int32_t& { return p.FilterEnvelope.Loop; }, 256, 3, 1},
        {"fe repeat", [](P& p, int) -> int32_t& { return p.FilterEnvelope.Repeat; }, 259, 3, 1},
        {"mix rate", [](P& p, int i) -> int32_t& { return p.MixEnvelope.Rate[i]; }, 262, 7, 5},
        {"mix x", [](P& p, int i) -> int32_t& { return p.MixEnvelope.X[i]; }, 297, 7, 5},
        {"mix y", [](P& p, int i) -> int32_t& { return p.MixEnvelope.Y[i]; }, 332, 7, 5},
        {"mix loop", [](P& p, int) -> int32_t& { return p.MixEnvelope.Loop; }, 367, 3, 1},
        {"mix repeat", [](P& p, int) -> int32_t& { return p.MixEnvelope.Repeat; }, 370, 3, 1},
        {"kbd mode", [](P& p, int) -> int32_t& { return p.VoiceControl.KeyboardMode; }, 373, 2, 1},
        {"split", [](P& p, int) -> int32_t& { return p.VoiceControl.SplitPoint; }, 375, 7, 1},
        {"link", [](P& p, int) -> int32_t& { return p.VoiceControl.LinkProgram; }, 382, 7, 1},
        {"dbl detune", [](P& p, int) -> int32_t& { return p.VoiceControl.DoubleDetune; }, 389, 5,
         1},
        {"dbl delay", [](P& p, int) -> int32_t& { return p.VoiceControl.DoubleDelay; }, 394, 7, 1},
        {"unison", [](P& p, int) -> int32_t& { return p.VoiceControl.UnisonDetune; }, 401, 3, 1},
        {"glide", [](P& p, int) -> int32_t& { return p.VoiceControl.Glide; }, 404, 7, 1},
        {"chorus sides", [](P& p, int) -> int32_t& { return p.VoiceControl.ChorusSides; }, 411, 2,
         1},
        {"chorus rate", [](P& p, int) -> int32_t& { return p.VoiceControl.ChorusRate; }, 413, 7, 1},
        {"chorus depth", [](P& p, int) -> int32_t& { return p.VoiceControl.ChorusDepth; }, 420, 7,
         1},
        {"volume", [](P& p, int) -> int32_t& { return p.VoiceControl.ProgramVolume; }, 427, 7, 1},
        {"pan", [](P& p, int i) -> int32_t& { return p.VoiceControl.Pan[i]; }, 434, 7, 8},
        {"arp rate", [](P& p, int) -> int32_t& { return p.Arpeggiator.Rate; }, 530, 7, 1},
        {"arp mode", [](P& p, int) -> int32_t& { return p.Arpeggiator.Mode; }, 537, 2, 1},
        {"arp scan", [](P& p, int) -> int32_t& { return p.Arpeggiator.Scan; }, 539, 3, 1},
        {"arp octaves", [](P& p, int) -> int32_t& { return p.Arpeggiator.Octaves; }, 542, 2, 1},
        {"arp repeats", [](P& p, int) -> int32_t& { return p.Arpeggiator.Repeats; }, 544, 2, 1},
        {"arp split", [](P& p, int) -> int32_t& { return p.Arpeggiator.Split; }, 546, 2, 1},
        {"arp voicing", [](P& p, int) -> int32_t& { return p.Arpeggiator.Voicing; }, 548, 1, 1},
        {"arp velocity", [](P& p, int) -> int32_t& { return p.Arpeggiator.Velocity; }, 549, 1, 1},
        {"arp layer", [](P& p, int) -> int32_t& { return p.Arpeggiator.Layer; }, 550, 1, 1},
        {"arp rests", [](P& p, int) -> int32_t& { return p.Arpeggiator.Rests; }, 551, 1, 1},
        {"lfo amounts", [](P& p, int i) -> int32_t& { return p.Modulation.Amount[i]; }, 552, 7, 2},
        {"signed amounts", [](P& p, int i) -> int32_t& { return p.Modulation.Amount[2 + i]; }, 566,
         8, 4},
    };
    const TVSProgram zero = ZeroProgram();
    const Dump base = PackOf(zero);
    for (const auto& row : rows) {
        TVSProgram top = zero;
        // For a wave this is 1 << 6 = 64, which must show up as bit 0 alone. In a signed field the
        // number is above the positive range, but Pack takes the low bits as they are.
        row.field(top, 0) = 1 << (row.width - 1);
        EXPECT_EQ(DiffBits(base, PackOf(top)), std::set<int>{row.first}) << row.what;

        TVSProgram low = zero;
        row.field(low, row.count - 1) = 1;
        // For the four Fine values this is 48 + 7 * 4 - 1 = 75, one before Cutoff starts.
        const int last = row.first + row.width * row.count - 1;
        EXPECT_EQ(DiffBits(base, PackOf(low)), std::set<int>{last}) << row.what;

        // Unpack reads the same bits back.
        TVSProgram back = UnpackOf(PackOf(low));
        EXPECT_EQ(row.field(back, row.count - 1), 1) << row.what;
    }
}

// Within a source the bits run against the parameter numbers: a switch lies at the source's first
// bit plus its highest number minus the parameter, so 144 is at 608 + 153 - 144 = 617.
TEST(ProgramCodec, SwitchesLieSourceBySourceFromTheHighestParameter) {
    // (parameter, bit): the first and last switch of each source in dump order.
    const std::vector<std::pair<int, int>> cases = {
        {137, 598}, {128, 607}, {153, 608}, {144, 617}, {174, 618}, {160, 632}, {180, 633},
        {176, 637}, {195, 638}, {192, 641}, {209, 642}, {208, 643}, {226, 644}, {224, 646},
    };
    const TVSProgram zero = ZeroProgram();
    const Dump base = PackOf(zero);
    for (const auto& [parameter, bit] : cases) {
        TVSProgram p = zero;
        p.SetParameter(static_cast<uint16_t>(parameter), 0x3FC0);
        const Dump dump = PackOf(p);
        EXPECT_EQ(DiffBits(base, dump), std::set<int>{bit}) << "parameter " << parameter;
        EXPECT_EQ(UnpackOf(dump).GetParameter(static_cast<uint16_t>(parameter)), 0x3FC0);
    }
}

TEST(ProgramCodec, NameFieldsAndTheirNormalForm) {
    struct Case {
        std::string name;
        std::string packedAs; // the same dump as this name
        std::string unpacked;
    };
    // Lower case packs as upper case, characters outside the alphabet such as - and 0 become
    // spaces, and what follows the eighth character is cut. Unpack drops trailing spaces but keeps
    // leading ones, so "X0 " comes back as X.
    const std::vector<Case> cases = {
        {"basic", "BASIC", "BASIC"}, {"A-B", "A B", "A B"},
        {"", "        ", ""},        {"ABCDEFGHIJ", "ABCDEFGH", "ABCDEFGH"},
        {"  X", "  X", "  X"},       {"X0 ", "X", "X"},
    };
    for (const auto& c : cases) {
        TVSProgram p;
        p.Name = c.name;
        TVSProgram q;
        q.Name = c.packedAs;
        EXPECT_EQ(PackOf(p), PackOf(q)) << c.name;
        EXPECT_EQ(UnpackOf(PackOf(p)).Name, c.unpacked) << c.name;
    }
    // Character k lies at bits 490 + 5k: code 0 (A) clears the five bits of a space.
    TVSProgram first = ZeroProgram();
    first.Name = "A";
    EXPECT_EQ(DiffBits(PackOf(ZeroProgram()), PackOf(first)),
              (std::set<int>{490, 491, 492, 493, 494}));
    TVSProgram a = ZeroProgram();
    // Seven leading spaces put the A at k = 7, which is bits 490 + 35 = 525 to 529.
    a.Name = "       A";
    EXPECT_EQ(DiffBits(PackOf(ZeroProgram()), PackOf(a)), (std::set<int>{525, 526, 527, 528, 529}));
}

TEST(ProgramCodec, SignedFieldsInTwosComplement) {
    struct Case {
        const char* what;
        std::function<int32_t&(TVSProgram&)> field;
        int first;
        int width;
        int32_t value;
        // The pattern is right-aligned in the field's width: -99 in eight bits is 256 - 99 = 157 =
        // 0x9D.
        uint32_t bits;
    };
    using P = TVSProgram;
    // Pan -64 and amount -128 lie below what SetParameter yields, but they fit the width, so the
    // codec must carry them unchanged.
    const std::vector<Case> cases = {
        {"mix x -64", [](P& p) -> int32_t& { return p.MixEnvelope.X[0]; }, 297, 7, -64, 0x40},
        {"mix y -1", [](P& p) -> int32_t& { return p.MixEnvelope.Y[0]; }, 332, 7, -1, 0x7F},
        {"amount -99", [](P& p) -> int32_t& { return p.Modulation.Amount[2]; }, 566, 8, -99, 0x9D},
        {"amount -128", [](P& p) -> int32_t& { return p.Modulation.Amount[5]; }, 590, 8, -128,
         0x80},
        {"pan 63", [](P& p) -> int32_t& { return p.VoiceControl.Pan[0]; }, 434, 7, 63, 0x3F},
        {"pan -63", [](P& p) -> int32_t& { return p.VoiceControl.Pan[0]; }, 434, 7, -63, 0x41},
        {"pan -64", [](P& p) -> int32_t& { return p.VoiceControl.Pan[7]; }, 483, 7, -64, 0x40},
    };
    for (const auto& c : cases) {
        TVSProgram p = ZeroProgram();
        c.field(p) = c.value;
        const Dump dump = PackOf(p);
        // The field is all zeros in the baseline, so the bits that differ are the ones of the
        // pattern. For 0x9D starting at bit 566 these are 566, 569, 570, 571 and 573.
        std::set<int> expected;
        for (int i = 0; i < c.width; ++i)
            if ((c.bits >> (c.width - 1 - i)) & 1)
                expected.insert(c.first + i);
        EXPECT_EQ(DiffBits(PackOf(ZeroProgram()), dump), expected) << c.what;
        TVSProgram back = UnpackOf(dump);
        EXPECT_EQ(c.field(back), c.value) << c.what;
    }
}

TEST(ProgramCodec, OutOfRangeValues) {
    // Pack keeps only the low bits of the field's width.
    TVSProgram p;
    // 40 is 101000 in binary; its low five bits leave 8.
    p.OscillatorGroup.Coarse[0] = 40;
    p.Modulation.Amount[0] = 200; // 7 bits: 200 & 0x7F = 72
    const TVSProgram back = UnpackOf(PackOf(p));
    EXPECT_EQ(back.OscillatorGroup.Coarse[0], 8);
    EXPECT_EQ(back.Modulation.Amount[0], 72);

    // Unpack keeps whatever the bit width holds.
    Dump full;
    // Every data bit is one. Unsigned fields then read their largest code, even above the
    // parameter's range, as with Loop 7 against a maximum of 6. Signed fields read -1, and eight
    // name codes of 31 are eight spaces, which are trimmed to nothing.
    full.fill(0x0F);
    const TVSProgram all = UnpackOf(full);
    EXPECT_EQ(all.OscillatorGroup.Coarse[1], 31);
    EXPECT_EQ(all.OscillatorGroup.Fine[2], 127);
    EXPECT_EQ(all.LFOGroup.Shape[0], 7);
    EXPECT_EQ(all.AmplifierEnvelope.Loop, 7);
    EXPECT_EQ(all.VoiceControl.KeyboardMode, 3);
    EXPECT_EQ(all.VoiceControl.Pan[4], -1);
    EXPECT_EQ(all.Modulation.Amount[3], -1);
    EXPECT_EQ(all.Name, "");
    EXPECT_TRUE(all.Modulation.Switch[48]);
}

TEST(ProgramCodec, HighNibblesAreIgnored) {
    std::mt19937 rng(7);
    const Dump clean = PackOf(RandomProgram(rng));
    Dump noisy = clean;
    // Changes a byte such as 0x05 to 0xF5, which leaves the four data bits alone.
    for (auto& byte : noisy)
        byte |= 0xF0;
    const TVSProgram a = UnpackOf(clean);
    const TVSProgram b = UnpackOf(noisy);
    EXPECT_EQ(PackOf(a), PackOf(b));
    EXPECT_EQ(a.Name, b.Name);
}

TEST(ProgramCodec, UnpackThenPackReproducesRandomDumps) {
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> nibble(0, 15);
    for (int round = 0; round < 2000; ++round) {
        Dump dump;
        for (auto& byte : dump)
            byte = static_cast<uint8_t>(nibble(rng));
        // Pack writes the nine spare bits, 647 to 655, as zero, so random bits left there could
        // not be reproduced.
        dump[161] &= 0x0E;
        dump[162] = dump[163] = 0;
        // Random nibbles fill a field to its whole width, so codes outside the parameter range,
        // such as a Loop of 7, must survive the trip too.
        ASSERT_EQ(PackOf(UnpackOf(dump)), dump) << "round " << round;
    }
}

TEST(ProgramCodec, PackThenUnpackKeepsEveryField) {
    std::mt19937 rng(99);
    for (int round = 0; round < 2000; ++round) {
        const TVSProgram p = RandomProgram(rng);
        const TVSProgram back = UnpackOf(PackOf(p));
        // The range includes numbers that name nothing; these read 0 on both sides.
        for (uint16_t parameter = 0; parameter < 227; ++parameter)
            ASSERT_EQ(back.GetParameter(parameter), p.GetParameter(parameter))
                << "round " << round << " parameter " << parameter;
        std::string trimmed = p.Name;
        // For an empty or all-space name find_last_not_of returns npos, and npos + 1 wraps to 0,
        // so the whole string is erased.
        trimmed.erase(trimmed.find_last_not_of(' ') + 1);
        ASSERT_EQ(back.Name, trimmed);
    }
}

} // namespace

namespace {

// Drives the cursor by hand, without Pack or Unpack: DumpData and BitPosition have to be set
// before the first call. Position n lies in byte n / 4, so 648 is the start of byte 162, in the
// spare part of the dump.
TEST(ProgramCodec, BitReaderAndWriterStayInsideTheDump) {
    // A heap buffer of exactly 164 bytes, so that the sanitizer sees any access beyond it.
    std::vector<uint8_t> dump(TVSProgram::DumpSize, 0);
    TVSProgram p;
    p.DumpData = dump.data();
    p.BitPosition = 648;
    p.WriteBits(0xA5, 8); // bytes 162 and 163
    EXPECT_EQ(dump[162], 0x0A);
    EXPECT_EQ(dump[163], 0x05);
    p.BitPosition = 653;
    // Bit 653 is the second bit of byte 163, which holds 0101. The bit before it is not part of
    // the write and stays 0, while 101 becomes 111.
    p.WriteBits(0x07, 3); // the last three bits
    EXPECT_EQ(dump[163], 0x07);
    p.BitPosition = 646;
    EXPECT_EQ(p.ReadBits(8), 0x29); // bits 646-653: 00 (byte 161), 1010 (162), 01 (163)
    EXPECT_EQ(p.BitPosition, 654);
    // Bits 654 and 655 are the last two in the buffer, both ones from the write above.
    EXPECT_EQ(p.ReadBits(2), 0x03);
}

} // namespace
