#include "TransferMachine.h"

void TTransferMachine::BeginUpload() {
    BeginUpload(FInstrument.Bank());
}

void TTransferMachine::BeginUpload(TVSProgramBank& into) {
    FUploadBank = &into;
    FUploadIndex = 0;
    FTimeoutTicks = 0;
    FState = Uploading;
}

void TTransferMachine::BeginDownload() {
    BeginDownload(FInstrument.Bank());
}

void TTransferMachine::BeginDownload(const TVSProgramBank& from) {
    FDownloadBank = &from;
    FDownloadIndex = 0;
    FUnreachable = false;
    FTimeoutTicks = 0;
    FState = Downloading;
}

void TTransferMachine::End() {
    if (FState == Uploading)
        for (int p = 0; p < FUploadIndex; ++p)
            UploadBank().Programs[p] = FUploaded.Programs[p];
    FUploadBank = nullptr;
    FDownloadBank = nullptr;
    FState = Idle;
}

void TTransferMachine::Tick() {
    // Counting down first lets the 20th tick after a request or failed send act again.
    if (FTimeoutTicks != 0)
        --FTimeoutTicks;
    switch (FState) {
    case StartUpPending:
        // Idle first: the start-up shows modal windows while further ticks arrive.
        FState = Idle;
        if (OnStartUp)
            OnStartUp();
        break;
    case Uploading:
        if (FTimeoutTicks == 0 && FUploadIndex < TVSProgramBank::ProgramCount && !Finished()) {
            FInstrument.RequestProgram(FUploadIndex);
            FTimeoutTicks = RetryTicks;
        }
        break;
    case Downloading:
        if (FTimeoutTicks == 0 && FDownloadIndex < TVSProgramBank::ProgramCount && !Finished() &&
            !FUnreachable) {
            FTimeoutTicks = RetryTicks;
            if (FInstrument.SendProgram(FDownloadIndex, DownloadBank().Programs[FDownloadIndex])) {
                ++FDownloadIndex;
                Advanced(FDownloadIndex);
                FTimeoutTicks = 0; // the next program goes out on the next tick
            } else if (FInstrument.Unreachable()) {
                FUnreachable = true;
                if (FView)
                    FView->Fail();
            }
        }
        break;
    default:
        break;
    }
}

void TTransferMachine::UploadStep() {
    if (FState != Uploading || Finished() || FUploadIndex != FInstrument.ProgramNumber())
        return; // not the awaited program: shown like any received program, nothing more
    FUploaded.Programs[FUploadIndex] = FInstrument.EditBuffer();
    UploadBank().Programs[FUploadIndex] = FInstrument.EditBuffer();
    ++FUploadIndex;
    Advanced(FUploadIndex);
    if (FUploadIndex < TVSProgramBank::ProgramCount) {
        FTimeoutTicks = 0;
        Tick(); // requests the next program now rather than on the next tick
    }
}

void TTransferMachine::Advanced(int done) {
    if (!FView)
        return;
    FView->ShowProgress(done);
    if (done == TVSProgramBank::ProgramCount)
        FView->Complete();
}
