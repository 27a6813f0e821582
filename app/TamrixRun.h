#pragma once

// One run of the program, once the application object and the dialog seam are in place: the
// run's objects (TRunObjects) with the main window holding these panel rows, the main window
// shown maximised, the message loop, and everything taken down again in order. The MIDI driver
// is the installed one, or, given its maker, one made meanwhile without holding the window
// (TMidiStart). Returns the loop's result.

#include "MidiStart.h"
#include "forms/PanelRow.h"

int RunTamrix(const TPanelRows& rows, TMidiMaker maker = nullptr);

// Ends the run going on as File, Exit does, but without its questions (TMainForm::
// CloseWithoutQuestions) and without a message: the settings are written at once (a failure goes
// untold), and every event loop ends; the run's objects then go as at every end. Outside a run
// (a message of the exit) it ends the loop that runs.
void EndTamrixRun();
