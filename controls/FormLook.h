#pragma once

// The look that every window of the program shares: a background colour (black for the panels
// and dialogs), white text and the panel font, white italic Arial of 11 pixels.

#include "Color.h"

class QWidget;

void SetFormLook(QWidget& form, TColor background = clBlack);
