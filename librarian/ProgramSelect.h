#pragma once

// TProgramSelectPanel: the librarian, "Program Select". On the left the computer's side (PC), a
// bank of 100 programs that the panel holds itself; on the right the instrument's side (VS), one
// button for each of the instrument's programs 0-99. Above each grid a picture, a two-digit LED
// display of the side's selection and a name box; between the displays two "Copy" buttons under
// a cover whose height follows the two selections.
//
// - A VS button asks the instrument for its program. The dump that answers becomes the edit
//   buffer like any received program, and the panel's VS program and VS selection; a dump of
//   another program, or one that comes after a later request, becomes the edit buffer only.
// - A PC button selects a program of the panel's bank; the name box renames a program that is not
//   the initial program.
// - The lower "Copy" copies the VS program into the selected PC slot; the upper one writes the
//   selected PC program into the selected instrument program (patch writing gates it).
// - "Upload All" gathers the instrument's 100 programs into the panel's bank, which takes them
//   only once all have come; "Download All" writes the panel's bank into the instrument: the main
//   window's bank transfers, with their questions and their transfer window.
// - "Save" puts the selected PC program's dump on the clipboard as hex text; "Save Sysex" and
//   "Load Sysex" write and read the bank as a system-exclusive file (SysexFile.h), in the format
//   of the file's row in BankFileFormats.h.
// A PC slot filled by a copy, an upload or a file shows its number in white.
//
// The bank lives and dies with the panel: closing the panel (or the program) while the bank holds
// programs changed since it was loaded or saved asks first, and so do Upload All and Load Sysex,
// which replace it.

#include "ProgramSelectState.h"
#include "forms/VSForm.h"
#include "model/VSProgramBank.h"

#include <array>

class QLineEdit;
class QPushButton;
class QWidget;
class TArrowLabel;
class TKelvoButton;
class TLEDDigit;
class TMainForm;
struct TSysexBank;

// The clipboard text of a program: each byte of its dump as "%0.2X ", 492 characters.
QString ProgramHexText(const TVSProgram& program);

class TProgramSelectPanel : public TVSForm {
    Q_OBJECT

public:
    explicit TProgramSelectPanel(QWidget* owner = nullptr);

    std::array<TKelvoButton*, TVSProgramBank::ProgramCount> FVSButtons{};
    QWidget* Panel2;
    TLEDDigit* PCProgramLED1;
    TLEDDigit* PCProgramLED2;
    QWidget* Panel1;
    TLEDDigit* VSProgramLED1;
    TLEDDigit* VSProgramLED2;
    QWidget* CopyOnePanel;
    TKelvoButton* DownloadOne;
    TKelvoButton* UploadOne;
    QWidget* HidePanel;
    QLineEdit* PCName;
    QLineEdit* VSName;
    TKelvoButton* KelvoButton103; // "Download All"
    TKelvoButton* UploadAll;
    QPushButton* Button1; // "Save"
    TKelvoButton* LoadSysex;
    TKelvoButton* SaveSysex;

    std::array<TKelvoButton*, TVSProgramBank::ProgramCount> FProgramButtons{};
    // The bank, the selections, the VS program, the changed flag and the awaited request.
    TProgramSelectState FState;

    // The bank that a file held, in place of the panel's; the slots it carried show as filled.
    void TakeBank(const TSysexBank& read);

    // The tens and units of a number 0-99, two blank digits for anything else.
    static void ShowNumber(uint8_t number, TLEDDigit& tens, TLEDDigit& units);
    // The cover, the displays and the name boxes from the two selections.
    void UpdateDisplay();
    // Each slot's button shows whether a copy, an upload or a file has filled it.
    void ShowSlots();

    void PCProgramClick(QWidget* Sender);
    void VSProgramClick(QWidget* Sender);
    void UploadOneClick(QWidget* Sender);
    void DownloadOneClick(QWidget* Sender);
    void UploadAllClick(QWidget* Sender);
    void KelvoButton103Click(QWidget* Sender);
    void Button1Click();
    void PCNameChange(const QString& text);
    void SaveSysexClick(QWidget* Sender);
    void LoadSysexClick(QWidget* Sender);

    // The answer to a VS button's request.
    void ProgramReceived() override;
    bool MayClose() override;

private:
    // The main window that holds the panel, whose bank transfers the panel runs; null outside one.
    TMainForm* MainForm() const;
    // Whether a changed bank may be replaced or thrown away: asks when it has changed.
    bool ConfirmDiscardBank();
};
