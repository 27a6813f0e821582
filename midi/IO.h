#pragma once

// TIO: the machine's MIDI ports, listed once through the installed driver when it is built, and
// never refreshed. Entry i of FInputNames is input port i. Entry 0 of FOutputNames is the mapper's
// place (port -1): it sends to the machine's first output port, as a mapper sends to the default
// device, and names it: "MIDI Mapper (first output: NAME)". Entry i from 1 is output port i - 1.
// Without any output port the output list is empty, without that first entry.
//
// The lists may also come later, while the MIDI system opens off the user-interface thread
// (TIO::TLater, then Take): until then they are empty, and Await serves the event loop until
// they are known.

#include <QStringList>

#include <vector>

class QEventLoop;
class TMidiDriver;

class TIO {
public:
    // Entry 0 for the first output port of that name.
    static QString MapperName(const QString& firstOutput);

    // The ports of the installed driver, or of this one.
    TIO();
    explicit TIO(TMidiDriver& driver);
    // No lists yet: they come with Take.
    struct TLater {};
    explicit TIO(TLater);
    TIO(const TIO&) = delete;
    TIO& operator=(const TIO&) = delete;

    bool Known() const { return FKnown; }
    // Serves the event loop until the lists are known, or until the loops are told to end
    // (QCoreApplication::exit; then they may still be unknown).
    void Await();
    // The lists of that one, known from now on.
    void Take(const TIO& lists);

    int FInputCount = 0;
    int FOutputCount = 0; // output ports plus 1 for entry 0; 0 when there is no output port
    QStringList FInputNames;
    QStringList FOutputNames;

private:
    bool FKnown = true;
    std::vector<QEventLoop*> FWaiting; // the loops of Await, innermost last
};

// The run's port lists, built and cleared by main (tests set their own).
extern TIO* MidiIO;
