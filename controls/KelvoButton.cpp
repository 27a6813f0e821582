/*
 * Turns pointer events into one of the button's looks and a click. The handlers keep two flags,
 * the followed press and the hover, and pass the look they imply to DrawButton, which schedules a
 * repaint only on a change. paintEvent reads the resulting state and draws border, face and
 * caption from it. Rest is the common way back whenever the pointer or the press is gone.
 */
#include "controls/KelvoButton.h"

#include "controls/Bevel.h"

#include <QMouseEvent>
#include <QPainter>

TKelvoButton::TKelvoButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Moves must arrive without a pressed button too: after a window event has put the button to
    // rest under the pointer, the next move brings the hover look back.
    setMouseTracking(true);
    // Qt no longer clears the background before painting, so paintEvent has to cover every pixel:
    // the border ring plus the face, or the face alone when flat.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TKelvoButton::SetCaption(const QString& caption) {
    if (caption == FCaption)
        return;
    FCaption = caption;
    update();
}

void TKelvoButton::SetColor(TColor color) {
    if (color == FColor)
        return;
    FColor = color;
    update();
}

void TKelvoButton::SetFont(const QFont& font) {
    if (font == FFont)
        return;
    FFont = font;
    update();
}

void TKelvoButton::SetFontColor(TColor color) {
    if (color == FFontColor)
        return;
    FFontColor = color;
    update();
}

void TKelvoButton::SetFlat(bool flat) {
    if (flat == FFlat)
        return;
    FFlat = flat;
    // While hovered or pressed, the look belongs to the pointer handlers; the new resting look
    // then appears when they next call RestingLook.
    if (!FTracking && !FHover)
        FState = RestingLook();
    update();
}

void TKelvoButton::DrawButton(BUTTON_STYLE style) {
    if (style == FState)
        return;
    FState = style;
    update();
}

void TKelvoButton::Rest() {
    FTracking = false;
    FHover = false;
    DrawButton(RestingLook());
}

bool TKelvoButton::Inside(const QMouseEvent* event) const {
    return rect().contains(event->position().toPoint());
}

// Only watches: each event still goes on to QWidget::event, which dispatches to the paint and
// mouse handlers below.
bool TKelvoButton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowDeactivate:
    case QEvent::WindowBlocked:
    case QEvent::UngrabMouse:
    case QEvent::Hide:
        Rest();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TKelvoButton::enterEvent(QEnterEvent*) {
    FHover = true;
    if (!FTracking)
        DrawButton(BUTTON_UP);
}

void TKelvoButton::leaveEvent(QEvent*) {
    FHover = false;
    if (!FTracking)
        DrawButton(RestingLook());
}

void TKelvoButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // An ignored press goes on to the parent widget.
        event->ignore();
        return;
    }
    FTracking = true;
    DrawButton(Inside(event) ? BUTTON_DOWN : BUTTON_UP);
}

void TKelvoButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a double click here, so it must start tracking as well for
    // its release to click.
    mousePressEvent(event);
}

void TKelvoButton::mouseMoveEvent(QMouseEvent* event) {
    const bool inside = Inside(event);
    const bool leftDown = event->buttons() & Qt::LeftButton;
    // A move without the left button means that the release went elsewhere; tracking ends here,
    // and a later release cannot click.
    FTracking = FTracking && leftDown;
    FHover = inside;
    if (inside)
        DrawButton(FTracking ? BUTTON_DOWN : BUTTON_UP);
    else if (FTracking)
        DrawButton(BUTTON_UP);
    else
        Rest();
}

void TKelvoButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Read before the flag is cleared: a click needs both a press that began here and a release
    // inside.
    const bool clicked = FTracking && Inside(event);
    FTracking = false;
    if (!clicked) {
        Rest();
        return;
    }
    DrawButton(BUTTON_UP);
    if (OnClick)
        OnClick(this);
}

void TKelvoButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The face between the border's edges; right and bottom are exclusive.
    int left = 0, top = 0, right = width(), bottom = height();
    if (FState == BUTTON_UP || FState == BUTTON_DOWN) {
        const bool up = FState == BUTTON_UP;
        DrawBevel(painter, rect(), 1, ToQColor(up ? clWhite : clBlack),
                  ToQColor(up ? clBlack : clWhite));
        ++left, ++top, --right, --bottom;
    }
    const QRect face(left, top, right - left, bottom - top);
    painter.fillRect(face, ToQColor(FColor));
    if (FCaption.isEmpty())
        return;

    // With a face from 1 to 74, a caption 40 wide gets x = 35 / 2 = 17; one 80 wide gets -5 / 2 =
    // -2 and is clipped at both ends.
    const QFontMetrics metrics(FFont);
    const int cx = metrics.horizontalAdvance(FCaption);
    const int cy = metrics.height();
    // Integer halves truncate toward zero, also for a caption wider than the face.
    int x = (left + right - cx) / 2;
    int y = (top + bottom - cy) / 2;
    if (FState == BUTTON_DOWN)
        ++x, ++y;
    painter.setClipRect(face);
    painter.setFont(FFont);
    painter.setPen(ToQColor(FFontColor));
    // drawText takes the baseline, not the top of the text, hence the added ascent.
    painter.drawText(x, y + metrics.ascent(), FCaption);
}
