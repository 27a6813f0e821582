#pragma once

// TIO: the machine's MIDI ports, listed once through the installed driver when it is built, and
// never refreshed. Entry i of FInputNames is input port i. Entry 0 of FOutputNames is the mapper's
// place (port -1): it sends to the machine's first output port, as a mapper sends to the default
// device, and names it: "MIDI Mapper (first output: NAME)". Entry i from 1 is output port i - 1.
// Without any output port the output list is empty, without that first entry.

#include <QStringList>

class TIO {
public:
    // Entry 0 for the first output port of that name.
    static QString MapperName(const QString& firstOutput);

    TIO();

    int FInputCount = 0;
    int FOutputCount = 0; // output ports plus 1 for entry 0; 0 when there is no output port
    QStringList FInputNames;
    QStringList FOutputNames;
};

// The run's port lists, built and cleared by main (tests set their own).
extern TIO* MidiIO;
