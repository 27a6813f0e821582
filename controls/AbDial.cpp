#include "controls/AbDial.h"

#include "controls/Color.h"
#include "controls/Palette.h"
#include "controls/PanelFont.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr TColor KnobLight = clSilver;
constexpr TColor KnobDark = clKnobDark;
constexpr TColor MarkerFocus = clRed;
constexpr TColor MarkerNonFocus = clLampOff;
constexpr TColor ScaleColor = clWhite;
constexpr TColor PointerColor = clLime;
// A disabled dial takes no input and says so: scale, texts, pointer and knob all dimmed.
constexpr TColor DisabledScaleColor = 0x606060;
constexpr TColor DisabledPointerColor = 0x285028;
constexpr TColor DisabledKnobLight = 0x707070;
constexpr TColor DisabledMarker = 0x505050;
constexpr double StartAngle = 225; // degrees, counter-clockwise from three o'clock
constexpr double Sweep = 270;
constexpr double DragTravel = 150; // pixels for the whole range
constexpr double TickLength = 5;
constexpr double SubTickLength = 3;

QPointF Polar(QPointF centre, double radius, double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return {centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a)};
}
} // namespace

struct TAbDial::TGeometry {
    QPointF Centre;
    double Knob = 0;  // radius of the knob
    double Arc = 0;   // radius of the scale line, from which the ticks point outwards
    double Label = 0; // radius on which the step texts are centred
};

TAbDial::TAbDial(QWidget* parent) : TAbValueControl(parent) {
    setFont(PanelFont());
}

void TAbDial::SetScaleSettings(const TScaleSettings& settings) {
    FScaleSettings = settings;
    update();
}

void TAbDial::SetOptions(unsigned options) {
    FOptions = options;
    update();
}

QString TAbDial::StepText(int step) const {
    const TSignalSettings& s = SignalSettings();
    const double value = s.ValueFrom + (s.ValueTo - s.ValueFrom) * step / FScaleSettings.Steps;
    return QString::number(std::lround(value));
}

// Fits knob, scale and texts into the widget: the scale is open at the bottom, so the texts of
// the two ends hang lower than the knob's centre by the sine of 45 degrees.
TAbDial::TGeometry TAbDial::Layout() const {
    TGeometry g;
    const double w = width(), h = height();
    if (!(FOptions & opScale) || FScaleSettings.Steps <= 0) {
        g.Knob = std::max(1.0, std::min(w, h) / 2 - 1);
        g.Centre = {w / 2, h / 2};
        return g;
    }
    const QFontMetricsF metrics(font());
    const bool text = FOptions & opScaleText;
    double textWidth = 0;
    for (int i = 0; text && i <= FScaleSettings.Steps; ++i)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(StepText(i)));
    const double textHeight = text ? metrics.height() : 0;
    const double labelGap = text ? 2 + textHeight / 2 : 0;
    const double sin45 = std::numbers::sqrt2 / 2;
    // Outer radius to the tips of the ticks.
    const double byWidth = w / 2 - 1 - (text ? labelGap + textWidth / 2 : 0);
    const double byHeight = (h - 2 - textHeight) / (1 + sin45) - labelGap;
    const double outer = std::max(4.0, std::min(byWidth, byHeight));
    g.Arc = outer - TickLength;
    g.Label = outer + labelGap;
    g.Knob = std::max(2.0, g.Arc - 5);
    const double top = 1 + (text ? textHeight / 2 + g.Label : outer);
    const double used = top + std::max(g.Knob, (text ? g.Label : outer) * sin45 + textHeight / 2);
    g.Centre = {w / 2, top + std::max(0.0, (h - 1 - used) / 2)};
    return g;
}

void TAbDial::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const TGeometry g = Layout();
    const double valueAngle = StartAngle - Sweep * Fraction();

    const bool enabled = isEnabled();
    if (g.Arc > 0) {
        const QColor scale = ToQColor(enabled ? ScaleColor : DisabledScaleColor);
        painter.setPen(QPen(scale, 1, Qt::SolidLine, Qt::FlatCap));
        const QRectF arc(g.Centre.x() - g.Arc, g.Centre.y() - g.Arc, 2 * g.Arc, 2 * g.Arc);
        painter.drawArc(arc, int((StartAngle - Sweep) * 16), int(Sweep * 16));
        const int subSteps = std::max(1, FScaleSettings.SubSteps);
        const int ticks = FScaleSettings.Steps * subSteps;
        for (int i = 0; i <= ticks; ++i) {
            const double angle = StartAngle - Sweep * i / ticks;
            const double length = i % subSteps == 0 ? TickLength : SubTickLength;
            painter.drawLine(Polar(g.Centre, g.Arc, angle), Polar(g.Centre, g.Arc + length, angle));
        }
        if (FOptions & opScaleText) {
            painter.setFont(font());
            for (int i = 0; i <= FScaleSettings.Steps; ++i) {
                const QPointF at =
                    Polar(g.Centre, g.Label, StartAngle - Sweep * i / FScaleSettings.Steps);
                painter.drawText(QRectF(at.x() - 20, at.y() - 10, 40, 20), Qt::AlignCenter,
                                 StepText(i));
            }
        }
        // The pointer: a lime wedge between knob and scale line, pointing at the value.
        QPainterPath wedge;
        wedge.moveTo(Polar(g.Centre, g.Arc - 0.5, valueAngle));
        wedge.lineTo(Polar(g.Centre, g.Knob + 0.5, valueAngle + 7));
        wedge.lineTo(Polar(g.Centre, g.Knob + 0.5, valueAngle - 7));
        wedge.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToQColor(enabled ? PointerColor : DisabledPointerColor));
        painter.drawPath(wedge);
    }

    // The knob: a raised rim lit from the upper left, and a cap shaded the other way round so
    // that it reads as a domed top.
    const QColor light = ToQColor(enabled ? KnobLight : DisabledKnobLight);
    const QColor dark = ToQColor(KnobDark);
    const double r = g.Knob;
    const QRectF rim(g.Centre.x() - r, g.Centre.y() - r, 2 * r, 2 * r);
    QLinearGradient rimShade(rim.topLeft(), rim.bottomRight());
    rimShade.setColorAt(0, light);
    rimShade.setColorAt(1, dark);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1));
    painter.setBrush(rimShade);
    painter.drawEllipse(rim);
    const double capRadius = r * 0.8;
    const QRectF cap(g.Centre.x() - capRadius, g.Centre.y() - capRadius, 2 * capRadius,
                     2 * capRadius);
    QLinearGradient capShade(cap.topLeft(), cap.bottomRight());
    capShade.setColorAt(0, dark.lighter(190));
    capShade.setColorAt(1, light);
    painter.setPen(Qt::NoPen);
    painter.setBrush(capShade);
    painter.drawEllipse(cap);

    const QColor marker = ToQColor(!enabled     ? DisabledMarker
                                   : hasFocus() ? MarkerFocus
                                                : MarkerNonFocus);
    painter.setPen(QPen(marker, std::max(1.5, r / 9), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(Polar(g.Centre, capRadius * 0.3, valueAngle),
                     Polar(g.Centre, capRadius * 0.9, valueAngle));
}

void TAbDial::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    FDragging = true;
    FDragStart = event->position().toPoint();
    FDragDigit = Digit();
}

void TAbDial::mouseMoveEvent(QMouseEvent* event) {
    // A release lost to another window ends the drag at the next plain movement.
    FDragging = FDragging && (event->buttons() & Qt::LeftButton);
    if (!FDragging)
        return;
    const QPoint moved = event->position().toPoint() - FDragStart;
    const TSignalSettings& s = SignalSettings();
    const double steps = (moved.x() - moved.y()) * double(s.DigitalTo - s.DigitalFrom) / DragTravel;
    UserSetDigit(FDragDigit + std::lround(steps));
}

void TAbDial::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        FDragging = false;
}
