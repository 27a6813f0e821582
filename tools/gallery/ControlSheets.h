#pragma once

// The gallery's sheets of the instrument-style controls and the program's own button.

#include "GallerySheet.h"

std::vector<TGallerySheet> ControlSheets();
