#pragma once

// A session on a JACK server of the test's own (TJackServer), for the cases that stop, kill or
// restart it under the program's feet: the server started, a peer client of this process whose
// virtual ports "instrument in" and "instrument out" play the instrument's, and Tamrix's JACK
// driver made and installed. Close (also when the session goes) closes the peer's ports and both
// clients and uninstalls the driver, under a watchdog, before the server is stopped.

#include "tests/support/JackServer.h"

#include "platform/JackClient.h"
#include "platform/JackMidiDriver.h"

#include <QString>

#include <atomic>
#include <memory>

class TJackPeerSession {
public:
    // Tamrix's client is called clientName, the peer clientName and "-peer".
    explicit TJackPeerSession(const QString& clientName);
    ~TJackPeerSession();
    TJackPeerSession(const TJackPeerSession&) = delete;
    TJackPeerSession& operator=(const TJackPeerSession&) = delete;

    TJackServer Server; // first: the clients go before it
    std::unique_ptr<TJackMidiDriver> Peer;
    std::unique_ptr<TJackMidiDriver> Driver;
    TMidiOpened<TMidiInputPort> PeerIn;
    TMidiOpened<TMidiOutputPort> PeerOut;
    // The messages that reached the peer's input (what libjack lost on the way aside).
    std::atomic<int> PeerReceived{0};

    // The server started, both clients made (Tamrix's with these bounds), the peer's ports
    // opened and the driver installed; a fatal failure where one of them is missing.
    void Open(const TJackBounds& bounds = {});
    // The peer's ports, opened again (after a new server).
    void OpenPeer();
    // The peer's ports and both clients closed and the driver uninstalled, within 30 s.
    void Close();

private:
    const QString FClientName;
    bool FInstalled = false;
};
