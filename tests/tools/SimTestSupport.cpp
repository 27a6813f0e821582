/*
 * Fills an instrument's bank with random programs and packs programs into byte messages for
 * comparison.
 */
#include "SimTestSupport.h"

#include "tests/model/ModelTestSupport.h"

#include <random>

TSimInstrument DistinctInstrument() {
    TSimInstrument instrument;
    // The fixed seed starts each run alike.
    std::mt19937 rng(4);
    for (auto& program : instrument.Bank.Programs)
        program = RandomProgram(rng);
    return instrument;
}

TSimMessage Packed(const TVSProgram& program) {
    const Dump dump = PackOf(program);
    return {dump.begin(), dump.end()};
}
