#pragma once

// One run of the program, once the application object, the dialog seam and the MIDI driver are
// in place: the run's objects (TRunObjects) with the main window holding these panel rows, the
// main window shown maximised, the message loop, and everything taken down again in order.
// Returns the loop's result.

#include "forms/PanelRow.h"

int RunTamrix(const TPanelRows& rows);
