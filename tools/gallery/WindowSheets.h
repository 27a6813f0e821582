#pragma once

// The gallery's sheets of the shell's windows: the main window with the MIDI monitor and its
// menus, the port dialog, the options dialog, the transfer window and the about box. Each window
// is built on the run's objects as the program builds them, with the test MIDI driver in place of
// the machine's ports and settings in a folder of the gallery's own.

#include "GallerySheet.h"

std::vector<TGallerySheet> WindowSheets();
