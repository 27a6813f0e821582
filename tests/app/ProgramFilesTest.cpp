#include "app/ProgramFiles.h"

#include "platform/ScriptedDialogs.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Handed to ReadProgramFile, which puts the path in front of it when the size is wrong.
const QString Invalid = " does not appear to be a valid Tamrix patch file.";

// Each test gets its own folder and its own empty dialog record; the folder and its files are
// removed with the fixture.
class ProgramFiles : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    TScriptedDialogs Dialogs;

    QString Path(const QString& name) const { return QDir(Dir.path()).filePath(name); }
    // Fills the file with a repeating 0 to 15, so a byte tells where it came from: index 17 holds
    // 17 % 16 = 1. Size 0 gives an empty file. Returns the full path.
    QString Make(const QString& name, qint64 size) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes(size, '\0');
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char(i % 16);
        file.write(bytes);
        return file.fileName();
    }
};

TEST_F(ProgramFiles, AcceptsOnlyTheExactSize) {
    struct Case {
        qint64 fileSize;
        qsizetype expected;
        bool accepted;
    };
    // Both sizes are tried with one byte less, one byte more and each other's length, so neither
    // kind of file passes for the other.
    const std::vector<Case> cases = {
        {0, 164, false},       {163, 164, false},        {164, 164, true},
        {165, 164, false},     {16400, 164, false},      {0, 16400, false},
        {16399, 16400, false}, {16400, 16400, true},     {16401, 16400, false},
        {164, 16400, false},   {50'000'000, 164, false}, {50'000'000, 16400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileSize << " bytes, " << c.expected << " wanted");
        const QString path =
            c.fileSize > 100'000 ? Path("large.tzb") : Make("file.tzp", c.fileSize);
        // The large file is made by setting its length, without filling a buffer of 50,000,000
        // bytes.
        if (c.fileSize > 100'000) {
            QFile large(path);
            ASSERT_TRUE(large.open(QIODevice::WriteOnly));
            ASSERT_TRUE(large.resize(c.fileSize));
        }
        // Messages add up over the cases, and the checks below count on exactly one or none.
        Dialogs.Messages.clear();
        if (!c.accepted)
            Dialogs.Answer(TMsgResult::OK);
        const auto bytes = ReadProgramFile(path, c.expected, Invalid);
        EXPECT_EQ(bytes.has_value(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(bytes->size(), c.expected);
            // The pattern of Make at 17, which shows that the file's content came back and not
            // just its length.
            EXPECT_EQ(bytes->at(17), char(1));
            EXPECT_TRUE(Dialogs.Messages.empty());
        } else {
            ASSERT_EQ(Dialogs.Messages.size(), 1u);
            EXPECT_EQ(Dialogs.Messages[0].Text, path + Invalid);
            EXPECT_EQ(Dialogs.Messages[0].Caption, "Error");
            EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::OKCancel);
            EXPECT_EQ(Dialogs.Messages[0].Icon, TMsgIcon::Exclamation);
        }
    }
}

TEST_F(ProgramFiles, AFileThatCannotBeReadSaysSo) {
    // A missing file and a folder fail alike: neither can be opened for reading, so the size is
    // never the complaint.
    for (const QString& path : {Path("missing.tzp"), Dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        Dialogs.Messages.clear();
        Dialogs.Answer(TMsgResult::OK);
        EXPECT_FALSE(ReadProgramFile(path, 164, Invalid));
        ASSERT_EQ(Dialogs.Messages.size(), 1u);
        EXPECT_EQ(Dialogs.Messages[0].Text, path + " could not be read.");
        EXPECT_EQ(Dialogs.Messages[0].Caption, "Error");
        EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::OK);
    }
}

TEST_F(ProgramFiles, WritesTheWholeFileAndReplacesAnOldOne) {
    // Shorter than the new content and filled differently, so the comparison below fails if old
    // bytes stay.
    const QString path = Make("bank.tzb", 100);
    const QByteArray bytes(16400, '\x05');
    EXPECT_TRUE(WriteProgramFile(path, bytes));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(ProgramFiles, AFailedSaveSaysSoAndLeavesTheOldFileWhole) {
    // A folder cannot be replaced by a file; a name of 250 characters leaves no room for the
    // temporary file beside it (names end at 255), even for root.
    const QString longName = QString(246, 'x') + ".tzp";
    const QString oldFile = Make(longName, 164);
    for (const QString& path : {Dir.path(), oldFile}) {
        SCOPED_TRACE(path.toStdString());
        Dialogs.Messages.clear();
        Dialogs.Answer(TMsgResult::OK);
        // The new bytes are 0x0F throughout while the old file has 1 at index 17, so the check
        // there tells the two apart.
        EXPECT_FALSE(WriteProgramFile(path, QByteArray(164, '\x0F')));
        ASSERT_EQ(Dialogs.Messages.size(), 1u);
        EXPECT_EQ(Dialogs.Messages[0].Text, path + " could not be written.");
        EXPECT_EQ(Dialogs.Messages[0].Caption, "Error");
    }
    QFile old(oldFile);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray kept = old.readAll();
    ASSERT_EQ(kept.size(), 164);
    EXPECT_EQ(kept[17], char(1)) << "the old content";
    EXPECT_TRUE(QFileInfo(Dir.path()).isDir());
}

// A full disk: the new file cannot grow to its size. A patch, a system-exclusive file of about
// 30 programs and a bank fit QSaveFile's buffer or not; the limit stops the write at once, after
// the first byte, halfway or one byte short. Each save says so, and the old file stays byte for
// byte, with no temporary file left beside it.
TEST_F(ProgramFiles, ASaveOnAFullDiskSaysSoAndLeavesTheOldFileWhole) {
    for (const qsizetype size : {164, 5070, 16400}) {
        const QString path = Make("old.bin", 16400);
        QFile oldFile(path);
        ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
        const QByteArray old = oldFile.readAll();
        oldFile.close();
        for (const rlim_t limit : {rlim_t(0), rlim_t(1), rlim_t(size / 2), rlim_t(size - 1)}) {
            SCOPED_TRACE(testing::Message() << size << " bytes, room for " << limit);
            Dialogs.Messages.clear();
            Dialogs.Answer(TMsgResult::OK);
            bool written = true;
            {
                const TFileSizeLimit full(limit);
                written = WriteProgramFile(path, QByteArray(size, '\x0A'));
            }
            EXPECT_FALSE(written);
            ASSERT_EQ(Dialogs.Messages.size(), 1u);
            EXPECT_EQ(Dialogs.Messages[0].Text, path + " could not be written.");
            EXPECT_EQ(Dialogs.Messages[0].Caption, "Error");
            EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::OK);
            EXPECT_EQ(Dialogs.Messages[0].Icon, TMsgIcon::Exclamation);
            ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
            EXPECT_EQ(oldFile.readAll(), old);
            oldFile.close();
            EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{"old.bin"});
        }
        {
            const TFileSizeLimit room{rlim_t(size)}; // just enough
            EXPECT_TRUE(WriteProgramFile(path, QByteArray(size, '\x0A')));
        }
        ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(oldFile.readAll(), QByteArray(size, '\x0A'));
        oldFile.close();
    }
}

} // namespace
