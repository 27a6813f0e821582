#pragma once

// The panels centre a caption (or a dial) once, in their constructor, on its reference control:
// each width is halved on its own, truncating, so an odd width gives one pixel more than halving
// the difference would. Later captions keep that left edge and grow to the right.

class QWidget;

constexpr int CentredLeft(int referenceLeft, int referenceWidth, int width) {
    return referenceLeft + referenceWidth / 2 - width / 2;
}

// Moves the control's left edge so that it stands centred on the reference, with both widths as
// they are now. Both must have the same parent.
void CentreOn(QWidget& control, const QWidget& reference);
