#pragma once

// The program's few settings. Loaded once when the object is built (at start-up, before the port
// lists and the instrument) and written back once when it is destroyed (at exit, after the ports
// have been closed); nothing is saved in between.
//
// Where they live: on Windows the registry key HKEY_CURRENT_USER\Tamrix with REG_DWORD values;
// elsewhere the INI file Tamrix.ini in the user's configuration folder. A missing key or file
// marks the first run and is created at once, empty, so that only the very first start counts as
// one even if that run ends before it saves.

#include <cstdint>

class TOptions {
public:
    bool FirstRun = true;
    bool SynchronizeEnabled = false;
    bool PatchWriteEnabled = false;
    bool BankWriteEnabled = false;
    int32_t MidiInDevice = 0;
    int32_t MidiOutDevice = -1; // the first entry of the output list

    TOptions();
    ~TOptions();

    TOptions(const TOptions&) = delete;
    TOptions& operator=(const TOptions&) = delete;
};

// The settings of the run, set by main (or a test) while they exist.
extern TOptions* AppOptions;
