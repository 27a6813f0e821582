#pragma once

// TModulationPanel: the modulation matrix of the edit buffer: 7 sources (rows) by 15 destinations
// (columns). Each check box switches one routing (parameters 128-226, its Tag the switch's element
// of TVSModulation::Switch); the filter envelope's four boxes to the oscillators' frequencies are
// one routing (208, Tag 44) and always show the same state. The first six sources have an amount
// dial (96-101) whose caption shows the dial's number. The panel paints the grid lines and the
// slanted column headers itself, derived from the positions of its boxes.

#include "forms/EditorPanel.h"

#include <QRect>

#include <array>
#include <vector>

class QLabel;
class TAbDial;
class TPanelCheckBox;

// A line of the matrix, drawn from From towards To; as with every line of the form's canvas, To
// itself is not painted.
struct TMatrixLine {
    QPoint From;
    QPoint To;
    bool operator==(const TMatrixLine&) const = default;
};
// A column header, written at 45 degrees rising to the right from Origin, the upper left corner
// of its first character cell.
struct TMatrixHeader {
    QPoint Origin;
    QString Text;
    bool operator==(const TMatrixHeader&) const = default;
};
struct TMatrixPicture {
    std::vector<TMatrixLine> Lines; // the 7 rows, then the amount column and the 15 columns
    std::vector<TMatrixHeader> Headers;
};
// The controls that the picture is derived from, by their places in the form.
struct TMatrixReferences {
    QRect Amount;                      // LFO1Amount
    std::array<QRect, 7> Rows;         // each source's box that its row's line runs through
    std::array<QRect, 15> LineColumns; // each destination's box that its column's line runs through
    std::array<QRect, 15> HeaderColumns; // each destination's box that its header stands over
};
TMatrixPicture ModulationMatrix(const TMatrixReferences& references);

class TModulationPanel : public TEditorPanel {
    Q_OBJECT

public:
    explicit TModulationPanel(QWidget* owner = nullptr);

    static constexpr int SwitchCount = 49;
    static constexpr int AmountCount = 6;

    // The box that shows a routing parameter (FilterFreqA for 208), or null.
    TPanelCheckBox* Box(int16_t parameter) const;
    TAbDial* Amount(int tag) const { return FAmounts[std::size_t(tag)]; }
    QLabel* AmountDisplay(int tag) const { return FAmountDisplays[std::size_t(tag)]; }
    // The matrix as the boxes stand now.
    TMatrixPicture Matrix() const;

    void CheckboxClick(QWidget* Sender);
    void AmountChange(QWidget* Sender);
    void FormPaint(QWidget* Sender);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<TPanelCheckBox*, SwitchCount> FBoxes{}; // by Tag: the first box of each routing
    std::array<TPanelCheckBox*, 4> FFilterFreq{};      // FilterFreqA-D, all Tag 44
    std::array<TAbDial*, AmountCount> FAmounts{};
    std::array<QLabel*, AmountCount> FAmountDisplays{};
    std::array<const QWidget*, 7> FRowReferences{};
    std::array<const QWidget*, 15> FLineReferences{};
    std::array<const QWidget*, 15> FHeaderReferences{};
};
