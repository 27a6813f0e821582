/*
 * Checks that a bank image is 100 program dumps of 164 bytes laid end to end in slot order, and
 * that packing and unpacking keep each program in its slot and leave the bank's own name alone.
 */
#include "ModelTestSupport.h"
#include "model/VSProgramBank.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> ImageOf(const TVSProgramBank& bank) {
    // The filler has bits above the low nibble, so a byte that Pack left unwritten would differ
    // from a program's own dump.
    std::vector<uint8_t> image(TVSProgramBank::ImageSize, 0x55);
    bank.Pack(image.data());
    return image;
}

TEST(ProgramBank, NewBank) {
    const TVSProgramBank bank;
    EXPECT_EQ(bank.Name, "new bank");
    for (const auto& p : bank.Programs) {
        EXPECT_EQ(p.Name, "BASIC");
        EXPECT_TRUE(p.IsInit());
    }
    const auto image = ImageOf(bank);
    ASSERT_EQ(image.size(), 16400u);
    const Dump basic = PackOf(TVSProgram());
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(std::equal(basic.begin(), basic.end(), image.begin() + 164 * i)) << i;
}

TEST(ProgramBank, PackThenUnpackKeepsProgramsInTheirPlaces) {
    std::mt19937 rng(3);
    TVSProgramBank bank;
    for (auto& p : bank.Programs)
        p = RandomProgram(rng);
    const auto image = ImageOf(bank);
    for (int i = 0; i < 100; ++i) {
        const Dump own = PackOf(bank.Programs[i]);
        EXPECT_TRUE(std::equal(own.begin(), own.end(), image.begin() + 164 * i)) << i;
    }

    TVSProgramBank other;
    other.Name = "kept";
    other.Unpack(image.data());
    EXPECT_EQ(other.Name, "kept");
    // Dumps are compared rather than names, as Unpack drops a name's trailing spaces.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(PackOf(other.Programs[i]), PackOf(bank.Programs[i])) << i;
    EXPECT_EQ(ImageOf(other), image);
}

TEST(ProgramBank, OneSlotChangesOneProgram) {
    TVSProgramBank bank;
    auto image = ImageOf(bank);
    TVSProgram p;
    p.Randomize([] { return 3; });
    // Slot 1 starts at offset 164.
    p.Pack(image.data() + 164);
    bank.Unpack(image.data());
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(bank.Programs[i].IsInit(), i != 1) << i;
    EXPECT_EQ(bank.Programs[1].Name, "RANDOM");
}

} // namespace
