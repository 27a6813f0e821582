#include "app/Options.h"
#include "app/OptionsLinkSettings.h"

#include "Fifo.h"
#include "platform/ScriptedDialogs.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/SettingsSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {

// What a load should give, in the order FirstRun, the three switches, input device, output device.
// The defaults are false for the switches, 0 for the input and -1 for the output.
struct TStored {
    bool FirstRun, Synchronize, PatchWrite, BankWrite;
    int32_t In, Out;
};

void ExpectLoaded(const TOptions& o, const TStored& e) {
    EXPECT_EQ(o.FirstRun, e.FirstRun);
    EXPECT_EQ(o.SynchronizeEnabled, e.Synchronize);
    EXPECT_EQ(o.PatchWriteEnabled, e.PatchWrite);
    EXPECT_EQ(o.BankWriteEnabled, e.BankWrite);
    EXPECT_EQ(o.MidiInDevice, e.In);
    EXPECT_EQ(o.MidiOutDevice, e.Out);
}

TEST(Options, LoadsWhatTheStoreHolds) {
    struct Case {
        const char* name;
        std::optional<QString> file; // nothing: no settings file at all
        TStored expected;
    };
    // Device numbers are taken as 32 bits, signed or unsigned: 4294967295 (2^32 - 1) wraps to -1,
    // while 4294967296 and -2147483649 fit neither form and leave the default. Only decimal whole
    // numbers count, so "true", "0x1" and "1.5" are ignored as well.
    const std::vector<Case> cases = {
        {"no file: first run, defaults", std::nullopt, {true, false, false, false, 0, -1}},
        {"empty file: defaults", "", {false, false, false, false, 0, -1}},
        {"only patch writing", "PatchWriteEnabled=1\n", {false, false, true, false, 0, -1}},
        {"all five",
         "SynchronizeEnabled=1\nPatchWriteEnabled=1\nBankWriteEnabled=1\nMidiInDevice=3\n"
         "MidiOutDevice=0\n",
         {false, true, true, true, 3, 0}},
        {"any non-zero number is true",
         "SynchronizeEnabled=2\nPatchWriteEnabled=-1\nBankWriteEnabled=4294967295\n",
         {false, true, true, true, 0, -1}},
        {"zero is false",
         "SynchronizeEnabled=0\nPatchWriteEnabled=0\nBankWriteEnabled=0\n",
         {false, false, false, false, 0, -1}},
        {"4294967295 is -1",
         "MidiInDevice=4294967295\nMidiOutDevice=4294967295\n",
         {false, false, false, false, -1, -1}},
        {"32-bit ends",
         "MidiInDevice=-2147483648\nMidiOutDevice=2147483647\n",
         {false, false, false, false, INT32_MIN, INT32_MAX}},
        {"32-bit ends the other way round",
         "MidiInDevice=2147483647\nMidiOutDevice=-2147483648\n",
         {false, false, false, false, INT32_MAX, INT32_MIN}},
        {"non-numbers keep their defaults",
         "SynchronizeEnabled=yes\nPatchWriteEnabled=true\nBankWriteEnabled=0x1\nMidiInDevice=abc\n"
         "MidiOutDevice=1.5\n",
         {false, false, false, false, 0, -1}},
        {"beyond 32 bits keeps its default",
         "MidiInDevice=4294967296\nMidiOutDevice=-2147483649\n",
         {false, false, false, false, 0, -1}},
        {"empty values keep their defaults",
         "PatchWriteEnabled=\nMidiOutDevice=\n",
         {false, false, false, false, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSettingsFolder folder;
        if (c.file)
            folder.Write(*c.file);
        // The constructor does the loading, so the file has to be written before this line.
        const auto options = std::make_unique<TOptions>();
        ExpectLoaded(*options, c.expected);
    }
}

TEST(Options, FirstRunCreatesTheEmptyFileAtOnce) {
    TSettingsFolder folder;
    {
        TOptions options;
        EXPECT_TRUE(options.FirstRun);
        // The constructor itself creates the file; that is how the second object below can tell
        // that a run has already begun.
        EXPECT_TRUE(QFileInfo::exists(folder.FileName()));
        EXPECT_EQ(folder.Read(), "");
        TOptions second; // a second start while the first still runs is no first run
        EXPECT_FALSE(second.FirstRun);
    }
    // Both objects have been destroyed and have saved by now, and a start after that is no first
    // run either.
    TOptions later;
    EXPECT_FALSE(later.FirstRun);
}

TEST(Options, WritesAllFiveValuesOnlyAtExit) {
    TSettingsFolder folder;
    // Values that load correctly but are not in the form the save uses: 2 must come back as 1, and
    // 4294967295 as -1.
    folder.Write("PatchWriteEnabled=1\nSynchronizeEnabled=2\nMidiOutDevice=4294967295\n");
    const QString before = folder.Read();
    {
        TOptions options;
        options.BankWriteEnabled = true;
        options.MidiInDevice = 2;
        EXPECT_EQ(folder.Read(), before) << "nothing is saved before exit";
    }
    // The block has ended, so the destructor has saved. The file is read with QSettings rather
    // than TOptions to see the stored text itself.
    QSettings stored(folder.FileName(), QSettings::IniFormat);
    // Exactly the five settings are stored; FirstRun is not among them.
    EXPECT_EQ(stored.allKeys().size(), 5);
    EXPECT_EQ(stored.value("SynchronizeEnabled").toString(), "1");
    EXPECT_EQ(stored.value("PatchWriteEnabled").toString(), "1");
    EXPECT_EQ(stored.value("BankWriteEnabled").toString(), "1");
    EXPECT_EQ(stored.value("MidiInDevice").toString(), "2");
    EXPECT_EQ(stored.value("MidiOutDevice").toString(), "-1");
    // Loading the saved file again must give the same values, including the two changed in the
    // block.
    TOptions again;
    ExpectLoaded(again, {false, true, true, true, 2, -1});
}

// Something other than a regular file where the settings file should be: it is neither read nor
// replaced, the run is a first run with the defaults, and nothing waits on it.
TEST(Options, AStoreThatIsNoRegularFileLeavesTheDefaultsAndStaysAsItWas) {
    enum TKind { Folder, Fifo, FifoWithWriter, Device };
    for (TKind kind : {Folder, Fifo, FifoWithWriter, Device}) {
        SCOPED_TRACE(kind);
        TSettingsFolder folder;
        const QByteArray path = QFile::encodeName(folder.FileName());
        std::unique_ptr<TFifo> fifo;
        if (kind == Folder) {
            ASSERT_TRUE(QDir().mkpath(folder.FileName()));
        } else if (kind == Device) {
            // A node of the test's own with the null device's numbers, where the machine lets
            // us make one.
            if (::mknod(path.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                continue;
        } else {
            // The two FIFO kinds wait at different places: without a writer a plain open for
            // reading blocks, while with one the open succeeds and the read blocks.
            fifo = std::make_unique<TFifo>(folder.FileName(), kind == FifoWithWriter);
        }
        {
            TOptions options;
            ExpectLoaded(options, {true, false, false, false, 0, -1});
            // A changed value gives the save at the end of the block something to store.
            options.PatchWriteEnabled = true;
        } // the save leaves it alone
        if (fifo) {
            // Asked only after the options are gone, so the watchdog has covered both the load and
            // the save. The call also ends the watch.
            EXPECT_FALSE(fifo->Blocked()) << "the settings waited on the FIFO";
        }
        struct stat info {};
        // lstat looks at the path itself, so a link put in its place would show up as a change of
        // type.
        ASSERT_EQ(::lstat(path.constData(), &info), 0);
        const mode_t expected = kind == Folder ? S_IFDIR : kind == Device ? S_IFCHR : S_IFIFO;
        EXPECT_EQ(info.st_mode & S_IFMT, expected);
    }
}

// The settings are written into a new file that then takes the old one's place, so a crash
// while they are written leaves the old file whole: a second name of the old file keeps the old
// content.
TEST(Options, TheSaveReplacesTheFileRatherThanWritingIntoIt) {
    TSettingsFolder folder;
    folder.Write("PatchWriteEnabled=1\nMidiInDevice=3\n");
    const QString before = folder.Read();
    const QString second = folder.FileName() + ".second";
    // A hard link gives the same file a second name. Writing in place would change what both names
    // show, whereas a new file under the first name leaves the second with the old content.
    ASSERT_TRUE(::link(QFile::encodeName(folder.FileName()).constData(),
                       QFile::encodeName(second).constData()) == 0);
    {
        TOptions options;
        options.MidiInDevice = 1;
    }
    QFile old(second);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(old.readAll()), before);
    QSettings stored(folder.FileName(), QSettings::IniFormat);
    EXPECT_EQ(stored.value("MidiInDevice").toString(), "1");
    // The setting that was not touched must be carried over into the new file too.
    EXPECT_EQ(stored.value("PatchWriteEnabled").toString(), "1");
}

// Save on a full disk (a file size limit below the new file's size) says so and leaves the old
// file byte for byte, whatever the file holds at exit: settings of another run, a file that
// QSettings cannot parse (whose status then hides the failed write), the empty file of a first
// run. With room, each is replaced. Save writes
// once: a second call and the destructor write nothing more.
TEST(Options, SaveOnAFullDiskSaysSoAndLeavesTheOldFileWhole) {
    struct Case {
        const char* name;
        std::optional<QByteArray> old; // nothing: a first run
    };
    const std::vector<Case> cases = {
        {"settings of another run", "[General]\nMidiInDevice=3\nPatchWriteEnabled=1\n"},
        {"a file that does not parse", "[General\nMidiInDevice=3\n"},
        {"a first run", std::nullopt},
    };
    for (const auto& c : cases) {
        for (const bool full : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (full ? ", full disk" : ", room"));
            TSettingsFolder folder;
            TScriptedDialogs dialogs;
            QString written;
            {
                TOptions options;
                if (c.old) { // what the file holds at exit (another run may have saved meanwhile)
                    QFile file(folder.FileName());
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    file.write(*c.old);
                }
                const QString before = folder.Read();
                options.MidiInDevice = 2;
                options.BankWriteEnabled = true;
                if (full)
                    dialogs.Answer(TMsgResult::OK);
                bool saved = false;
                {
                    const TFileSizeLimit limit{full ? rlim_t(before.size() / 2) : RLIM_INFINITY};
                    saved = options.Save();
                }
                EXPECT_EQ(saved, !full);
                EXPECT_EQ(dialogs.Asked(), full ? QStringList{"Error: " + folder.FileName() +
                                                              " could not be written."}
                                                : QStringList());
                EXPECT_EQ(TOptions::StoreName(), folder.FileName());
                written = folder.Read();
                if (full) {
                    EXPECT_EQ(written, before);
                } else {
                    QSettings stored(folder.FileName(), QSettings::IniFormat);
                    EXPECT_EQ(stored.value("MidiInDevice").toString(), "2");
                    EXPECT_EQ(stored.value("BankWriteEnabled").toString(), "1");
                }
                options.MidiInDevice = 5;
                EXPECT_EQ(options.Save(), !full);
            }
            EXPECT_EQ(folder.Read(), written) << "written once";
            EXPECT_EQ(dialogs.Messages.size(), full ? 1u : 0u);
        }
    }
}

TEST(Options, LinkSettingsReadAndStoreTheOptions) {
    TSettingsFolder folder;
    TOptions options;
    // The link settings refer to this options object and keep no copy: the switches changed below
    // show through at once, and stored devices appear in the options.
    TOptionsLinkSettings link(options);
    EXPECT_FALSE(link.PatchWriteEnabled());
    EXPECT_FALSE(link.SynchronizeEnabled());
    options.PatchWriteEnabled = true;
    options.SynchronizeEnabled = true;
    EXPECT_TRUE(link.PatchWriteEnabled());
    EXPECT_TRUE(link.SynchronizeEnabled());
    EXPECT_EQ(link.MidiInDevice(), 0);
    EXPECT_EQ(link.MidiOutDevice(), -1);
    // The input comes first, then the output; the two values differ, so swapping them would be
    // noticed.
    link.StoreMidiDevices(1, 0);
    EXPECT_EQ(options.MidiInDevice, 1);
    EXPECT_EQ(options.MidiOutDevice, 0);
    EXPECT_EQ(link.MidiInDevice(), 1);
    EXPECT_EQ(link.MidiOutDevice(), 0);
}

} // namespace
