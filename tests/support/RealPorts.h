#pragma once

// What a test over real MIDI ports does without a MIDI system: where scripts/test has started
// one (TAMRIX_MIDI_EXPECTED is set), finding none means it has gone, and the test fails saying
// so; elsewhere the test is skipped.

#include <QtGlobal>

#include <gtest/gtest.h>

#define TAMRIX_REQUIRE_MIDI_SYSTEM(driver)                                                         \
    do {                                                                                           \
        if (!(driver).BackEnd().isEmpty())                                                         \
            break;                                                                                 \
        if (qEnvironmentVariableIsSet("TAMRIX_MIDI_EXPECTED"))                                     \
            FAIL() << "the JACK server that scripts/test started does not answer any more";        \
        GTEST_SKIP() << "no MIDI system here: no ALSA sequencer and no JACK server running "       \
                        "(scripts/test starts one)";                                               \
    } while (false)
