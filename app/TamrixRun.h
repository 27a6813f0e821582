#pragma once

// One run of the program, once the application object, the dialog seam and the MIDI driver are
// in place: builds the run's objects in start-up order (AppOptions, MidiIO, ProphetVS), shows
// the main window, runs the message loop, and takes everything down again: the main window and
// its panels first, so that no window outlives the model, then ProphetVS (which closes any port
// still open), MidiIO and last AppOptions, which writes the settings. Returns the loop's result.

int RunTamrix();
