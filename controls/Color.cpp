/*
 * Unpacks a TColor into a QColor, masking red, green and blue out from the low byte upwards.
 */
#include "controls/Color.h"

QColor ToQColor(TColor color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}
