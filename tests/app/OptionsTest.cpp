#include "app/Options.h"
#include "app/OptionsLinkSettings.h"

#include "SettingsSandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {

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
        const auto options = std::make_unique<TOptions>();
        ExpectLoaded(*options, c.expected);
    }
}

TEST(Options, FirstRunCreatesTheEmptyFileAtOnce) {
    TSettingsFolder folder;
    {
        TOptions options;
        EXPECT_TRUE(options.FirstRun);
        EXPECT_TRUE(QFileInfo::exists(folder.FileName()));
        EXPECT_EQ(folder.Read(), "");
        TOptions second; // a second start while the first still runs is no first run
        EXPECT_FALSE(second.FirstRun);
    }
    TOptions later;
    EXPECT_FALSE(later.FirstRun);
}

TEST(Options, WritesAllFiveValuesOnlyAtExit) {
    TSettingsFolder folder;
    folder.Write("PatchWriteEnabled=1\nSynchronizeEnabled=2\nMidiOutDevice=4294967295\n");
    const QString before = folder.Read();
    {
        TOptions options;
        options.BankWriteEnabled = true;
        options.MidiInDevice = 2;
        EXPECT_EQ(folder.Read(), before) << "nothing is saved before exit";
    }
    QSettings stored(folder.FileName(), QSettings::IniFormat);
    EXPECT_EQ(stored.allKeys().size(), 5);
    EXPECT_EQ(stored.value("SynchronizeEnabled").toString(), "1");
    EXPECT_EQ(stored.value("PatchWriteEnabled").toString(), "1");
    EXPECT_EQ(stored.value("BankWriteEnabled").toString(), "1");
    EXPECT_EQ(stored.value("MidiInDevice").toString(), "2");
    EXPECT_EQ(stored.value("MidiOutDevice").toString(), "-1");
    TOptions again;
    ExpectLoaded(again, {false, true, true, true, 2, -1});
}

TEST(Options, AStoreThatCannotBeCreatedLeavesTheDefaults) {
    TSettingsFolder folder;
    // A folder where the settings file should be: it can be neither read nor written.
    ASSERT_TRUE(QDir().mkpath(folder.FileName()));
    {
        TOptions options;
        ExpectLoaded(options, {true, false, false, false, 0, -1});
        options.PatchWriteEnabled = true;
    } // the save fails quietly
    EXPECT_TRUE(QFileInfo(folder.FileName()).isDir());
}

TEST(Options, LinkSettingsReadAndStoreTheOptions) {
    TSettingsFolder folder;
    TOptions options;
    TOptionsLinkSettings link(options);
    EXPECT_FALSE(link.PatchWriteEnabled());
    EXPECT_FALSE(link.SynchronizeEnabled());
    options.PatchWriteEnabled = true;
    options.SynchronizeEnabled = true;
    EXPECT_TRUE(link.PatchWriteEnabled());
    EXPECT_TRUE(link.SynchronizeEnabled());
    EXPECT_EQ(link.MidiInDevice(), 0);
    EXPECT_EQ(link.MidiOutDevice(), -1);
    link.StoreMidiDevices(1, 0);
    EXPECT_EQ(options.MidiInDevice, 1);
    EXPECT_EQ(options.MidiOutDevice, 0);
    EXPECT_EQ(link.MidiInDevice(), 1);
    EXPECT_EQ(link.MidiOutDevice(), 0);
}

} // namespace
