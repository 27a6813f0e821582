#pragma once

// The main window's fixture over real MIDI ports: the run's objects on the machine's MIDI driver
// rather than the test driver (which stays uninstalled meanwhile), tools/vs-sim as the instrument
// (TRealPortSession), and the instrument link connected to it, greeting received. Skipped where
// there is no MIDI system, as the session is.

#include "tests/support/MainWindowFixture.h"
#include "tests/support/RealPortSession.h"

#include <QSize>
#include <QStringList>

class TRealPortWindowTest : public TMainWindowTest {
protected:
    // patienceMs: the session's bound on its waits.
    explicit TRealPortWindowTest(int patienceMs);

    TRealPortSession Session;

    // The main window's ports, then the session opened.
    void SetUp() override;
    // The simulator with these options on the bank file written (Session.WriteBank), the run's
    // objects built (Build, at that size), and the link connected to the simulator.
    void Start(const QStringList& simOptions = {}, QSize size = {});
};
