#include "controls/AbLED.h"

#include "controls/Palette.h"
#include "controls/PanelFont.h"

#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {
constexpr TColor ColorOn = clRed;
constexpr TColor ColorOff = clLampOff;
constexpr TColor ColorRim = clRim;
constexpr int LampSize = 10;
constexpr int Spacing = 5;

// The window whose lamps form rows together: a top-level window, or a panel's MDI subwindow,
// which is not a window of its own in Qt's sense.
QWidget* FormOf(QWidget* widget) {
    // Climbs until there is no parent or the widget is a window or MDI subwindow; a lamp without a
    // parent is its own form.
    QWidget* w = widget;
    while (w->parentWidget() && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w))
        w = w->parentWidget();
    return w;
}
} // namespace

TAbLED::TAbLED(QWidget* parent) : QWidget(parent) {
    setFont(PanelFont());
    setFocusPolicy(Qt::NoFocus);
}

QList<TAbLED*> TAbLED::Row() {
    if (FGroupIndex == 0)
        return {this};
    QWidget* form = FormOf(this);
    QList<TAbLED*> row;
    // findChildren leaves out the widget it is called on, so a lamp that is its own form must be
    // added here.
    if (form == this)
        row.append(this);
    for (TAbLED* lamp : form->findChildren<TAbLED*>())
        if (lamp->FGroupIndex == FGroupIndex && FormOf(lamp) == form)
            row.append(lamp);
    return row;
}

void TAbLED::Show(bool checked) {
    if (FChecked == checked)
        return;
    FChecked = checked;
    update();
}

void TAbLED::SetChecked(bool checked) {
    DropPressOfRow();
    if (FChecked == checked)
        return;
    if (checked && FMode == mRadioButton)
        LightAlone();
    else
        Show(checked);
}

// Lights this lamp before darkening the others. Show is used because SetChecked would come back
// here for a radio lamp.
void TAbLED::LightAlone() {
    Show(true);
    for (TAbLED* lamp : Row())
        if (lamp != this)
            lamp->Show(false);
}

void TAbLED::SetStatusInt(int value) {
    DropPressOfRow();
    for (TAbLED* lamp : Row()) {
        lamp->FStatusInt = value;
        const bool bit = lamp->FStatusBit >= 0 && lamp->FStatusBit < 32 &&
                         ((static_cast<unsigned>(value) >> lamp->FStatusBit) & 1u) != 0;
        lamp->Show(bit);
    }
}

void TAbLED::SetShape(TShape shape) {
    FShape = shape;
    update();
}

void TAbLED::SetCaption(const QString& caption) {
    FCaption = caption;
    // The size hint depends on the caption, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void TAbLED::SetFontColor(TColor color) {
    FFontColor = color;
    update();
}

QSize TAbLED::sizeHint() const {
    if (FCaption.isEmpty())
        return {LampSize, LampSize};
    return {LampSize + Spacing + fontMetrics().horizontalAdvance(FCaption), 17};
}

void TAbLED::mousePressEvent(QMouseEvent* event) {
    if (FMode != mRadioButton || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    FLitBeforePress.clear();
    for (TAbLED* lamp : Row())
        if (lamp->FChecked)
            FLitBeforePress.append(lamp);
    LightAlone();
    FPressed = true;
}

void TAbLED::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && FPressed)
        FinishPress();
    else
        event->ignore();
}

bool TAbLED::event(QEvent* event) {
    if (FPressed && event->type() == QEvent::WindowDeactivate) {
        // The release is lost to another window; the row already shows the new value, so the
        // form must hear of it all the same.
        FinishPress();
    } else if (FPressed && event->type() == QEvent::EnabledChange && !isEnabled()) {
        // The form disabled the lamp, or its box, for a value of its own: it takes no click
        // now, so the row goes back to what the form had lit.
        FPressed = false;
        const QList<TAbLED*> row = Row();
        for (TAbLED* lamp : row)
            lamp->Show(FLitBeforePress.contains(lamp));
        FLitBeforePress.clear();
    }
    return QWidget::event(event);
}

void TAbLED::DropPressOfRow() {
    // The form sets the row from its value: a press not yet released no longer stands for it.
    for (TAbLED* lamp : Row()) {
        lamp->FPressed = false;
        lamp->FLitBeforePress.clear();
    }
}

void TAbLED::FinishPress() {
    FPressed = false;
    FLitBeforePress.clear();
    if (OnClick)
        OnClick(this);
}

// Lit and dark, the lamp keeps the pixels it made of the pixels beneath it.
void TAbLED::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TLook look{FShape, FCaption, FFontColor, font()};
    if (!(look == FMemoLook)) {
        FMemo.Clear();
        FMemoLook = look;
    }
    const std::optional<TPixelMemo::TPlace> place = TPixelMemo::PlaceOf(painter, *this, *event);
    if (place) {
        if (const QImage* kept = FMemo.Kept(FChecked, *place)) {
            TPixelMemo::Put(*place, *kept, place->Pixels);
            return;
        }
    }
    Draw(painter);
    if (place)
        FMemo.Keep(FChecked, *place);
}

void TAbLED::Draw(QPainter& painter) const {
    const QRectF lamp(0, (height() - LampSize) / 2, LampSize, LampSize);
    const QColor base = ToQColor(FChecked ? ColorOn : ColorOff);

    QPainterPath path;
    const QRectF inner = lamp.adjusted(0.5, 0.5, -0.5, -0.5);
    switch (FShape) {
    case sRound:
        path.addEllipse(inner);
        break;
    case sArrowLeft:
        path.moveTo(inner.left(), inner.center().y());
        path.lineTo(inner.right(), inner.top());
        path.lineTo(inner.right(), inner.bottom());
        path.closeSubpath();
        break;
    case sArrowRight:
        path.moveTo(inner.right(), inner.center().y());
        path.lineTo(inner.left(), inner.top());
        path.lineTo(inner.left(), inner.bottom());
        path.closeSubpath();
        break;
    }
    // A glint towards the upper left makes the lamp read as a lens.
    QRadialGradient lens(lamp.center(), LampSize * 0.6,
                         lamp.center() - QPointF(LampSize * 0.18, LampSize * 0.18));
    lens.setColorAt(0, FChecked ? base.lighter(170) : base.lighter(190));
    lens.setColorAt(0.55, base);
    lens.setColorAt(1, base.darker(FChecked ? 150 : 130));
    painter.setPen(QPen(ToQColor(ColorRim), 1));
    painter.setBrush(lens);
    painter.drawPath(path);

    if (FCaption.isEmpty())
        return;
    painter.setPen(ToQColor(FFontColor));
    painter.setFont(font());
    const QRect text(LampSize + Spacing, 0, width() - LampSize - Spacing, height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FCaption);
}
