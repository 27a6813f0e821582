#include "JackPeerSession.h"

#include <gtest/gtest.h>

TJackPeerSession::TJackPeerSession(const QString& clientName) : FClientName(clientName) {}

TJackPeerSession::~TJackPeerSession() {
    Close();
}

void TJackPeerSession::Open(const TJackBounds& bounds) {
    QString failure;
    ASSERT_TRUE(Server.Start(failure)) << qPrintable(failure);
    Peer = std::make_unique<TJackMidiDriver>(FClientName + "-peer");
    Driver = std::make_unique<TJackMidiDriver>(FClientName, bounds);
    ASSERT_TRUE(Peer->Running() && Driver->Running()) << "no client of the new server";
    ASSERT_NO_FATAL_FAILURE(OpenPeer());
    InstallMidiDriver(Driver.get());
    FInstalled = true;
}

void TJackPeerSession::OpenPeer() {
    PeerIn = {};
    PeerOut = {};
    PeerIn =
        Peer->OpenVirtualInput("instrument in", [this](TMidiInputKind kind, const uint8_t*, int) {
            if (kind != TMidiInputKind::Lost)
                ++PeerReceived;
        });
    PeerOut = Peer->OpenVirtualOutput("instrument out");
    ASSERT_TRUE(PeerIn.Port && PeerOut.Port)
        << qPrintable(PeerIn.Status.Text + PeerOut.Status.Text);
}

void TJackPeerSession::Close() {
    if (!Peer && !Driver && !FInstalled)
        return;
    TWatchdog watchdog(30, "closing the ports and the JACK clients");
    PeerIn = {};
    PeerOut = {};
    Driver.reset();
    Peer.reset();
    if (FInstalled)
        InstallMidiDriver(nullptr);
    FInstalled = false;
}
