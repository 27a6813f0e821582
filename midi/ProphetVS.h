#pragma once

// TProphetVS: the instrument as the rest of the program sees it, and ProphetVS its one instance.
// It holds the MIDI link (FDevice), the image of the instrument's 100 programs (FBank), the edit
// buffer that every panel shows and changes (FEditBuffer) and the number of the instrument program
// the edit buffer belongs to (FProgramNumber: 99 at start; requests, received dumps and
// synchronisation set it to 0-99, a received program change to 0-127).
//
// HandleMessage decodes every complete message from the instrument, on the user-interface thread:
// a program change, an NRPN parameter change on the right channel, a single-program dump and a
// whole-bank dump change the program number, the edit buffer or the bank and are announced
// through the listener; everything else is announced as BroadcastMidiMessage.
//
// The shell installs its listener (announcements to the panels, the MIDI monitor's lines) and its
// settings (PatchWriteEnabled, SynchronizeEnabled, the stored port pair) with SetListener and
// SetSettings; until it does, and after it passes null, announcements go nowhere and the settings
// read their defaults (both false). The caller keeps ownership of both.

#include "midi/LinkSettings.h"
#include "midi/ProphetVSDevice.h"
#include "midi/ProphetVSListener.h"
#include "model/VSProgram.h"
#include "model/VSProgramBank.h"
#include "model/VSSysex.h"

#include <cstdint>

class TProphetVS {
public:
    static constexpr int DumpMessageSize = VSProgramDumpSize; // 169
    static constexpr int BankMessageSize = VSBankDumpSize;    // 16405

    TProphetVSDevice FDevice;
    TVSProgramBank FBank;
    TVSProgram FEditBuffer;
    uint8_t FProgramNumber = 99;
    // How many program requests have been made (sent or not); one that asked tells by it whether
    // a later request has come since its own.
    uint32_t FRequestCount = 0;

    // The NRPN parameter number and value as far as controllers 99, 98, 6 and 38 have built them
    // up; each controller replaces only its own 7 bits. Kept from one message to the next for
    // the whole run.
    static int16_t ReceivedParameter;
    static int16_t ReceivedValue;

    TProphetVS();
    ~TProphetVS();
    TProphetVS(const TProphetVS&) = delete;
    TProphetVS& operator=(const TProphetVS&) = delete;

    void HandleMessage(int length, const uint8_t* data);
    // Sets the program number, counts the request and sends the dump request F0 01 00 program F7;
    // the number is set and the request counted also when it cannot be sent.
    bool RequestProgram(uint8_t program);
    // The source as the single-program dump of that number; false (and nothing sent) while
    // patch writing is off. The program number is left alone.
    bool SendProgram(uint8_t program, const TVSProgram& source);
    // The edit buffer's current value of one parameter, as an NRPN; never gated.
    bool SendParameter(int16_t parameter);
    bool SendParameterValue(int16_t parameter, int16_t value);
    // Writes the edit buffer into program 99 and selects it, while synchronisation and patch
    // writing are both enabled.
    bool Synchronize();

    void SetListener(TProphetVSListener* listener);
    void SetSettings(TLinkSettings* settings);
    TProphetVSListener& Listener() const;
    TLinkSettings& Settings() const;

private:
    TProphetVSListener* FListener = nullptr;
    TLinkSettings* FSettings = nullptr;

    void ControllerReceived(uint8_t controller, uint8_t value);
};

// The run's instrument object, built and cleared by main (tests set their own).
extern TProphetVS* ProphetVS;
