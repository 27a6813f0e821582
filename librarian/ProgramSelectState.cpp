#include "ProgramSelectState.h"

#include "SysexFile.h"

TProgramSelectState::TProgramSelectState() : FPCBankPtr(&FPCBank) {}

TVSProgram* TProgramSelectState::SelectedPC() const {
    return FPCIndex < 0 ? nullptr : &FPCBankPtr->Programs[std::size_t(FPCIndex)];
}

bool TProgramSelectState::PCFilled() const {
    const TVSProgram* pc = SelectedPC();
    return pc && !pc->IsInit();
}

bool TProgramSelectState::CopyToPC() {
    if (!BothSelected())
        return false;
    *SelectedPC() = FVSProgram;
    FFilled[std::size_t(FPCIndex)] = true;
    FBankChanged = true;
    return true;
}

std::string TProgramSelectState::Rename(const std::string& typed) {
    TVSProgram* program = SelectedPC();
    if (!program)
        return {};
    const std::string before = program->GetName();
    program->SetName(typed);
    if (program->GetName() != before)
        FBankChanged = true;
    return program->GetName();
}

void TProgramSelectState::Requested(uint8_t program, uint32_t requestCount) {
    FVSRequested = program;
    FVSRequestCount = requestCount;
}

bool TProgramSelectState::Received(uint8_t program, uint32_t requestCount, const TVSProgram& dump) {
    if (FVSRequested < 0 || program != FVSRequested || requestCount != FVSRequestCount)
        return false;
    FVSRequested = None;
    FVSProgram = dump;
    FVSIndex = program;
    return true;
}

void TProgramSelectState::TakeUpload(const TVSProgramBank& uploaded) {
    FPCBankPtr->Programs = uploaded.Programs;
    FFilled.fill(true);
    FBankChanged = true;
}

bool TProgramSelectState::Downloaded(int sent) {
    if (FVSIndex < 0 || FVSIndex >= sent)
        return false;
    FVSProgram = FPCBankPtr->Programs[std::size_t(FVSIndex)];
    return true;
}

void TProgramSelectState::TakeBank(const TSysexBank& read) {
    FPCBankPtr->Programs = read.Bank.Programs;
    FFilled = read.Carried;
    FBankChanged = false;
}
