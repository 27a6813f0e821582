#include "ProgramSelect.h"

#include "ArrowLabel.h"
#include "BankFileFormats.h"
#include "LEDDigit.h"
#include "app/BusyForm.h"
#include "app/MainForm.h"
#include "app/Options.h"
#include "app/ProgramFiles.h"
#include "controls/KelvoButton.h"
#include "controls/Palette.h"
#include "controls/PanelFont.h"
#include "forms/Pictures.h"
#include "midi/ProphetVS.h"
#include "platform/Dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

constexpr int Columns = 10;
constexpr int Pitch = 18; // from one program button to the next
constexpr int ButtonSize = 17;
constexpr QPoint PCGrid{7, 7};
constexpr QPoint VSGrid{415, 7};

// The cover's heights: over both "Copy" buttons, over the upper one only, above both.
constexpr int CoverBoth = 89;
// The cover starts at y 16 and so ends at 105, 73 or 41. The upper button spans y 46 to 67 and the
// lower one 77 to 98, so 73 falls between them. Moving the cover or CopyOnePanel means working out
// these heights again.
constexpr int CoverUpper = 57;
constexpr int CoverNone = 25;

constexpr TColor clCopyPanel = 0x303030;
constexpr TColor clEmptySlot = clGray;
constexpr TColor clFilledSlot = clWhite;

// The buttons with a caption of their own, on the silver face with black text.
struct TCommandRow {
    const char* Name;
    QRect Place;
    const char* Caption;
};

// The constructor finds these buttons again by Name, so a name changed here must change there too.
const TCommandRow CommandRows[] = {
    {"KelvoButton103", {230, 134, 141, 21}, "Download All"},
    {"UploadAll", {230, 165, 141, 21}, "Upload All"},
    {"LoadSysex", {6, 232, 67, 27}, "Load Sysex"},
    {"SaveSysex", {118, 232, 67, 27}, "Save Sysex"},
};

// The arrows that show which way each command moves programs.
struct TArrowRow {
    TArrow Direction;
    int Count;
    QPoint At;
    QSize Cell;
};

constexpr QSize Across{12, 11};
constexpr QSize Upright{11, 13};

const TArrowRow FormArrows[] = {
    {TArrow::Right, 2, {200, 139}, Across}, {TArrow::Right, 2, {375, 139}, Across},
    {TArrow::Left, 2, {200, 170}, Across},  {TArrow::Left, 2, {375, 170}, Across},
    {TArrow::Up, 2, {26, 214}, Upright},    {TArrow::Down, 2, {138, 214}, Upright},
};
// In CopyOnePanel, beside its two "Copy" buttons.
const TArrowRow CopyArrows[] = {
    {TArrow::Right, 1, {2, 4}, Across},
    {TArrow::Right, 1, {52, 4}, Across},
    {TArrow::Left, 1, {2, 35}, Across},
    {TArrow::Left, 1, {52, 35}, Across},
};

QFont ProgramFont() {
    QFont font = PanelFont();
    font.setBold(true);
    return font;
}

// The command buttons' plain sans serif.
QFont CommandFont() {
    QFont font = PanelFont();
    font.setItalic(false);
    return font;
}

TKelvoButton* ProgramButton(QWidget* parent, const QString& name, QPoint grid, int n,
                            TColor fontColor) {
    auto* button = new TKelvoButton(parent);
    button->setObjectName(name);
    // Programs run along the rows: n = 37 is column 7, row 3, which puts it at (133, 61) in the PC
    // grid. The pitch is one pixel more than the button, which leaves a line between neighbours.
    button->setGeometry(grid.x() + Pitch * (n % Columns), grid.y() + Pitch * (n / Columns),
                        ButtonSize, ButtonSize);
    button->SetCaption(QString::number(n));
    button->SetColor(clFace);
    button->SetFlat(true);
    button->SetFont(ProgramFont());
    button->SetFontColor(fontColor);
    // The click handlers learn the program number from Tag alone, so it must stay equal to n.
    button->Tag = n;
    return button;
}

TKelvoButton* CommandButton(QWidget* parent, const char* name, const QRect& place,
                            const char* caption) {
    auto* button = new TKelvoButton(parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(place);
    button->SetCaption(QString::fromUtf8(caption));
    button->SetFont(CommandFont());
    button->SetFontColor(clBlack);
    return button;
}

QWidget* PlainPanel(QWidget* parent, const char* name, const QRect& place, TColor colour) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromUtf8(name));
    panel->setGeometry(place);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    panel->setPalette(palette);
    // A plain child widget does not paint its Window colour without this, and the cover would let
    // the buttons beneath show through.
    panel->setAutoFillBackground(true);
    return panel;
}

QLineEdit* NameBox(QWidget* parent, const char* name, const QRect& place) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(place);
    // The limit holds for setText as well as for typing, so longer text would be cut on display.
    box->setMaxLength(8);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, ToQColor(clBlack));
    palette.setColor(QPalette::Text, ToQColor(clWhite));
    palette.setColor(QPalette::Window, ToQColor(clGray)); // the style draws the frame from it
    palette.setColor(QPalette::Disabled, QPalette::Base, ToQColor(clFrame));
    palette.setColor(QPalette::Disabled, QPalette::Text, ToQColor(clDimmedText));
    box->setPalette(palette);
    return box;
}

// The name of the instrument's button for program n: the form's numbering skips 33 and 34.
QString VSButtonName(int n) {
    // 31 gives KelvoButton32, 32 gives KelvoButton35 and 99 gives KelvoButton102, just short of
    // KelvoButton103, which is "Download All".
    return QStringLiteral("KelvoButton%1").arg(n < 32 ? n + 1 : n + 3);
}

} // namespace

QString ProgramHexText(const TVSProgram& program) {
    std::array<uint8_t, TVSProgram::DumpSize> dump{};
    program.Pack(dump.data());
    QString text;
    // Two hex digits and a space for each byte, so the text ends in a space; a byte of 10 becomes
    // "0A ".
    text.reserve(3 * TVSProgram::DumpSize);
    for (uint8_t byte : dump)
        text += QString::asprintf("%02X ", byte);
    return text;
}

TProgramSelectPanel::TProgramSelectPanel(QWidget* owner) : TVSForm(owner) {
    setWindowTitle(QStringLiteral("Program Select"));
    SetClientSize(603, 373);
    SetOpensCentred(true);

    for (int n = 0; n < TVSProgramBank::ProgramCount; ++n)
        FProgramButtons[std::size_t(n)] =
            ProgramButton(this, QString::asprintf("Program%02d", n), PCGrid, n, clEmptySlot);
    for (int n = 0; n < TVSProgramBank::ProgramCount; ++n)
        FVSButtons[std::size_t(n)] = ProgramButton(this, VSButtonName(n), VSGrid, n, clWhite);
    PictureLabel(this, QStringLiteral("computer.png"), {192, 7, 32, 32});
    PictureLabel(this, QStringLiteral("instrument.png"), {336, 9, 72, 29});

    const auto display = [this](const char* name, int left, TLEDDigit*& tens, TLEDDigit*& units) {
        QWidget* panel = PlainPanel(this, name, {left, 47, 72, 52}, clBlack);
        tens = new TLEDDigit(panel);
        tens->move(1, 1);
        units = new TLEDDigit(panel);
        units->move(36, 1);
        return panel;
    };
    Panel2 = display("Panel2", 192, PCProgramLED1, PCProgramLED2);
    Panel1 = display("Panel1", 337, VSProgramLED1, VSProgramLED2);

    CopyOnePanel = PlainPanel(this, "CopyOnePanel", {268, 47, 65, 52}, clCopyPanel);
    DownloadOne = CommandButton(CopyOnePanel, "DownloadOne", {15, -1, 35, 21}, "Copy");
    UploadOne = CommandButton(CopyOnePanel, "UploadOne", {15, 30, 35, 21}, "Copy");
    for (const TArrowRow& row : CopyArrows)
        new TArrowLabel(CopyOnePanel, row.Direction, row.Count, row.At, row.Cell);
    // Built after CopyOnePanel, so it lies above it.
    HidePanel = PlainPanel(this, "HidePanel", {264, 16, 73, CoverNone}, clCopyPanel);

    PCName = NameBox(this, "PCName", {192, 104, 72, 22});
    VSName = NameBox(this, "VSName", {337, 104, 72, 22});
    VSName->setReadOnly(true);

    for (const TCommandRow& row : CommandRows)
        CommandButton(this, row.Name, row.Place, row.Caption);
    for (const TArrowRow& row : FormArrows)
        new TArrowLabel(this, row.Direction, row.Count, row.At, row.Cell);
    KelvoButton103 = Child<TKelvoButton>("KelvoButton103");
    UploadAll = Child<TKelvoButton>("UploadAll");
    LoadSysex = Child<TKelvoButton>("LoadSysex");
    SaveSysex = Child<TKelvoButton>("SaveSysex");
    Button1 = new QPushButton(QStringLiteral("Save"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(376, 208, 97, 49);
    QPalette palette = Button1->palette();
    // The silver face of the other command buttons, and its black text.
    palette.setColor(QPalette::Button, ToQColor(clSilver));
    palette.setColor(QPalette::ButtonText, ToQColor(clBlack));
    Button1->setPalette(palette);

    for (TKelvoButton* button : FProgramButtons)
        button->OnClick = [this](QWidget* Sender) { PCProgramClick(Sender); };
    for (TKelvoButton* button : FVSButtons)
        button->OnClick = [this](QWidget* Sender) { VSProgramClick(Sender); };
    UploadOne->OnClick = [this](QWidget* Sender) { UploadOneClick(Sender); };
    DownloadOne->OnClick = [this](QWidget* Sender) { DownloadOneClick(Sender); };
    UploadAll->OnClick = [this](QWidget* Sender) { UploadAllClick(Sender); };
    KelvoButton103->OnClick = [this](QWidget* Sender) { KelvoButton103Click(Sender); };
    LoadSysex->OnClick = [this](QWidget* Sender) { LoadSysexClick(Sender); };
    SaveSysex->OnClick = [this](QWidget* Sender) { SaveSysexClick(Sender); };
    connect(Button1, &QPushButton::clicked, this, &TProgramSelectPanel::Button1Click);
    // The user's own edits only: the name that UpdateDisplay writes renames nothing.
    connect(PCName, &QLineEdit::textEdited, this, &TProgramSelectPanel::PCNameChange);

    UpdateDisplay();
}

// 42 shows as 4 and 2, and 7 as 0 and 7. No selection arrives as 255, which is above 99 and blanks
// both digits.
void TProgramSelectPanel::ShowNumber(uint8_t number, TLEDDigit& tens, TLEDDigit& units) {
    if (number <= 99) {
        tens.SetDigit(number / 10u);
        units.SetDigit(number % 10u);
    } else {
        tens.SetDigit(TLEDDigit::Blank);
        units.SetDigit(TLEDDigit::Blank);
    }
}

void TProgramSelectPanel::UpdateDisplay() {
    const TVSProgram* pc = FState.SelectedPC();
    const bool pcFilled = FState.PCFilled();
    HidePanel->setFixedHeight(FState.FVSIndex < 0 || !pc ? CoverBoth
                              : pcFilled                 ? CoverNone
                                                         : CoverUpper);

    // Selections pass as their low 8 bits: none (-1) shows two blank digits.
    ShowNumber(uint8_t(FState.FPCIndex), *PCProgramLED1, *PCProgramLED2);
    PCName->setText(pcFilled ? QString::fromStdString(pc->GetName()) : QString());
    PCName->setEnabled(pcFilled);

    ShowNumber(uint8_t(FState.FVSIndex), *VSProgramLED1, *VSProgramLED2);
    VSName->setText(FState.FVSIndex < 0 ? QString()
                                        : QString::fromStdString(FState.FVSProgram.GetName()));
    VSName->setEnabled(FState.FVSIndex >= 0);
}

void TProgramSelectPanel::ShowSlots() {
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        FProgramButtons[std::size_t(p)]->SetFontColor(FState.FFilled[std::size_t(p)] ? clFilledSlot
                                                                                     : clEmptySlot);
}

void TProgramSelectPanel::PCProgramClick(QWidget* Sender) {
    FState.SelectPC(static_cast<TKelvoButton*>(Sender)->Tag);
    UpdateDisplay();
}

void TProgramSelectPanel::VSProgramClick(QWidget* Sender) {
    // The dump that answers comes back through ProgramReceived.
    const auto program = uint8_t(static_cast<TKelvoButton*>(Sender)->Tag);
    ProphetVS->RequestProgram(program);
    FState.Requested(program, ProphetVS->FRequestCount);
}

void TProgramSelectPanel::UploadOneClick(QWidget*) {
    if (!FState.CopyToPC())
        return;
    ShowSlots();
    UpdateDisplay();
}

void TProgramSelectPanel::DownloadOneClick(QWidget*) {
    if (!FState.BothSelected() ||
        !TMainForm::WriteEnabled(AppOptions->PatchWriteEnabled, QStringLiteral("Patch")))
        return;
    // A program that did not go out leaves the VS side as the instrument holds it.
    if (!ProphetVS->SendProgram(uint8_t(FState.FVSIndex), *FState.SelectedPC()))
        return;
    FState.CopiedToVS();
    UpdateDisplay();
}

void TProgramSelectPanel::UploadAllClick(QWidget*) {
    TMainForm* form = MainForm();
    // Every program of the upload passes through the edit buffer.
    if (!form || !ConfirmDiscardBank() || !form->ConfirmDiscard())
        return;
    FState.ForgetRequest();
    // The programs gather apart from the bank, which takes them only once all 100 have come: a
    // cancelled upload leaves the bank, its filled slots and its changed state as they were.
    const auto uploaded = std::make_unique<TVSProgramBank>();
    if (form->UploadInto(*uploaded) != TBusyForm::mrOk)
        return;
    FState.TakeUpload(*uploaded);
    ShowSlots();
    UpdateDisplay();
}

void TProgramSelectPanel::KelvoButton103Click(QWidget*) {
    TMainForm* form = MainForm();
    if (!form || !form->ConfirmBankDownload())
        return;
    FState.ForgetRequest();
    form->DownloadFrom(*FState.FPCBankPtr);
    // The VS side shows what the instrument now holds.
    if (FState.Downloaded(form->FTransfer.FDownloadIndex))
        UpdateDisplay();
}

void TProgramSelectPanel::Button1Click() {
    if (const TVSProgram* pc = FState.SelectedPC())
        QGuiApplication::clipboard()->setText(ProgramHexText(*pc));
}

void TProgramSelectPanel::PCNameChange(const QString& text) {
    if (!FState.SelectedPC())
        return;
    const int caret = PCName->cursorPosition();
    // One 8-bit character per character typed, so that the caret keeps its place.
    std::string typed;
    for (const QChar c : text.toUpper())
        typed += c.unicode() < 0x80 ? char(c.unicode()) : ' ';
    // A character outside the name alphabet shows as the space that it became.
    const QString stored = QString::fromStdString(FState.Rename(typed));
    if (PCName->text() != stored)
        PCName->setText(stored);
    PCName->setCursorPosition(caret);
}

void TProgramSelectPanel::SaveSysexClick(QWidget*) {
    const TBankFileFormat& offered = BankFileFormats().front();
    const auto path = Dialogs().FileDialog(
        {true, QStringLiteral("Save Sysex..."), offered.Filter, offered.Extension, QString()});
    if (!path)
        return;
    // Written whole or not at all; a failure is told and leaves the old file as it was.
    if (WriteProgramFile(*path, BankFileFormatOf(*path).Write(*FState.FPCBankPtr)))
        FState.Saved();
}

void TProgramSelectPanel::LoadSysexClick(QWidget*) {
    if (!ConfirmDiscardBank())
        return;
    const auto path = Dialogs().FileDialog({false, QString(), QString(), QString(), QString()});
    if (!path)
        return;
    const TBankFileFormat& format = BankFileFormatOf(*path);
    // One read of at most the largest such file, and a byte more to tell a longer one.
    const auto bytes = ReadFileHead(*path, format.Limit);
    if (!bytes)
        return;
    const std::optional<TSysexBank> read = format.Read(*bytes);
    if (!read) {
        Dialogs().MessageBox(*path + QStringLiteral(" is not a ") + format.Name + '.',
                             QStringLiteral("Error"), TMsgButtons::OK, TMsgIcon::Exclamation);
        return;
    }
    TakeBank(*read);
}

void TProgramSelectPanel::TakeBank(const TSysexBank& read) {
    FState.TakeBank(read);
    ShowSlots();
    UpdateDisplay();
}

void TProgramSelectPanel::ProgramReceived() {
    // A late dump of an earlier click, or the answer to someone else's request, is shown by the
    // editor panels only.
    if (FState.Received(ProphetVS->FProgramNumber, ProphetVS->FRequestCount,
                        ProphetVS->FEditBuffer))
        UpdateDisplay();
}

bool TProgramSelectPanel::MayClose() {
    return ConfirmDiscardBank();
}

TMainForm* TProgramSelectPanel::MainForm() const {
    // The cast gives null when the top-level window is not a TMainForm, so callers check the
    // result before starting a transfer.
    return qobject_cast<TMainForm*>(window());
}

bool TProgramSelectPanel::ConfirmDiscardBank() {
    if (!FState.FBankChanged)
        return true;
    return Dialogs().MessageBox(QStringLiteral("The bank has changed.  Discard it?"),
                                QStringLiteral("Confirm"), TMsgButtons::YesNo,
                                TMsgIcon::Question) == TMsgResult::Yes;
}
