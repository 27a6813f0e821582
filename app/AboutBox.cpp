/*
 * Builds the dialog in its constructor, placing each child once at fixed pixel coordinates; no
 * handler or later update follows. The text labels come from one small helper, and Qt's parent
 * ownership deletes them together with the dialog.
 */
#include "AboutBox.h"

#include "controls/FormLook.h"
#include "forms/Pictures.h"
#include "platform/Version.h"

#include <QLabel>

namespace {
// The parent owns the label and deletes it, so the caller needs the pointer only for further
// settings.
QLabel* Label(QWidget* parent, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    return label;
}
} // namespace

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
    // Setting the flags outright replaces Qt's defaults for a dialog, so the wanted title bar
    // parts have to be named.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("About"));
    // The width equals the banner's 398 pixels. The strip below ends at x 201 + 189 = 390 and y
    // 224 + 23 = 247, which leaves 8 pixels on both sides.
    setFixedSize(398, 255);
    SetFormLook(*this);

    Image1 = PictureLabel(this, QStringLiteral("about-banner.png"), {0, 0, 398, 46});
    Label1 = Label(this, QStringLiteral("Tamrix"), {16, 60, 180, 16});
    Version = Label(this, ProgramVersionText(), {16, 78, 180, 16});
    Date = Label(this, BuildDateText(), {16, 96, 180, 16});
    // Links open in the user's browser.
    Credits =
        Label(this,
              QStringLiteral("A patch editor and librarian for the Prophet VS.<br><br>"
                             "Built with <a style=\"color:#60b0ff\" "
                             "href=\"https://www.qt.io\">Qt</a> and <a "
                             "style=\"color:#60b0ff\" "
                             "href=\"https://www.music.mcgill.ca/~gary/rtmidi/\">RtMidi</a>."),
              {16, 124, 366, 48});
    Credits->setWordWrap(true);
    Credits->setTextFormat(Qt::RichText);
    Credits->setOpenExternalLinks(true);
    Label4 = Label(this,
                   QStringLiteral("Prophet VS and related logos are trademarks of Sequential "
                                  "Circuits Inc."),
                   {200, 184, 190, 32});
    Label4->setWordWrap(true);
    Image2 = PictureLabel(this, QStringLiteral("about-strip.png"), {201, 224, 189, 23});
}
