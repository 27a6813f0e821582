#pragma once

// One run of the program, once the application object, the dialog seam and the MIDI driver are
// in place: the run's objects (TRunObjects) with the main window holding these panel rows, the
// main window shown maximised, the message loop, and everything taken down again in order.
// Returns the loop's result.

#include "forms/PanelRow.h"

int RunTamrix(const TPanelRows& rows);

// Ends the run going on as File, Exit does, but without its questions (TMainForm::
// CloseWithoutQuestions) and without a message: the settings are written at once (a failure goes
// untold), and every event loop ends; the run's objects then go as at every end. Outside a run
// (a message of the exit) it ends the loop that runs.
void EndTamrixRun();
