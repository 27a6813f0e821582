#pragma once

// Programs for the panel tests and benchmarks: random fields that move every control of the
// panels.

#include "model/VSProgram.h"

// A program of random fields, each within its controls' ranges (the keyboard mode, the split point,
// the program volume and the pans included), named by the seed.
TVSProgram RandomPanelProgram(unsigned seed);
