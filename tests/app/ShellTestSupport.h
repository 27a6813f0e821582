#pragma once

// What the shell's tests share: the main window's fixture, answered by an in-process instrument
// (the simulator's logic) that holds a bank of numbered programs.

#include "run/PanelTable.h"
#include "tests/support/DialogTexts.h"
#include "tests/support/DumpBytes.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/QtPrinters.h"
#include "tools/vs-sim/SimInstrument.h"

#include <QByteArray>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// A program with random values and a name of its number, "PAA" for 0 to "PDV" for 99 (names
// have letters, 1-5 and blanks only).
TVSProgram NumberedProgram(int number);
std::string ProgramName(int number);

// Messages to the instrument as hex lines: a dump request, a program change on channel 0, a
// single-program dump.
QString Request(int program);
QString ProgramChange(int program);
QString DumpLine(int program, const TVSProgram& source);
// What an upload of programs `from` to 99 puts on the wire, once the request for `from` is out:
// each dump is answered by the request for the next program, then the program change to it.
QStringList UploadWire(int from);

// Moves a combo box to the entry with the keyboard, as a user would.
void Pick(QComboBox* box, int entry);
// Chooses a menu item with the mouse, as the user does: the menu in the bar, then the item.
void ChooseMenuItem(QMainWindow& window, QMenu* menu, QAction* item);
// The program's main window while one exists (for tests that run the program as main does).
TMainForm* MainWindow();
// A file's bytes, or none when it cannot be read.
QByteArray FileBytes(const QString& path);

class TShellTest : public TMainWindowTest {
protected:
    TSimInstrument Instrument;

    void SetUp() override; // the ports, then Build
    // Fresh objects (the settings folder stays) for the next row of a table.
    void Rebuild();

    // Opens input port 0 and output port 0 (the instrument's) and forgets the greeting.
    void Connect();
    // The instrument takes every message sent since it last looked and answers, until nothing
    // more is sent; the user-interface thread takes each answer as it arrives.
    // With `stop`, it stops before the next message once `stop` is true.
    void Serve(const std::function<bool()>& stop = {});
    void Choose(QMenu* menu, QAction* item) { ChooseMenuItem(*Form, menu, item); }
    // Whether the item shows a check mark when its menu is opened.
    bool CheckedInMenu(QMenu* menu, QAction* item);
    // Runs `steps` inside the modal loop that the next command opens.
    static void WhileModal(std::function<void()> steps);

    // A file, and the folder, of the test's own.
    QString TempPath(const QString& name) const;
    QString FilesPath() const;

private:
    std::size_t FServed = 0;
    QTemporaryDir FFiles;
};
