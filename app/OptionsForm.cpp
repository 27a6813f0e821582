/*
 * Builds the dialog in code, at fixed coordinates without a layout, and carries three flags
 * between AppOptions and the check boxes. The constructor reads the flags once, so AppOptions must
 * point at the settings before the form is built and still do so when OK is clicked. In between, a
 * changed tick exists only in its check box. Both click handlers end the dialog through done(),
 * whose code becomes the dialog's result.
 */
#include "OptionsForm.h"

#include "Options.h"
#include "controls/AbColBitBtn.h"
#include "controls/FormLook.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace {
// The place is relative to the parent, which also owns the label and deletes it. Its height is
// fixed, so longer text needs a taller rectangle or its last lines are cut off.
QLabel* WrappedLabel(QWidget* parent, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

QCheckBox* CheckBox(QWidget* parent, const QString& text, const QRect& place) {
    auto* box = new QCheckBox(text, parent);
    box->setGeometry(place);
    return box;
}

TAbColBitBtn* Button(QWidget* parent, const QString& text, const QRect& place) {
    auto* button = new TAbColBitBtn(parent);
    button->SetCaption(text);
    button->setGeometry(place);
    return button;
}
} // namespace

TOptionsForm::TOptionsForm(QWidget* owner) : QDialog(owner) {
    // This replaces the whole set of flags, so Qt::Dialog has to be named again for the form to
    // stay a dialog window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("Options"));
    // The coordinates below fit this width: the right-hand group ends at 224 + 153 = 377 and
    // Cancel at 304 + 73 = 377, both 7 short of 384.
    setFixedSize(384, 272);
    SetFormLook(*this);

    GroupBox1 = new QGroupBox(QStringLiteral("Synchronization:"), this);
    GroupBox1->setGeometry(8, 8, 209, 257);
    Label4 = WrappedLabel(GroupBox1,
                          QStringLiteral("Enabling this feature ensures that the working patch in "
                                         "the PC is always synchronized with the Prophet VS."),
                          {8, 20, 193, 42});
    Sync = CheckBox(GroupBox1, QStringLiteral("Enable synchronization"), {8, 66, 193, 17});
    Sync->setToolTip(QStringLiteral("Enabling ensures that PC is always in synch with the VS."));
    Label3 = WrappedLabel(
        GroupBox1, QStringLiteral("NOTE: Patch writing must be enabled for this feature to work."),
        {8, 90, 193, 30});
    Label1 = WrappedLabel(
        GroupBox1,
        QStringLiteral("WARNING: This feature uses patch #99 as a scratch pad for moving data to "
                       "and from the VS.  Enabling this feature therefore destroys any data held "
                       "in patch #99.  It is recommended that patch #99 be saved before enabling "
                       "this feature."),
        {8, 126, 193, 120});

    GroupBox2 = new QGroupBox(QStringLiteral("Prophet VS write enable:"), this);
    GroupBox2->setGeometry(224, 8, 153, 121);
    Label2 = WrappedLabel(GroupBox2,
                          QStringLiteral("For added safety, Prophet VS memory writes may be "
                                         "selectively disabled."),
                          {8, 20, 137, 42});
    PatchWrite = CheckBox(GroupBox2, QStringLiteral("Enable patch writing"), {8, 68, 137, 17});
    BankWrite = CheckBox(GroupBox2, QStringLiteral("Enable bank writing"), {8, 92, 137, 17});

    OKButton = Button(this, QStringLiteral("OK"), {224, 240, 73, 24});
    CancelButton = Button(this, QStringLiteral("Cancel"), {304, 240, 73, 24});

    Sync->setChecked(AppOptions->SynchronizeEnabled);
    PatchWrite->setChecked(AppOptions->PatchWriteEnabled);
    BankWrite->setChecked(AppOptions->BankWriteEnabled);

    // Capturing this is enough for the lambdas, since the buttons are children of the form and are
    // deleted with it.
    OKButton->OnClick = [this](QWidget* Sender) { OKButtonClick(Sender); };
    CancelButton->OnClick = [this](QWidget* Sender) { CancelButtonClick(Sender); };
}

// Each flag is copied on its own: ticking Sync does not tick PatchWrite.
void TOptionsForm::OKButtonClick(QWidget*) {
    AppOptions->SynchronizeEnabled = Sync->isChecked();
    AppOptions->PatchWriteEnabled = PatchWrite->isChecked();
    AppOptions->BankWriteEnabled = BankWrite->isChecked();
    done(mrOk);
}

// Escape or the title bar's close button goes through QDialog::reject() and gives 0, not mrCancel
// (2), so a caller recognises OK by comparing with mrOk.
void TOptionsForm::CancelButtonClick(QWidget*) {
    done(mrCancel);
}
