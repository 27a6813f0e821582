#include "controls/PanelGroupBox.h"

#include "controls/Palette.h"
#include "controls/PanelFont.h"

#include <QPainter>

namespace {
constexpr TColor FrameColor = 0x606060;
constexpr int CaptionLeft = 8;
constexpr int CaptionPadding = 2;
} // namespace

TPanelGroupBox::TPanelGroupBox(const QString& caption, QWidget* parent)
    : TKeptGroupBox(caption, parent) {
    setFont(PanelFont());
}

void TPanelGroupBox::PaintBox(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int frameTop = metrics.height() / 2;
    painter.setPen(ToQColor(FrameColor));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, frameTop, width() - 1, height() - 1 - frameTop));
    if (title().isEmpty())
        return;
    // The caption masks the frame's line behind it.
    const QRect caption(CaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * CaptionPadding,
                        metrics.height());
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}
