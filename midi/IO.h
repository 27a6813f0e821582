#pragma once

// TIO: the machine's MIDI ports, listed once through the installed driver when it is built, and
// never refreshed. Entry i of FInputNames is input port i. Entry 0 of FOutputNames is the
// program's own virtual output port (TMidiDevice::VirtualOutputName, port -1), which the user
// connects to the instrument; where the driver has no virtual ports it stands for the first
// output port and shows its name. Entry i from 1 is output port i - 1. Without any output port
// the output list is empty, without that first entry.

#include <QStringList>

class TIO {
public:
    TIO();

    int FInputCount = 0;
    int FOutputCount = 0; // output ports plus 1 for entry 0; 0 when there is no output port
    QStringList FInputNames;
    QStringList FOutputNames;
};

// The run's port lists, built and cleared by main (tests set their own).
extern TIO* MidiIO;
