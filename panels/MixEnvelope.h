#pragma once

// TMixEnvelopePanel: the mix envelope of the edit buffer: five points on a square plane, A (left)
// to C (right) and B (top) to D (bottom), dragged with the mouse: their positions X (parameters
// 47-51) and Y (52-56), -64..63 each. The five rates 1, 2, 3, 4 and 4A (42-46) are scroll bars
// with their captions, the loop (57) and the repeat count (58) two rows of lamps.

#include "panels/EnvelopeEditor.h"

#include <array>

class QLabel;
class QScrollBar;

// The five points' X and Y fields.
extern const std::array<TMixPoint, MixPointCount> MixEnvelopePointTable;

class TMixEnvelopePanel : public TEnvelopeEditor {
    Q_OBJECT

public:
    explicit TMixEnvelopePanel(QWidget* owner = nullptr);

    QLabel* StaticText1;  // "C"
    QLabel* StaticText2;  // "A"
    QLabel* StaticText3;  // "B"
    QLabel* StaticText4;  // "D"
    QGroupBox* GroupBox4; // "Rate:"
    // Rates 1, 2, 3, 4 and 4A, with their captions R1 to R4A.
    std::array<QScrollBar*, 5> Rate;
    std::array<TCaptionLabel*, 5> RateCaption;

    void RateChange(QWidget* Sender);

    QRect PointRect(int point) const override;
    void DrawEnvelope() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    TFieldChanges DragStep(int point, QPoint corner) const override;
    std::optional<int32_t> ShownInPicture(int16_t parameter) const override;

private:
    // The points' positions as the picture shows them.
    std::array<QPoint, MixPointCount> FDrawn{};
};
