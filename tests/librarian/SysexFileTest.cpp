// The librarian's system-exclusive files as bytes: what Save Sysex writes, and which files Load
// Sysex takes and which it refuses.

#include "librarian/SysexFile.h"

#include "tests/support/DumpBytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The length is passed explicitly, so zero bytes inside a message are copied like the rest and do
// not end the array early.
QByteArray Bytes(const TBytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The C generator is seeded before Randomize draws from it, so a given seed yields the same
// program at each call.
TVSProgram Named(const char* name, unsigned seed) {
    std::srand(seed);
    TVSProgram program;
    program.Randomize();
    program.SetName(name);
    return program;
}

TEST(SysexFile, OneMessageForEachProgramThatIsNotTheInitialOne) {
    TVSProgramBank bank;
    EXPECT_TRUE(SysexFile(bank).isEmpty());
    bank.Programs[10] = Named("TEN", 10);
    bank.Programs[3] = Named("THREE", 3);
    bank.Programs[50].SetName("RENAMED"); // initial in every parameter: left out
    // The slots were filled in the order 10, 3, yet the messages must come out in ascending slot
    // order.
    EXPECT_EQ(SysexFile(bank),
              Bytes(SingleDump(3, bank.Programs[3])) + Bytes(SingleDump(10, bank.Programs[10])));
    // Two messages of 169 bytes: four header bytes, 164 of packed program and the end byte.
    EXPECT_EQ(SysexFile(bank).size(), 338);
}

TEST(SysexFile, ReadsRunsOfSingleProgramsAndWholeBanks) {
    TVSProgramBank bank;
    // Each slot has its own seed, so a program read into the wrong slot shows up as a mismatch.
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        bank.Programs[p] = Named("P", unsigned(p) + 1);
    const auto same = [](const TVSProgram& a, const TVSProgram& b) {
        return Packed(a) == Packed(b);
    };

    // Every program: the file Save Sysex writes of a full bank, the largest one read.
    const QByteArray full = SysexFile(bank);
    // 100 messages of 169 bytes make 16900. This needs every random program to differ from the
    // initial one, which would be left out.
    ASSERT_EQ(full.size(), SysexFileLimit);
    auto read = ReadSysexFile(full);
    ASSERT_TRUE(read);
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
        EXPECT_TRUE(same(read->Bank.Programs[p], bank.Programs[p])) << p;
        EXPECT_TRUE(read->Carried[p]) << p;
    }

    // Programs 7 and 93, in descending order, and 7 named twice: the later message holds.
    read = ReadSysexFile(Bytes(SingleDump(93, bank.Programs[93])) +
                         Bytes(SingleDump(7, bank.Programs[1])) +
                         Bytes(SingleDump(7, bank.Programs[7])));
    ASSERT_TRUE(read);
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
        EXPECT_EQ(read->Carried[p], p == 7 || p == 93) << p;
        // Slot 7 must hold program 7, not the data of program 1 that the earlier message put
        // there; slots that no message names stay initial.
        EXPECT_TRUE(
            same(read->Bank.Programs[p], p == 7 || p == 93 ? bank.Programs[p] : TVSProgram()))
            << p;
    }

    read = ReadSysexFile(Bytes(BankDump(bank)));
    ASSERT_TRUE(read);
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        EXPECT_TRUE(same(read->Bank.Programs[p], bank.Programs[p]) && read->Carried[p]) << p;

    // The file of an empty bank.
    read = ReadSysexFile(QByteArray());
    // Zero bytes count as a successful read that carries nothing, because that is what an
    // unchanged bank is written as.
    ASSERT_TRUE(read);
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        EXPECT_TRUE(read->Bank.Programs[p].IsInit() && !read->Carried[p]) << p;
}

TEST(SysexFile, RefusesAnythingElseWhole) {
    TVSProgramBank bank;
    bank.Programs[0] = Named("A", 1);
    const QByteArray one = Bytes(SingleDump(4, bank.Programs[0]));
    const QByteArray whole = Bytes(BankDump(bank));
    // The array comes in by value and detaches on the write, so the original stays intact for the
    // rows that follow.
    const auto changed = [](QByteArray bytes, qsizetype at, char value) {
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // In a single dump, byte 0 starts the message, 1 is the manufacturer, 2 the kind, 3 the
    // program number, 4 to 167 the data and 168 the end. The bank dump has the same four-byte
    // header, then 100 times 164 data bytes, which puts its end byte at 16404.
    const std::vector<Case> cases = {
        {"a message cut short", one.left(168)},
        {"a message and a half", one + one.left(100)},
        {"a byte after the messages", one + one + QByteArray(1, '\xF7')},
        {"a byte between them", one + QByteArray(1, '\x00') + one.left(168)},
        {"program 100", changed(one, 3, 100)},
        {"another manufacturer", changed(one, 1, 0x02)},
        {"a request, not a dump", changed(one, 2, 0x00)},
        {"no end byte", changed(one, 168, 0x00)},
        {"no start byte", changed(one, 0, 0x00)},
        {"a status byte among the data", changed(one, 90, char(0xF7))},
        {"a data byte of 0x80", changed(one, 5, char(0x80))},
        {"the bank cut short", whole.left(16404)},
        {"the bank and a byte more", whole + QByteArray(1, '\xF7')},
        {"the bank without its end byte", changed(whole, 16404, 0x00)},
        {"a bank of another kind", changed(whole, 3, 0x7F)},
        {"the bank and a program", whole + one},
        {"101 programs", SysexFile([&] {
                             // All slots get the same changed program so that none is left out:
                             // 16900 bytes, and one more message makes 17069, over the limit.
                             TVSProgramBank full;
                             for (TVSProgram& program : full.Programs)
                                 program = bank.Programs[0];
                             return full;
                         }()) +
                             one},
        {"the greeting", QByteArray::fromHex("F0017EF7")},
    };
    // Good messages at the front do not rescue a file: a message and a half gives no result at
    // all, not one program.
    for (const Case& c : cases)
        EXPECT_FALSE(ReadSysexFile(c.bytes)) << c.name;
}

TEST(SysexFile, ReadsTheRealBanks) {
    // This one file stands for the whole set: without it the test is skipped, with it a missing
    // bank file is a failure.
    if (!RealDump("single-basic.syx"))
        GTEST_SKIP() << "the real dumps are not here";
    for (const char* name : {"factory-bank-set1.syx", "factory-bank-biterrors.syx",
                             "rom-cart-bank.syx", "user-bank-cary.syx", "cart-a1-garbled.syx"}) {
        const std::optional<TBytes> file = RealDump(name);
        ASSERT_TRUE(file) << name;
        const auto read = ReadSysexFile(Bytes(*file));
        ASSERT_TRUE(read) << name;
        for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
            // Packing the program again must give back the file's own bytes. Program p starts at 4
            // + p * 164, so program 1 at 168 and program 99 at 16240. std::equal gets no end for
            // the file, which must therefore reach at least byte 16404.
            const TBytes packed = Packed(read->Bank.Programs[p]);
            EXPECT_TRUE(std::equal(packed.begin(), packed.end(),
                                   file->begin() + 4 + p * TVSProgram::DumpSize))
                << name << " program " << p;
        }
    }
    const auto single = RealDump("single-basic.syx");
    ASSERT_TRUE(single);
    const auto read = ReadSysexFile(Bytes(*single));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->Carried[0]);
    EXPECT_EQ(read->Bank.Programs[0].GetName(), "BASIC");
    EXPECT_FALSE(ReadSysexFile(Bytes(*RealDump("factory-waves.syx")))) << "32 waves, no programs";
}

} // namespace
