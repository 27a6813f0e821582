#pragma once

// What the instrument-link tests share: the test driver with one input and one output port,
// scripted dialogs, settings and a listener that records what the link announces and logs, in
// the lines the MIDI monitor writes, and the instrument's messages built from programs.

#include "midi/LinkSettings.h"
#include "midi/ProphetVS.h"
#include "midi/ProphetVSListener.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TestMidiDriver.h"
#include "tests/support/DumpBytes.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

class TTestSettings : public TLinkSettings {
public:
    bool PatchWrite = false;
    bool Synchronize = false;
    int InDevice = 0;
    int OutDevice = -1;
    int Stored = 0; // how often the pair was stored

    bool PatchWriteEnabled() const override { return PatchWrite; }
    bool SynchronizeEnabled() const override { return Synchronize; }
    int MidiInDevice() const override { return InDevice; }
    int MidiOutDevice() const override { return OutDevice; }
    void StoreMidiDevices(int input, int output) override;
};

// Every announcement and monitor line as the MIDI monitor would show it, in order; the program
// number is read at the moment of the announcement.
class TRecordingListener : public TProphetVSListener {
public:
    explicit TRecordingListener(const TProphetVS& instrument) : FInstrument(instrument) {}

    QStringList Lines;
    // Runs inside BroadcastProgramReceived, as the shell's bank upload step does.
    std::function<void()> OnProgramReceived;

    void BroadcastMidiMessage(int length, const uint8_t* data) override;
    void BroadcastProgramReceived() override;
    void BroadcastBankReceived() override;
    void BroadcastProgramSelected() override;
    void BroadcastParameterChanged(int16_t parameter, int16_t value) override;
    void LogTransmit(int length, const uint8_t* data) override;
    void LogTransmitParameter(int16_t parameter, int16_t value) override;
    void LogNote(const QString& text) override;

private:
    const TProphetVS& FInstrument;
};

TVSProgram RandomProgram(unsigned seed);
TBytes Sysex(int length); // F0, data bytes, F7

// The global ProphetVS, a connected pair of test ports, and what went out and was announced.
class TLinkTest : public ::testing::Test {
protected:
    static inline const QString In = "VS In";
    static inline const QString Out = "VS Out";

    TTestMidiDriver Driver;
    TScriptedDialogs Dialogs;
    TTestSettings Settings;
    std::unique_ptr<TProphetVS> VS;
    std::unique_ptr<TRecordingListener> Listener;

    void SetUp() override; // adds the ports, then Reset
    void TearDown() override;
    // A fresh instrument object (and global ProphetVS) with the listener and settings installed;
    // the statics of the dispatch back at 0. Tables call it before each row.
    virtual void Reset();

    // Opens input 0 and output port 0 and forgets the greeting.
    void Connect();
    // Delivers and lets the user-interface thread take what was handed over.
    void Deliver(const TBytes& bytes, int chunkSize = 0);
    void DeliverShort(uint8_t status, uint8_t data1 = 0, uint8_t data2 = 0);
    static void Pump();
    void Forget(); // clears what was sent and announced
};
