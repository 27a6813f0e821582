#pragma once

// What the fuzz targets share. Their seeds are the instrument's own system-exclusive dumps
// (../shared/testdata/real/*.syx); a target that wants program data rather than MIDI takes the
// body of such a dump, so that the seeds' programs, not their envelopes, reach the code.

#include "model/VSProgram.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

// The bytes between F0 01 0A nn and the closing F7 of a program or bank dump; any other input
// as it is.
std::span<const uint8_t> DumpBody(const uint8_t* data, std::size_t size);

// A program as its dump, name included (trailing spaces of a name pack as nothing).
std::vector<uint8_t> Packed(const TVSProgram& program);

// Stops the run with a message when a property does not hold; libFuzzer keeps the input.
#define FUZZ_CHECK(condition, message)                                                             \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz check failed: %s (%s)\n", message, #condition);             \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
