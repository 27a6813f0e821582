#include "platform/FileNameIconProvider.h"

#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        << qPrintable(path);
}

// Each entry's type as its name and kind tell it: a file's first bytes are never looked at (a
// read from some files never returns). Qt's own provider, which does look, tells the file without
// an extension by its contents, so the cases show the difference.
TEST(FileNameIconProvider, TellsAnEntryByItsNameAndKindAlone) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    Write(folder.filePath("picture"), png);
    Write(folder.filePath("notes.png"), "plain text, no picture");
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600), 0);

    const TFileNameIconProvider byNames;
    const QFileIconProvider qt;
    ASSERT_EQ(qt.type(QFileInfo(folder.filePath("picture"))), "PNG image")
        << "Qt's provider reads the file, which the first case relies on";
    struct TCase {
        const char* Name;
        QString Type;
    };
    const TCase cases[] = {
        {"picture", QMimeDatabase()
                        .mimeTypeForFile(folder.filePath("picture"), QMimeDatabase::MatchExtension)
                        .comment()},
        {"notes.png", "PNG image"},
        {"sub", qt.type(QFileInfo(folder.filePath("sub")))},
        {"pipe", qt.type(QFileInfo(folder.filePath("pipe")))},
    };
    for (const TCase& c : cases) {
        const QFileInfo info(folder.filePath(c.Name));
        EXPECT_EQ(byNames.type(info), c.Type) << c.Name;
        EXPECT_FALSE(byNames.icon(info).isNull() && !qt.icon(info).isNull()) << c.Name;
    }
    EXPECT_NE(byNames.type(QFileInfo(folder.filePath("picture"))), "PNG image");
}

} // namespace
