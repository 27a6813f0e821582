#pragma once

#include "SimInstrument.h"

// A simulated instrument whose 100 programs all differ from each other and from the initial
// program, so that a test sees which one moved where.
TSimInstrument DistinctInstrument();

// The packed form of a program: what tests compare programs by.
TSimMessage Packed(const TVSProgram& program);
