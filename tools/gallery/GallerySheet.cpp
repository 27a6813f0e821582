/*
 * Turns the states of a sheet into one picture in two passes. The first builds each state's
 * control in a throwaway top-level window, lets Qt settle, applies the pose and grabs the window.
 * The second, which needs the grabbed sizes, assigns places row by row and then paints images and
 * labels on a canvas of the resulting size.
 */
#include "GallerySheet.h"

#include "controls/Palette.h"
#include "controls/PanelFont.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {
constexpr int Margin = 8;
constexpr int LabelHeight = 18;
constexpr int MaxWidth = 900;

void Settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QImage RenderState(const TGalleryState& state) {
    // The pointer waits far away unless a state's pose brings it over its control.
    QCursor::setPos(4000, 4000);
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, ToQColor(clBlack));
    palette.setColor(QPalette::WindowText, ToQColor(clWhite));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setFont(PanelFont());
    QWidget* control = state.Build(&window);
    const QRect used = window.childrenRect();
    // QRect::right() is the last pixel inside, hence the + 1. A control at x 4 and 100 wide has
    // right() 103, so the window becomes 108 wide, with 4 pixels free on both sides.
    window.resize(used.right() + 1 + Margin / 2, used.bottom() + 1 + Margin / 2);
    window.show();
    window.activateWindow();
    Settle();
    // The window gives its first control the focus; only a state that asks for focus keeps it.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    if (state.Pose)
        state.Pose(control);
    // The pose can post events and repaints of its own, which must run before the grab.
    Settle();
    return window.grab().toImage();
}
} // namespace

QImage RenderSheet(const TGallerySheet& sheet) {
    std::vector<QImage> images;
    for (const auto& state : sheet.States)
        images.push_back(RenderState(state));

    // Lay the states out in rows, left to right, each with its label underneath.
    std::vector<QPoint> places;
    int x = Margin, y = Margin, rowHeight = 0, width = 0;
    const QFontMetrics metrics(PanelFont());
    std::vector<int> cells;
    for (size_t i = 0; i < images.size(); ++i) {
        const QImage& image = images[i];
        const int cell =
            std::max(image.width(), metrics.horizontalAdvance(sheet.States[i].Label) + 4);
        cells.push_back(cell);
        // The test x > Margin keeps a cell wider than MaxWidth at the start of its row instead of
        // wrapping forever onto empty ones. With cells of 500 and 400, the second would end at 516
        // + 400 = 916, past 900, so it starts a new row.
        if (x > Margin && x + cell > MaxWidth) {
            x = Margin;
            y += rowHeight + LabelHeight + Margin;
            rowHeight = 0;
        }
        places.emplace_back(x, y);
        x += cell + Margin;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, image.height());
    }
    QImage out(width, y + rowHeight + LabelHeight + Margin, QImage::Format_RGB32);
    out.fill(ToQColor(clFrame));
    QPainter painter(&out);
    painter.setFont(PanelFont());
    painter.setPen(ToQColor(clSilver));
    for (size_t i = 0; i < images.size(); ++i) {
        painter.drawImage(places[i], images[i]);
        const QRect label(places[i].x(), places[i].y() + images[i].height() + 2, cells[i],
                          LabelHeight - 2);
        painter.drawText(label, Qt::AlignLeft | Qt::AlignTop, sheet.States[i].Label);
    }
    return out;
}
