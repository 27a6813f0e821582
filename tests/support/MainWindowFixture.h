#pragma once

// The fixture of the tests through the main window (the shell's and the panels'): the run's
// objects as the program builds them, with the program's panel table or rows of the test's own,
// on the test MIDI driver with one input and one output port, scripted dialogs and a settings
// folder of the test's own; without the start-up routine, and with the main window's timer
// stopped: tests give it its ticks.

#include "app/MainForm.h"
#include "app/Options.h"
#include "app/RunObjects.h"
#include "midi/ProphetVS.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TestMidiDriver.h"
#include "tests/support/SettingsSandbox.h"

#include <QSize>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class TMainWindowTest : public ::testing::Test {
protected:
    static inline const QString In = "VS In";
    static inline const QString Out = "VS Out";

    TSettingsFolder Folder;
    TTestMidiDriver Driver;
    TScriptedDialogs Dialogs;
    // The rows that Build gives the main window: the program's table unless the test changes it
    // before.
    TPanelRows Rows;
    std::unique_ptr<TRunObjects> Run;
    TOptions* Options = nullptr;
    TProphetVS* VS = nullptr;
    TMainForm* Form = nullptr;

    TMainWindowTest();
    // The ports; the tests close the main window without a message loop to end.
    void SetUp() override;
    // Destroy, and the deferred deletions.
    void TearDown() override;
    // The run's objects as the program builds them, with the main window shown (at `size` where
    // one is given); and down again.
    void Build(QSize size = {});
    void Destroy();

    // What was sent since the last take (or Build, or Forget), as hex lines.
    QStringList TakeSent();
    void Forget();
    static void Pump();

protected:
    std::vector<TTestMidiDriver::TSent> Take();

private:
    std::size_t FTaken = 0;
};
