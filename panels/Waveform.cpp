/*
 * Builds a fixed grid of flat, captioned buttons, placing each from pixel tables by its number and
 * parenting it to the panel, which then deletes it.
 */
#include "Waveform.h"

#include "controls/KelvoButton.h"
#include "controls/Palette.h"
#include "controls/PanelFont.h"

namespace {

constexpr int Columns = 10;
// Left edges step by 22 or 23 pixels, so one constant pitch cannot replace the table.
constexpr std::array<int, Columns> ColumnLeft = {7, 29, 51, 73, 96, 118, 140, 163, 185, 207};
constexpr std::array<int, Columns> ColumnWidth = {20, 20, 21, 21, 20, 20, 21, 20, 20, 21};
constexpr std::array<int, 4> RowTop = {7, 29, 51, 73};
constexpr std::array<int, 4> RowHeight = {20, 20, 21, 21};

} // namespace

// Button 31 falls in row 3, column 1, giving left 29, top 73, width 20, height 21.
QRect WaveformButtonPlace(int n) {
    const auto row = std::size_t(n / Columns), column = std::size_t(n % Columns);
    return {ColumnLeft[column], RowTop[row], ColumnWidth[column], RowHeight[row]};
}

TWaveformPanel::TWaveformPanel(QWidget* owner) : TVSForm(owner) {
    setWindowTitle(QStringLiteral("Waveform"));
    SetClientSize(271, 134);
    QFont font = PanelFont();
    font.setBold(true);
    for (int n = 0; n < ButtonCount; ++n) {
        auto* button = new TKelvoButton(this);
        // Padded to two digits: button 7 is named Program07 but captioned 7.
        button->setObjectName(QString::asprintf("Program%02d", n));
        button->setGeometry(WaveformButtonPlace(n));
        button->SetCaption(QString::number(n));
        button->SetColor(clFace);
        button->SetFont(font);
        button->SetFontColor(clWhite);
        button->SetFlat(true);
        Programs[std::size_t(n)] = button;
    }
}
