// The table of the librarian's bank file formats: each row reads back what it writes, reads the
// largest file it writes, and names its extension in its filter.

#include "librarian/BankFileFormats.h"

#include "tests/support/DumpBytes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(BankFileFormats, EachRowReadsWhatItWrites) {
    TVSProgramBank full;
    TVSProgramBank some;
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
        std::srand(unsigned(p) + 1);
        full.Programs[p].Randomize();
        if (p % 7 == 3)
            some.Programs[p] = full.Programs[p];
    }
    std::set<QString> names, extensions;
    for (const TBankFileFormat& format : BankFileFormats()) {
        SCOPED_TRACE(qPrintable(format.Name));
        EXPECT_TRUE(names.insert(format.Name).second);
        EXPECT_TRUE(extensions.insert(format.Extension.toLower()).second);
        EXPECT_TRUE(format.Filter.contains("*." + format.Extension, Qt::CaseInsensitive));
        EXPECT_EQ(&BankFileFormatOf("bank." + format.Extension.toUpper()), &format);
        for (const TVSProgramBank* bank : {&full, &some}) {
            const QByteArray file = format.Write(*bank);
            EXPECT_LE(file.size(), format.Limit);
            const auto read = format.Read(file);
            ASSERT_TRUE(read);
            for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
                EXPECT_EQ(Packed(read->Bank.Programs[p]), Packed(bank->Programs[p]))
                    << "program " << p;
        }
    }
}

} // namespace
