#pragma once

// The state machine that the main window's 250 ms timer drives: the one-time start-up and the two
// bank transfers. It holds no widgets, so that a whole transfer can be driven tick by tick.
//
// Upload (instrument to computer): a tick with the count-down at 0 requests the next program and
// sets the count-down to 20 ticks; the awaited dump is copied into the upload's bank as it arrives
// (UploadStep) and the next request goes out at once; the panels show it with the next frame. A
// request without an answer is repeated every 20 ticks until the user cancels. The machine keeps
// its own copy of what the upload has collected and puts it back into the bank when the upload
// ends, so that a whole-bank dump arriving meanwhile cannot mix into the uploaded programs.
// Download (computer to instrument): a tick with the count-down at 0 sends the next program of the
// download's bank; while sends succeed one program goes out per tick, a failed send is tried
// again 20 ticks later. A send that fails because the instrument's port or the MIDI system has
// gone ends the download (Unreachable), since nothing that follows would arrive either.
// Each transfer works on the instrument's bank unless it is given another one (the librarian's
// own bank); that bank must outlive the transfer.

#include "model/VSProgramBank.h"

#include <cstdint>
#include <functional>

// What a transfer needs of the instrument.
class TTransferInstrument {
public:
    virtual ~TTransferInstrument() = default;
    // Asks for a program's dump; the program number becomes that program.
    virtual bool RequestProgram(uint8_t program) = 0;
    // Sends a program dump into that program; false when it was not sent.
    virtual bool SendProgram(uint8_t program, const TVSProgram& source) = 0;
    // Whether the last send failed because the instrument cannot be reached any more.
    virtual bool Unreachable() const = 0;
    // The program the edit buffer belongs to.
    virtual uint8_t ProgramNumber() const = 0;
    virtual const TVSProgram& EditBuffer() const = 0;
    virtual TVSProgramBank& Bank() = 0;
};

// The transfer window as the transfer sees it.
class TTransferView {
public:
    virtual ~TTransferView() = default;
    // `done` programs have been transferred: the progress bar shows it and the lamps pulse once.
    virtual void ShowProgress(int done) = 0;
    // All 100 programs have been transferred: the window closes with OK.
    virtual void Complete() = 0;
    // The window has its result (OK or Cancel) and is closing: the transfer is over, also for a
    // tick or a dump that comes before it has closed.
    virtual bool Finished() const = 0;
    // The transfer cannot go on: the window closes with Cancel.
    virtual void Fail() = 0;
};

class TTransferMachine {
public:
    enum : uint8_t { Idle = 0, StartUpPending = 1, Uploading = 2, Downloading = 3 };
    static constexpr int RetryTicks = 20; // 5 seconds of 250 ms ticks

    uint8_t FState = StartUpPending;
    int FTimeoutTicks = 0;
    uint8_t FUploadIndex = 0;
    uint8_t FDownloadIndex = 0;

    // Run by the first tick, after the state has gone back to idle.
    std::function<void()> OnStartUp;

    explicit TTransferMachine(TTransferInstrument& instrument) : FInstrument(instrument) {}

    // The window that shows a running transfer, or null.
    void SetView(TTransferView* view) { FView = view; }

    // Into the instrument's bank, or into `into`.
    void BeginUpload();
    void BeginUpload(TVSProgramBank& into);
    // From the instrument's bank, or from `from`.
    void BeginDownload();
    void BeginDownload(const TVSProgramBank& from);
    // The transfer window has closed, whatever its result. After an upload its bank holds the
    // programs it collected in their places (FUploadIndex of them).
    void End();

    // The running (or last) download ended because the instrument could not be reached.
    bool Unreachable() const { return FUnreachable; }

    // One timer tick.
    void Tick();
    // After a received single-program dump has been shown: stores it when it is the awaited one.
    void UploadStep();

private:
    TTransferInstrument& FInstrument;
    TTransferView* FView = nullptr;
    TVSProgramBank* FUploadBank = nullptr;         // where the running upload puts its programs
    const TVSProgramBank* FDownloadBank = nullptr; // what the running download sends
    TVSProgramBank FUploaded; // programs 0 to FUploadIndex - 1 as the upload received them
    bool FUnreachable = false;

    bool Finished() const { return FView && FView->Finished(); }
    TVSProgramBank& UploadBank() const { return FUploadBank ? *FUploadBank : FInstrument.Bank(); }
    const TVSProgramBank& DownloadBank() const {
        return FDownloadBank ? *FDownloadBank : FInstrument.Bank();
    }
    void Advanced(int done);
};
