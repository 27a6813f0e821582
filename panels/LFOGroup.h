#pragma once

// TLFOGroupPanel: the two LFOs of the edit buffer, each with a shape dial of five positions
// (parameters 15 and 16: triangle, square, sawtooth, ramp, random) and a rate dial (17 and 18),
// with captions that show the edit buffer's fields. The second row is the first moved 110 pixels
// down.

#include "forms/EditorPanel.h"

#include <QPixmap>

class QLabel;
class TAbDial;
class TCaptionLabel;

class TLFOGroupPanel : public TEditorPanel {
    Q_OBJECT

public:
    explicit TLFOGroupPanel(QWidget* owner = nullptr);

    TAbDial* Shape1;
    TAbDial* Shape2;
    TAbDial* Rate1;
    TAbDial* Rate2;
    TCaptionLabel* Shape1Display;
    TCaptionLabel* Shape2Display;
    TCaptionLabel* Rate1Display;
    TCaptionLabel* Rate2Display;

    void Shape1ValueChange(QWidget* Sender);
    void Shape2ValueChange(QWidget* Sender);
    void Rate1ValueChange(QWidget* Sender);
    void Rate2ValueChange(QWidget* Sender);
};

// The caption of a shape value, or none for a value without a shape (the caption then stays).
std::optional<QString> LFOShapeCaption(int32_t shape);
// The glyph of shapes 0-3 beside the shape dial, 17 x 9 pixels, white on black.
QPixmap LFOShapeGlyph(int shape);
