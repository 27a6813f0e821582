#include "DebugPanel.h"

#include "midi/ProphetVS.h"
#include "platform/MidiDriver.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextLayout>

namespace {
constexpr int MemoWidth = 249;
constexpr int MemoHeight = 380;
constexpr int FontPixels = 11;
static_assert(TDebugPanel::LineLimit == MemoHeight / FontPixels);

// "RX: 00005: F0 01 00 05 F7": the length, then every byte, however long the message.
QString BytesLine(const char* direction, int length, const uint8_t* data) {
    QString line = QString::asprintf("%s: %05d:", direction, length);
    line.reserve(line.size() + 3 * length);
    for (int i = 0; i < length; ++i)
        line += QString::asprintf(" %02X", unsigned(data[i]));
    return line;
}

// The height of one line of the memo in that font, as its layout stacks them.
double LineHeight(const QFont& font) {
    QTextLayout layout(QStringLiteral("RX: 0"), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.height();
}

// Upright, not the panel's italic. MS Gothic's 11-pixel lines have no leading, so 34 fill the
// memo; a font with more leading takes the largest size whose lines are 11 pixels or less.
QFont MemoFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Gothic"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Liberation Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setItalic(false);
    font.setBold(false);
    for (int pixels = FontPixels; pixels > FontPixels / 2; --pixels) {
        font.setPixelSize(pixels);
        if (LineHeight(font) <= FontPixels)
            break;
    }
    return font;
}

QString ParameterLine(const char* direction, int16_t parameter, int16_t value) {
    return QString::asprintf("%s: Parameter %04X = %04X", direction, unsigned(uint16_t(parameter)),
                             unsigned(uint16_t(value)));
}
} // namespace

TDebugPanel::TDebugPanel(QWidget* owner) : TVSForm(owner) {
    setWindowTitle(QStringLiteral("Debug"));
    SetClientSize(MemoWidth, MemoHeight);

    Debug = new QPlainTextEdit(this);
    Debug->setGeometry(0, 0, MemoWidth, MemoHeight);
    Debug->setFont(MemoFont());
    // Every kept line must show, since there are no scroll bars to reach a hidden one.
    Debug->document()->setDocumentMargin(1);
    QPalette palette = Debug->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, Qt::white);
    Debug->setPalette(palette);
    Debug->setReadOnly(true);
    Debug->setLineWrapMode(QPlainTextEdit::NoWrap);
    Debug->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Debug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Debug->setMaximumBlockCount(LineLimit); // drops the oldest line first
}

void TDebugPanel::AddLine(const QString& text) {
    Debug->appendPlainText(text);
}

QStringList TDebugPanel::Lines() const {
    const QString text = Debug->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TDebugPanel::MidiMessageReceived(int length, const uint8_t* data) {
    // A short message is handed over padded to 3 bytes; the line shows the bytes it has, so a
    // clock is "RX: 00001: F8", not "F8 00 00".
    if (length == 3)
        if (const int bytes = MidiShortLength(data[0]); bytes > 0)
            length = bytes;
    AddLine(BytesLine("RX", length, data));
}

void TDebugPanel::ProgramReceived() {
    AddLine(QString::asprintf("RX: VS program #%d", ProphetVS->FProgramNumber));
}

void TDebugPanel::BankReceived() {
    AddLine(QStringLiteral("RX: Entire VS program bank"));
}

void TDebugPanel::ProgramSelected() {
    AddLine(QString::asprintf("RX: Program #%d selected", ProphetVS->FProgramNumber));
}

void TDebugPanel::ParameterChanged(int16_t parameter, int16_t value) {
    AddLine(ParameterLine("RX", parameter, value));
}

void TDebugPanel::LogTransmit(int length, const uint8_t* data) {
    AddLine(BytesLine("TX", length, data));
}

void TDebugPanel::LogTransmitParameter(int16_t parameter, int16_t value) {
    AddLine(ParameterLine("TX", parameter, value));
}
