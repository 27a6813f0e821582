#pragma once

// What the benchmarks of windows share: the run's objects with the main window shown and
// connected to the test driver's ports "In" and "Out", and panels of the program's table open;
// the rows of the editor panels; and single-program dumps of random programs.

#include "app/MainForm.h"
#include "app/RunObjects.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TestMidiDriver.h"

#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

extern const QString In;
extern const QString Out;

// The 13 editor panels: every row of the table but the MIDI monitor and the librarian.
const std::vector<int>& EditorPanelRows();
// A row's Edit-menu caption without its accelerator mark, "Filter Envelope".
QString RowName(int row);

class TPanelStage {
public:
    explicit TPanelStage(std::initializer_list<int> rows);
    explicit TPanelStage(const std::vector<int>& rows);

    TMainForm& Form() const { return FRun->MainForm(); }
    TTestMidiDriver& Driver() { return FDriver; }
    TScriptedDialogs& Dialogs() { return FDialogs; }
    template <class TPanel>
    TPanel& Panel(int row) const {
        return *static_cast<TPanel*>(Form().FPanels[row]);
    }
    // The open panels side by side in a main window large enough to show each of them whole, so
    // that nothing they draw is clipped away.
    void Spread();

private:
    QTemporaryDir FSettings;
    TTestMidiDriver FDriver;
    TScriptedDialogs FDialogs;
    std::unique_ptr<TRunObjects> FRun;
};

// Single-program dumps (169 bytes, program `number`) of `count` random programs that differ in
// every field, so that each dump moves the panels' controls; the programs themselves beside them.
struct TRandomDumps {
    std::vector<TVSProgram> Programs;
    std::vector<std::vector<uint8_t>> Dumps;
};
TRandomDumps RandomDumps(int count, uint8_t number = 5);

// Whether every open editor panel shows every parameter of the edit buffer.
bool ShowsEditBuffer(const TMainForm& form);

// Lets everything posted run: the received messages, then the paints they asked for.
void Settle();

// Counts the paint events that widgets receive while it exists.
class TPaintCounter : public QObject {
public:
    TPaintCounter();
    ~TPaintCounter() override;
    int Paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
