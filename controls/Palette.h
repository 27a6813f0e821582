#pragma once

// The colours that the controls, the forms and the panels share, by their part in the look.

#include "controls/Color.h"

// The instrument's blue: faces of buttons, rockers and slider buttons, picture tags, the
// program buttons, the split key.
constexpr TColor clFace = 0xC06000;
// The face's darker blue: the slider's trench and its button without focus, button shading.
constexpr TColor clFaceDark = 0x803000;
// Lit edge of a raised face and its deep shadow.
constexpr TColor clFaceHighlight = 0xF0A000;
constexpr TColor clFaceShadow = 0x401800;
// A rocker's halves: the one standing out, and the one pushed in.
constexpr TColor clRockerLit = 0xE08000;
constexpr TColor clRockerShaded = 0xA07000;
// A lamp or a knob marker that is off or without focus; lit lamps and focused markers are clRed.
constexpr TColor clLampOff = 0x000050;
// The thin dark rim around lamps and rockers.
constexpr TColor clRim = 0x101010;
// The knob's dark end of its shading.
constexpr TColor clKnobDark = 0x303030;
// The main window's background behind the panels.
constexpr TColor clFrame = 0x202020;
// Texts of controls that are switched off (the repeat lamps of an envelope without a loop).
constexpr TColor clDimmedText = clGray;
