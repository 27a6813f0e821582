#include "Centring.h"

#include <QWidget>

void CentreOn(QWidget& control, const QWidget& reference) {
    control.move(CentredLeft(reference.x(), reference.width(), control.width()), control.y());
}
