// Paths that are no regular file (a FIFO, a device) handed to the patch and bank commands: they
// are neither read nor replaced, and nothing waits on them. A command that blocks on a FIFO is
// set free by the FIFO's watchdog after a few seconds and fails the test.

#include "Fifo.h"
#include "ShellTestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <memory>

namespace {

using SpecialFiles = TShellTest;

// What stands at the path of one row.
enum class TKind { Fifo, FifoWithWriter, LinkToFifo, DevZero, DevNull };

struct TSpecial {
    TKind Kind;
    const char* Name;
};

const TSpecial Specials[] = {
    {TKind::Fifo, "a FIFO"},
    {TKind::FifoWithWriter, "a FIFO with a writer that writes nothing"},
    {TKind::LinkToFifo, "a link to a FIFO"},
    {TKind::DevZero, "/dev/zero"},
    {TKind::DevNull, "/dev/null"},
};

// The path of a row; a FIFO made for it is kept in `fifo`.
QString Make(const TSpecial& special, const QString& folder, std::unique_ptr<TFifo>& fifo) {
    const QString fifoPath = folder + "/fifo.tzp";
    switch (special.Kind) {
    case TKind::Fifo:
    case TKind::FifoWithWriter:
        fifo = std::make_unique<TFifo>(fifoPath, special.Kind == TKind::FifoWithWriter);
        return fifoPath;
    case TKind::LinkToFifo:
        fifo = std::make_unique<TFifo>(fifoPath);
        EXPECT_TRUE(QFile::link(fifoPath, folder + "/link.tzp"));
        return folder + "/link.tzp";
    case TKind::DevZero:
        return "/dev/zero";
    case TKind::DevNull:
        return "/dev/null";
    }
    return {};
}

TEST_F(SpecialFiles, OpenPatchAndDownloadBankReadOnlyRegularFiles) {
    for (bool patch : {true, false}) {
        for (const TSpecial& special : Specials) {
            SCOPED_TRACE(std::string(patch ? "Open patch: " : "Download bank: ") + special.Name);
            Rebuild();
            Options->BankWriteEnabled = true;
            Options->PatchWriteEnabled = true;
            QTemporaryDir folder;
            std::unique_ptr<TFifo> fifo;
            const QString path = Make(special, folder.path(), fifo);
            if (!patch)
                Dialogs.Answer(TMsgResult::OK); // replace all patches
            Dialogs.AnswerFile(path);
            Dialogs.Answer(TMsgResult::OK); // the error
            Choose(Form->File1, patch ? Form->LoadMenu : Form->DownloadBank);
            if (fifo) {
                EXPECT_FALSE(fifo->Blocked()) << "the command waited on the FIFO";
            }
            QStringList expected{"Error: " + path + " could not be read."};
            if (!patch)
                expected.prepend(ReplaceAll);
            EXPECT_EQ(Dialogs.Asked(), expected);
            EXPECT_TRUE(VS->FEditBuffer.IsInit());
            for (const TVSProgram& program : VS->FBank.Programs)
                ASSERT_TRUE(program.IsInit());
            EXPECT_EQ(Form->FTransfer.FState, TTransferMachine::Idle);
        }
    }
}

TEST_F(SpecialFiles, SavePatchLeavesWhatIsNoRegularFileAlone) {
    QTemporaryDir folder;
    const QString fifoPath = folder.path() + "/fifo.tzp";
    TFifo fifo(fifoPath);
    const QString link = folder.path() + "/link.tzp";
    ASSERT_TRUE(QFile::link(fifoPath, link));
    // A device node of the test's own (the null device's numbers), where the machine lets us
    // make one: a save that replaced it would do no harm here.
    const QString device = folder.path() + "/device.tzp";
    const bool haveDevice =
        ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    QStringList paths{fifoPath, link};
    if (haveDevice)
        paths << device;
    VS->FEditBuffer = NumberedProgram(4);
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        Dialogs.Messages.clear();
        Dialogs.AnswerFile(path);
        Dialogs.Answer(TMsgResult::OK);
        Choose(Form->File1, Form->SaveMenu);
        EXPECT_EQ(Dialogs.Asked(), QStringList{"Error: " + path + " could not be written."});
    }
    EXPECT_FALSE(fifo.Blocked()) << "the save waited on the FIFO";
    EXPECT_TRUE(IsFifo(fifoPath));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    if (haveDevice) {
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device node is still one";
    }
}

} // namespace
