#pragma once

// The panels centre a caption (or a dial) once, in their constructor, on its reference control:
// each width is halved on its own, truncating, so an odd width gives one pixel more than halving
// the difference would. Later captions keep that left edge and grow to the right.

#include <initializer_list>

class QWidget;

constexpr int CentredLeft(int referenceLeft, int referenceWidth, int width) {
    return referenceLeft + referenceWidth / 2 - width / 2;
}

// Moves the control's left edge so that it stands centred on the reference, with both widths as
// they are now. Both must have the same parent.
void CentreOn(QWidget& control, const QWidget& reference);

// A row of a panel's centring table: the control and its reference by their component names.
struct TCentring {
    const char* Control;
    const char* Reference;
};
// Centres each control of the table on its reference among the form's components, in order.
void CentreAll(const QWidget& form, std::initializer_list<TCentring> table);
