#pragma once

// TMidiStart: the MIDI system opened without holding the user-interface thread. A thread of its
// own makes the driver (a JACK server that is slow or stopped can take seconds to answer) and
// lists its ports; the user-interface thread's event loop then installs the driver
// (InstallMidiDriver) and gives the lists to the run's TIO, which was built without them
// (TIO::TLater). Meanwhile the window shows and paints, and whatever needs the ports waits for
// them with TIO::Await.

#include <QObject>

#include <functional>
#include <memory>
#include <thread>

class TIO;
class TMidiDriver;

using TMidiMaker = std::function<std::unique_ptr<TMidiDriver>()>;

class TMidiStart {
public:
    TMidiStart(TMidiMaker maker, TIO& io);
    // Waits for the thread if it is still making the driver; then uninstalls the driver and
    // destroys it (its ports must be closed by then).
    ~TMidiStart();
    TMidiStart(const TMidiStart&) = delete;
    TMidiStart& operator=(const TMidiStart&) = delete;

private:
    std::unique_ptr<TMidiDriver> FDriver; // written by the thread, read once it has ended
    std::unique_ptr<TIO> FLists;          // the same
    bool FInstalled = false;
    QObject FContext; // the hand-over runs on it; it goes with this object, unrun if late
    std::thread FThread;
};
