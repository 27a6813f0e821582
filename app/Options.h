#pragma once

// The program's few settings. Loaded once when the object is built (at start-up, before the port
// lists and the instrument) and written back once at exit, by Save (the run calls it, so that a
// failure is told) or else by the destructor; nothing is saved in between.
//
// Where they live: on Windows the registry key HKEY_CURRENT_USER\Tamrix with REG_DWORD values;
// elsewhere the INI file Tamrix.ini in the user's configuration folder. A missing key or file
// marks the first run and is created at once, empty, so that only the very first start counts as
// one even if that run ends before it saves.

#include <QString>

#include <cstdint>
#include <optional>

class TOptions {
public:
    bool FirstRun = true;
    bool SynchronizeEnabled = false;
    bool PatchWriteEnabled = false;
    bool BankWriteEnabled = false;
    int32_t MidiInDevice = 0;
    int32_t MidiOutDevice = -1; // the first entry of the output list

    TOptions();
    // Writes the settings unless Save has run.
    ~TOptions();

    // Writes all five values, the first time it is called; later calls write nothing more and
    // return the first call's result. A store that cannot be written is left as it was and told
    // to the user: "<StoreName> could not be written." (caption "Error"); false then.
    bool Save();
    // Save without the message, for an end where nobody is there to answer it.
    bool SaveUntold();
    // Where the settings live: the INI file's path, or the registry key.
    static QString StoreName();

    TOptions(const TOptions&) = delete;
    TOptions& operator=(const TOptions&) = delete;

private:
    std::optional<bool> FSaved; // whether Save wrote the settings, once it has run

    // All five values into the store; false when they did not arrive there.
    bool Write() const;
};

// The settings of the run, set by main (or a test) while they exist.
extern TOptions* AppOptions;
