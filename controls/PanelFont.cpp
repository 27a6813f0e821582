/*
 * Builds a new font on each call, sized in pixels, not points.
 */
#include "controls/PanelFont.h"

QFont PanelFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setItalic(true);
    return font;
}
