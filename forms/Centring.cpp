/*
 * Moves controls sideways onto the middle of a reference, singly or by a table of names; their
 * vertical position stays.
 */
#include "Centring.h"

#include <QWidget>

void CentreOn(QWidget& control, const QWidget& reference) {
    control.move(CentredLeft(reference.x(), reference.width(), control.width()), control.y());
}

void CentreAll(const QWidget& form, std::initializer_list<TCentring> table) {
    // Rows apply in order, so a reference moved by an earlier row counts at its new place.
    for (const TCentring& row : table) {
        auto* control = form.findChild<QWidget*>(QString::fromUtf8(row.Control));
        const auto* reference = form.findChild<QWidget*>(QString::fromUtf8(row.Reference));
        Q_ASSERT(control && reference);
        CentreOn(*control, *reference);
    }
}
