#pragma once

// A session of a test over real MIDI ports: the machine's MIDI driver (scripts/test starts a
// JACK server) made and installed, tools/vs-sim as the instrument in a process of its own on a
// bank file of the session's own, its ports waited for, and an instrument link connected to them
// with the greeting received. Names carry this process's id: CTest runs the cases one after
// another on one server, and a port of a case before may still be going. When the session goes
// the simulator ends and the driver is uninstalled, also after a failure; whatever has ports open
// on the driver must be gone before.

#include "tests/support/SimProcess.h"

#include "model/VSProgramBank.h"
#include "platform/MidiDriver.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TProphetVSDevice;
class TScriptedDialogs;

class TRealPortSession {
public:
    // Tamrix's client is called clientPrefix and the id; patienceMs bounds the waits for the
    // simulator's ports and its greeting, only to keep a broken connection from hanging the run.
    TRealPortSession(const QString& clientPrefix, int patienceMs);
    ~TRealPortSession();
    TRealPortSession(const TRealPortSession&) = delete;
    TRealPortSession& operator=(const TRealPortSession&) = delete;

    const QString Tag;     // this process's id
    const QString SimName; // the simulator's client: its ports are "NAME in" and "NAME out"

    // The driver made and installed. Without a MIDI system the test fails where scripts/test
    // started one and is skipped elsewhere (RealPorts.h); then false, and the caller returns.
    bool Open();
    TMidiDriver& Driver() const { return *FDriver; }

    // The simulator's bank file, written into the session's folder.
    void WriteBank(const QByteArray& image);
    void WriteBank(const TVSProgramBank& bank);
    // The simulator with these options on that bank file (by default the one written), started,
    // and its ports listed by the driver. A simulator from before is ended first.
    void StartSim(const QStringList& options = {}, QString bankFile = {});
    TSimProcess& Sim() const { return *FSim; }
    // The positions of the simulator's ports in the driver's lists, or -1.
    int SimOutput() const;
    int SimInput() const;

    // The link's ports to the simulator's, found in the driver's latest lists, and the greeting
    // received by the simulator; a port that fails to open names what the dialogs were asked.
    void Connect(TProphetVSDevice& device, const TScriptedDialogs& dialogs);

private:
    const QString FClientName;
    const int FPatience;
    QTemporaryDir FFolder;
    std::unique_ptr<TMidiDriver> FDriver;
    bool FInstalled = false;
    std::unique_ptr<TSimProcess> FSim;
};
