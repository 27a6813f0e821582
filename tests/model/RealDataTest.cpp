// Public dumps of the instrument that nobody here wrote; skipped where the folder is missing.

#include "ModelTestSupport.h"
#include "model/VSProgramBank.h"

#include <gtest/gtest.h>

namespace {

// A 4-byte header, the packed bank and one closing byte.
constexpr int BankMessageSize = 4 + TVSProgramBank::ImageSize + 1;

// Gives an empty vector when the folder is missing, so a test has to skip before it uses the
// bytes.
std::vector<uint8_t> ReadReal(const std::string& file) {
    const auto folder = RealDataFolder();
    if (!folder)
        return {};
    return ReadFile(*folder + "/" + file);
}

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body,
// ahead of the first read; in a helper it would leave only the helper. The unquoted
// TAMRIX_REAL_DATA must expand to a string literal, because it is joined with its neighbours at
// compile time.
#define SKIP_WITHOUT_REAL_DATA()                                                                   \
    if (!RealDataFolder())                                                                         \
    GTEST_SKIP() << "real instrument dumps not found (" TAMRIX_REAL_DATA                           \
                    "); set TAMRIX_REAL_DATA to run these tests"

// Steps over the 4 header bytes. Unpack gets a bare pointer and no length, so the message must
// hold a whole bank after the header.
TVSProgramBank BankOf(const std::vector<uint8_t>& message) {
    TVSProgramBank bank;
    bank.Unpack(message.data() + 4);
    return bank;
}

TEST(RealData, FactoryBankNames) {
    SKIP_WITHOUT_REAL_DATA();
    const auto message = ReadReal("factory-bank-set1.syx");
    ASSERT_EQ(message.size(), static_cast<std::size_t>(BankMessageSize));
    ASSERT_EQ(std::vector<uint8_t>(message.begin(), message.begin() + 4),
              (std::vector<uint8_t>{0xF0, 0x01, 0x0A, 0x64}));
    const TVSProgramBank bank = BankOf(message);
    // Program by program as the folder's README lists them.
    const std::vector<std::string> names = {
        "ZENNY 1",  "CHOIR 1",  "PACBELL",  "VOLKANIK", "STRING 1", "FEEDBACK", "DIGIMBA",
        "COMPBASS", "STEEL DR", "REVERB",   "ORGAN 1",  "VOCAL 1",  "REPEATER", "JAZGITAR",
        "STRING 2", "DIGICLAV", "RONZONI",  "TWANGBA3", "KEYVEX",   "ELECDRUM", "E PIANO1",
        "CARLOS",   "LOOP 1",   "HEAVY 1",  "FILSTRNG", "MASS 1",   "FILGLASS", "PINGPONG",
        "CARIBEAN", "ZX4",      "VS1SWEEP", "ELFIN",    "ZARG 1",   "CHIFF 1",  "TRIAD",
        "SQUARES",  "SLOWBELL", "ZENNY 2",  "ROADSY 1", "NORCHTRA", "IS THERE", "ANAHORN",
        "WORLOX",   "MASS 2",   "SATIR",    "SASINSAM", "CLAVIBEL", "COMPBAS2", "CHOIRBEL",
        "AMBIENCE", "THING",    "WOODWIND", "GASEOSA",  "WEEPY",    "FRIPPINO", "WROKROCK",
        "HARLOOP",  "TAKBASS",  "WOODMETL", "ACIDRAIN", "ZANG",     "GLASSHRN", "STEWKEY",
        "TAKATTAK", "SPACE",    "KALIMBA",  "PERKEY 1", "TABLOID",  "ORGIZM",   "FILMUSIC",
        "CHINABL1", "SYNHORN",  "VIBRELES", "EMARIMBA", "TECHOIRD", "DIGIDUDE", "ARNOUD",
        "TWANGBA4", "RESBASS",  "ELECDRM2", "ORGAN 2",  "ROVING",   "BELTONE1", "BLUNTOBJ",
        "ANAGLIDE", "BELTONE2", "XWANG",    "CLACY",    "SAMPHOLD", "ELYSE",    "PIPE ORG",
        "NITEMARE", "VECTORFX", "SOUND FX", "DADADUM",  "FILTERFX", "CHINABL2", "TWANGBAS",
        "FILTRES",  "TOYPLANE",
    };
    // The list must have its full length before the loop indexes it.
    ASSERT_EQ(names.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(bank.Programs[i].Name, names[i]) << "program " << i;
}

TEST(RealData, BitErrorsCopyDiffersWhereItsReadmeSays) {
    SKIP_WITHOUT_REAL_DATA();
    const TVSProgramBank clean = BankOf(ReadReal("factory-bank-set1.syx"));
    const TVSProgramBank damaged = BankOf(ReadReal("factory-bank-biterrors.syx"));
    EXPECT_EQ(clean.Programs[31].Name, "ELFIN");
    // N is code 13 and P is code 15 in the name alphabet, so one flipped bit, worth 2, turns the
    // one into the other.
    EXPECT_EQ(damaged.Programs[31].Name, "ELFIP");
    // Amplifier level 2 of program 77 has its top bit set: 44 becomes 108, beyond the range.
    auto levels = clean.Programs[77].AmplifierEnvelope.Level;
    EXPECT_EQ(levels[2], 44);
    // Only this entry of the copied levels is patched, so the comparison also proves the other
    // three unchanged. 108 is 44 + 64 and must come through Unpack without being clamped.
    levels[2] = 108;
    EXPECT_EQ(damaged.Programs[77].AmplifierEnvelope.Level, levels);
}

// The damaged bank is included, so unpacking may neither clamp nor tidy a value: a level of 108
// has to be packed as 108 again.
TEST(RealData, UnpackThenPackReproducesEveryProgram) {
    SKIP_WITHOUT_REAL_DATA();
    for (const char* file : {"factory-bank-set1.syx", "factory-bank-biterrors.syx",
                             "rom-cart-bank.syx", "user-bank-cary.syx", "cart-a1-garbled.syx"}) {
        const auto message = ReadReal(file);
        ASSERT_EQ(message.size(), static_cast<std::size_t>(BankMessageSize)) << file;
        for (int i = 0; i < TVSProgramBank::ProgramCount; ++i) {
            Dump dump;
            // Program i starts at byte 4 + 164 * i, for example program 2 at byte 332.
            std::copy_n(message.begin() + 4 + 164 * i, 164, dump.begin());
            EXPECT_EQ(PackOf(UnpackOf(dump)), dump) << file << " program " << i;
        }
        // The whole image round-trips through the bank as well.
        std::vector<uint8_t> image(TVSProgramBank::ImageSize);
        BankOf(message).Pack(image.data());
        // The comparison starts after the header and ends with the image, which leaves the closing
        // byte out.
        EXPECT_TRUE(std::equal(image.begin(), image.end(), message.begin() + 4)) << file;
    }
}

TEST(RealData, SingleDumpIsBasic) {
    SKIP_WITHOUT_REAL_DATA();
    const auto message = ReadReal("single-basic.syx");
    // 4 header bytes, 164 for the one program and 1 closing byte.
    ASSERT_EQ(message.size(), 169u);
    Dump dump;
    std::copy_n(message.begin() + 4, 164, dump.begin());
    const TVSProgram p = UnpackOf(dump);
    EXPECT_EQ(p.Name, "BASIC");
    EXPECT_EQ(PackOf(p), dump);
}

// O is code 14 in the name alphabet, which has no digit 0 to confuse it with. Programs 0 and 99
// are also the first and last names of the factory list's range.
TEST(RealData, NamesWithTheLetterO) {
    SKIP_WITHOUT_REAL_DATA();
    const TVSProgramBank bank = BankOf(ReadReal("user-bank-cary.syx"));
    EXPECT_EQ(bank.Programs[0].Name, "ZANDOR");
    EXPECT_EQ(bank.Programs[99].Name, "PROFETUS");
}

} // namespace
