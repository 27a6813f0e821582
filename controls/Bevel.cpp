/*
 * Draws the bevel as nested one-pixel rings of filled strips; `bottomRight` goes on last and so
 * wins where strips overlap.
 */
#include "controls/Bevel.h"

void DrawBevel(QPainter& painter, QRect rect, int width, const QColor& topLeft,
               const QColor& bottomRight) {
    // A 3 by 3 rectangle with `width` 5 gets two rings: the size goes 3, 1, -1 and the loop ends.
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height() - 1), topLeft);
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, 1), topLeft);
        painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
}
