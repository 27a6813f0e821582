#pragma once

// The scene of one gallery picture: the run's objects as the program builds them, with the
// program's panel table, on two input and two output ports of the test MIDI driver, settings in
// a folder of their own and no start-up; and the shot of a window as the user sees it.

#include "app/MainForm.h"
#include "app/Options.h"
#include "app/RunObjects.h"
#include "midi/ProphetVS.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TestMidiDriver.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

extern const QString In1;
extern const QString In2;
extern const QString Out1;
extern const QString Out2;

// How far a shot stands from its sheet window's corner.
inline constexpr int ShotInset = 4;

// Lets posted events and paints run.
void Settle();

class TStage {
public:
    TStage();

    TMainForm& Form() const { return FRun->MainForm(); }
    TOptions& Options() const { return FRun->Options(); }
    TProphetVS& Instrument() const { return FRun->Instrument(); }
    TTestMidiDriver& Driver() { return FDriver; }

private:
    QTemporaryDir FSettings;
    TTestMidiDriver FDriver;
    TScriptedDialogs FDialogs; // a question that nobody answers ends the gallery loudly
    std::unique_ptr<TRunObjects> FRun;
};

// The window as the user sees it, for the sheet: a title bar with its caption over what the
// window shows, put into the sheet's window.
QWidget* Shot(QWidget* sheetWindow, QWidget& shown);

// A program of the factory bank among the real instrument dumps, when they are there.
std::optional<TVSProgram> FactoryProgram(int number);
