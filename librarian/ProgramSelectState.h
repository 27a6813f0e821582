#pragma once

// TProgramSelectState: what the librarian holds, without its widgets, as the transfer machine is
// for the bank transfers: the panel's own bank and which of its slots a copy, an upload or a file
// has filled; the two selections; the VS program; whether the bank has changed since it was
// loaded or saved; and the VS button's request that waits for its dump. The program select panel
// (ProgramSelect.h) shows it and turns its buttons into these operations.
//
// The VS side takes only the dump of the program its last request asked for, and only while no
// later request has gone out: each request to the instrument counts (TProphetVS::FRequestCount),
// so a late dump of an earlier click, or a dump that answers someone else's request, is not it.

#include "model/VSProgramBank.h"

#include <array>
#include <cstdint>
#include <string>

struct TSysexBank;

class TProgramSelectState {
public:
    static constexpr int32_t None = -1;

    // The VS program: the one the right name box shows and the lower "Copy" copies.
    TVSProgram FVSProgram;
    int32_t FVSIndex = None;
    // The bank that every operation works on: FPCBank.
    TVSProgramBank* FPCBankPtr;
    int32_t FPCIndex = None;
    TVSProgramBank FPCBank;
    // The slots that a copy, an upload or a file has filled.
    std::array<bool, TVSProgramBank::ProgramCount> FFilled{};
    // The bank holds programs changed since it was loaded or saved.
    bool FBankChanged = false;
    // The program a VS button asked for last (None: nothing awaited), and the instrument's
    // request count just after that request.
    int32_t FVSRequested = None;
    uint32_t FVSRequestCount = 0;

    TProgramSelectState();
    TProgramSelectState(const TProgramSelectState&) = delete;
    TProgramSelectState& operator=(const TProgramSelectState&) = delete;

    // The selected PC program, or null.
    TVSProgram* SelectedPC() const;
    // A PC program is selected and it is not the initial program.
    bool PCFilled() const;
    // Both sides have a selection: the copies between them can run.
    bool BothSelected() const { return FPCIndex >= 0 && FVSIndex >= 0; }

    void SelectPC(int32_t program) { FPCIndex = program; }
    // The lower "Copy": the VS program, name and all, into the selected PC slot, which is then
    // filled. False, and nothing changed, without both selections.
    bool CopyToPC();
    // The upper "Copy" has written the selected PC program into the selected VS program.
    void CopiedToVS() { FVSProgram = *SelectedPC(); }
    // The selected PC program renamed with `typed` (folded into the name alphabet); returns the
    // name it now holds. Nothing without a PC selection.
    std::string Rename(const std::string& typed);

    // A VS button's request has gone out; `requestCount` is the instrument's count after it.
    void Requested(uint8_t program, uint32_t requestCount);
    // A bank transfer runs: its dumps answer no VS button.
    void ForgetRequest() { FVSRequested = None; }
    // A received single-program dump of `program`, with the instrument's request count at its
    // arrival: it becomes the VS side when it answers the awaited request. Whether it did.
    bool Received(uint8_t program, uint32_t requestCount, const TVSProgram& dump);

    // All 100 programs of an upload: the bank is theirs, every slot filled, and changed.
    void TakeUpload(const TVSProgramBank& uploaded);
    // A download sent programs 0 to `sent` - 1 of the bank: a VS program among them is now what
    // the instrument holds. Whether the VS program changed.
    bool Downloaded(int sent);
    // The bank that a file held, in place of the panel's; the slots it carried are filled.
    void TakeBank(const TSysexBank& read);
    // The bank was written to a file.
    void Saved() { FBankChanged = false; }
};
