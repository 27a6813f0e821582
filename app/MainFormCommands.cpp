// The File menu of TMainForm: the patch commands on the edit buffer, and the bank transfers
// between the instrument and bank files.

#include "MainForm.h"

#include "BusyForm.h"
#include "Options.h"
#include "ProgramFiles.h"
#include "midi/ProphetVS.h"
#include "platform/Dialogs.h"

const QString TMainForm::PatchFilter = QStringLiteral("Tamrix patch (*.tzp)|*.tzp");
const QString TMainForm::BankFilter = QStringLiteral("Tamrix bank (*.tzb)|*.tzb");

namespace {
const QString PatchExtension = QStringLiteral("tzp");
const QString BankExtension = QStringLiteral("tzb");

const uint8_t* Bytes(const QByteArray& bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}
} // namespace

std::optional<QString> TMainForm::RunFileDialog(bool save, const QString& title,
                                                const QString& filter, const QString& extension,
                                                const QString& fileName) {
    const auto path = Dialogs().FileDialog({save, title, filter, extension, fileName});
    if (path && !save)
        FOpenFileName = *path; // the open dialog offers it next time
    return path;
}

bool TMainForm::ConfirmDiscard() {
    // No modified flag: every edit buffer other than the initial program is worth a question.
    if (ProphetVS->FEditBuffer.IsInit())
        return true;
    return Dialogs().MessageBox(QStringLiteral("Discard changes to current patch?"),
                                QStringLiteral("Confirm"), TMsgButtons::OKCancel,
                                TMsgIcon::Question) == TMsgResult::OK;
}

int TMainForm::ShowBusy(const QString& caption, bool upload) {
    TBusyForm busy(this, upload, caption);
    FBusyForm = &busy;
    FTransfer.SetView(&busy);
    const int result = busy.ShowModal(); // the transfer runs on the timer meanwhile
    FTransfer.SetView(nullptr);
    FBusyForm = nullptr;
    return result;
}

void TMainForm::NewProgramClick() {
    if (!ConfirmDiscard())
        return;
    ProphetVS->FEditBuffer.Init();
    ProphetVS->Synchronize();
    BroadcastUpdateAll();
}

void TMainForm::RandomizeClick() {
    if (!ConfirmDiscard())
        return;
    ProphetVS->FEditBuffer.Randomize();
    ProphetVS->Synchronize();
    BroadcastUpdateAll();
}

void TMainForm::LoadMenuClick() {
    if (!ConfirmDiscard())
        return;
    const auto path = RunFileDialog(false, QStringLiteral("Open patch..."), PatchFilter,
                                    PatchExtension, FOpenFileName);
    if (!path)
        return;
    const auto dump =
        ReadProgramFile(*path, TVSProgram::DumpSize,
                        QStringLiteral(" does not appear to be a valid Tamrix patch file."));
    if (!dump)
        return; // the edit buffer stays as it was
    ProphetVS->FEditBuffer.Unpack(Bytes(*dump));
    ProphetVS->Synchronize();
    BroadcastUpdateAll();
}

void TMainForm::SaveMenuClick() {
    const auto path =
        RunFileDialog(true, QStringLiteral("Save patch..."), PatchFilter, PatchExtension,
                      QString::fromStdString(ProphetVS->FEditBuffer.GetName()));
    if (!path)
        return;
    QByteArray dump(TVSProgram::DumpSize, '\0');
    ProphetVS->FEditBuffer.Pack(reinterpret_cast<uint8_t*>(dump.data()));
    WriteProgramFile(*path, dump);
}

void TMainForm::UploadBankClick() {
    // Every program of the upload passes through the edit buffer.
    if (!ConfirmDiscard())
        return;
    const auto path = RunFileDialog(true, QStringLiteral("Save bank as..."), BankFilter,
                                    BankExtension, QString());
    if (!path)
        return;
    if (UploadInto(ProphetVS->FBank) != TBusyForm::mrOk)
        return; // the bank keeps the programs received so far; no file is written
    QByteArray image(TVSProgramBank::ImageSize, '\0');
    ProphetVS->FBank.Pack(reinterpret_cast<uint8_t*>(image.data()));
    // The programs took a while to arrive: a file that cannot be written is not the end of them.
    auto target = path;
    while (!WriteProgramFile(*target, image)) {
        target = RunFileDialog(true, QStringLiteral("Save bank as..."), BankFilter, BankExtension,
                               *target);
        if (!target)
            return; // the bank still holds them
    }
}

bool TMainForm::WriteEnabled(bool enabled, const QString& what) {
    if (!enabled)
        Dialogs().MessageBox(what + QStringLiteral(" writing is disabled.  You can enable it "
                                                   "through the Settings->Options menu."),
                             QStringLiteral("Warning"), TMsgButtons::OK, TMsgIcon::Exclamation);
    return enabled;
}

bool TMainForm::ConfirmBankDownload() {
    // Each program goes out as a program dump, which patch writing gates: without it the download
    // would wait at 0% for ever.
    if (!WriteEnabled(AppOptions->BankWriteEnabled, QStringLiteral("Bank")) ||
        !WriteEnabled(AppOptions->PatchWriteEnabled, QStringLiteral("Patch")))
        return false;
    if (Dialogs().MessageBox(QStringLiteral("This operation will replace all patches in your "
                                            "Prophet VS.  OK to proceed?"),
                             QStringLiteral("Warning"), TMsgButtons::OKCancel,
                             TMsgIcon::Question) != TMsgResult::OK)
        return false;
    // The end of the download replaces the edit buffer with program 99.
    return ConfirmDiscard();
}

int TMainForm::UploadInto(TVSProgramBank& bank) {
    FTransfer.BeginUpload(bank);
    const int result = ShowBusy(QStringLiteral("Uploading VS bank..."), true);
    FTransfer.End();
    FProgramShown.Flush(); // the last program that arrived
    return result;
}

int TMainForm::DownloadFrom(const TVSProgramBank& bank) {
    FTransfer.BeginDownload(bank);
    const int result = ShowBusy(QStringLiteral("Downloading VS bank..."), false);
    FTransfer.End();
    if (FTransfer.Unreachable())
        Dialogs().MessageBox(QStringLiteral("The instrument could not be reached."),
                             QStringLiteral("Error"), TMsgButtons::OK, TMsgIcon::Stop);
    if (result == TBusyForm::mrOk)
        ProphetVS->RequestProgram(99);
    return result;
}

void TMainForm::DownloadBankClick() {
    if (!ConfirmBankDownload())
        return;
    const auto path = RunFileDialog(false, QStringLiteral("Download bank..."), BankFilter,
                                    BankExtension, FOpenFileName);
    if (!path)
        return;
    const auto image =
        ReadProgramFile(*path, TVSProgramBank::ImageSize,
                        QStringLiteral(" does not appear to be a valid Tamrix bank file."));
    if (!image)
        return; // the bank stays as it was
    ProphetVS->FBank.Unpack(Bytes(*image));
    DownloadFrom(ProphetVS->FBank);
}
