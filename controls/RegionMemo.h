#pragma once

// TRegionMemo: what a control painted whole onto the pixels beneath it, kept together with those
// pixels, so that a later paint of the whole control or of a part of it (the part beneath a child
// that changed) puts back the kept pixels within the part instead of drawing it again, wherever
// the pixels beneath within the part are those it was kept on. It serves paints onto a raster
// picture that map the control onto whole pixels at the place it was kept at; other paints, and
// parts with other pixels beneath, are drawn. The owner clears it when its look changes. What
// comes back is byte for byte what the drawing made of those pixels.

#include "controls/PixelMemo.h"

#include <QImage>

#include <functional>

class QPaintEvent;
class QWidget;

class TRegionMemo {
public:
    // Paints the control for this paint event: puts the kept pixels back, or runs `draw` (which
    // paints the control with painters of its own), keeping what a whole paint made.
    void Paint(QWidget& control, const QPaintEvent& event, const std::function<void()>& draw);
    void Clear();

private:
    // Whether the picture holds, within `area` (picture pixels), the pixels kept as beneath.
    bool SameBeneath(const QImage& picture, const QRegion& area) const;

    QRect FPixels;
    int FScale = 0;
    QImage FBeneath;
    QImage FDrawn;
};
