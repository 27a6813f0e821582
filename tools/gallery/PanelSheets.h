#pragma once

// The gallery's sheets of the panels, one sheet "panel-<name>" per panel: the panel on the initial
// program and on a program of the factory bank (when the real dumps are there), and the further
// states that show what else the panel can look like.

#include "GallerySheet.h"

std::vector<TGallerySheet> PanelSheets();
