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

// What the dial's look depends on, apart from the value and the focus.
struct TAbDial::TLookKey {
    QSize Size;
    bool Enabled = true;
    unsigned Options = 0;
    int Steps = 0;
    int SubSteps = 0;
    double ValueFrom = 0;
    double ValueTo = 0;
    QFont Font;
    bool operator==(const TLookKey&) const = default;
};

struct TAbDial::TLook {
    TLookKey Key;
    TGeometry Geometry;
    std::vector<QString> Texts; // the step texts
};

namespace {
// The pixels that a shape drawn with antialiasing within `bounds` may touch, with room to spare.
QRect Touched(const QRectF& bounds) {
    return bounds.toAlignedRect().adjusted(-2, -2, 2, 2);
}

// The pointer, a lime wedge between knob and scale line, pointing at the value.
QPainterPath Wedge(const QPointF& centre, double arc, double knob, double angle) {
    QPainterPath wedge;
    wedge.moveTo(Polar(centre, arc - 0.5, angle));
    wedge.lineTo(Polar(centre, knob + 0.5, angle + 7));
    wedge.lineTo(Polar(centre, knob + 0.5, angle - 7));
    wedge.closeSubpath();
    return wedge;
}

// What the dial keeps of its drawing: the scale, and the scale with the knob.
enum TLayer { ScaleLayer, WholeLayer };

constexpr double CapShare = 0.8;                   // of the knob's radius
constexpr double MarkerFrom = 0.3, MarkerTo = 0.9; // of the cap's radius

double MarkerWidth(double knob) {
    return std::max(1.5, knob / 9);
}

} // namespace

TAbDial::TAbDial(QWidget* parent) : TAbValueControl(parent) {
    setFont(PanelFont());
}

TAbDial::~TAbDial() = default;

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

TAbDial::TLookKey TAbDial::LookKey() const {
    return {size(),
            isEnabled(),
            FOptions,
            FScaleSettings.Steps,
            FScaleSettings.SubSteps,
            SignalSettings().ValueFrom,
            SignalSettings().ValueTo,
            font()};
}

const TAbDial::TLook& TAbDial::Look() {
    TLookKey key = LookKey();
    if (FLook && FLook->Key == key)
        return *FLook;
    FLook = std::make_unique<TLook>();
    FLook->Geometry = Layout();
    for (int i = 0; i <= FScaleSettings.Steps; ++i)
        FLook->Texts.push_back(StepText(i));
    FLook->Key = std::move(key);
    FMemo.Clear();
    return *FLook;
}

void TAbDial::DrawScale(QPainter& painter, const TLook& look) const {
    const TGeometry& g = look.Geometry;
    if (g.Arc <= 0)
        return;
    const QColor scale = ToQColor(isEnabled() ? ScaleColor : DisabledScaleColor);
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
                             look.Texts[std::size_t(i)]);
        }
    }
}

void TAbDial::DrawPointer(QPainter& painter, const TGeometry& g, double angle) const {
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(isEnabled() ? PointerColor : DisabledPointerColor));
    painter.drawPath(Wedge(g.Centre, g.Arc, g.Knob, angle));
}

// The knob: a raised rim lit from the upper left, and a cap shaded the other way round so that it
// reads as a domed top. With `only`, whole rows of the dial, it goes on only within them.
void TAbDial::DrawKnob(QPainter& painter, const TGeometry& g, const QRect& only) const {
    const QColor light = ToQColor(isEnabled() ? KnobLight : DisabledKnobLight);
    const QColor dark = ToQColor(KnobDark);
    const double r = g.Knob;
    const QRectF rim(g.Centre.x() - r, g.Centre.y() - r, 2 * r, 2 * r);
    QLinearGradient rimShade(rim.topLeft(), rim.bottomRight());
    rimShade.setColorAt(0, light);
    rimShade.setColorAt(1, dark);
    const QPen rimLine(QColor(0, 0, 0, 160), 1);
    if (only.isNull()) {
        painter.setPen(rimLine);
        painter.setBrush(rimShade);
        painter.drawEllipse(rim);
    } else {
        painter.save();
        painter.setClipRect(only, Qt::IntersectClip);
        painter.setPen(Qt::NoPen);
        painter.setBrush(rimShade);
        painter.drawEllipse(rim);
        painter.setPen(rimLine);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(rim);
        painter.restore();
    }
    const double capRadius = r * CapShare;
    const QRectF cap(g.Centre.x() - capRadius, g.Centre.y() - capRadius, 2 * capRadius,
                     2 * capRadius);
    QLinearGradient capShade(cap.topLeft(), cap.bottomRight());
    capShade.setColorAt(0, dark.lighter(190));
    capShade.setColorAt(1, light);
    painter.save();
    if (!only.isNull())
        painter.setClipRect(only, Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(capShade);
    painter.drawEllipse(cap);
    painter.restore();
}

void TAbDial::DrawMarker(QPainter& painter, const TGeometry& g, double angle) const {
    const QColor marker = ToQColor(!isEnabled() ? DisabledMarker
                                   : hasFocus() ? MarkerFocus
                                                : MarkerNonFocus);
    const double capRadius = g.Knob * CapShare;
    painter.setPen(QPen(marker, MarkerWidth(g.Knob), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(Polar(g.Centre, capRadius * MarkerFrom, angle),
                     Polar(g.Centre, capRadius * MarkerTo, angle));
}

// Paints the layers in the order they are stacked: the scale on the pixels beneath, the pointer,
// the knob, its marker. Painted whole into a raster picture, the dial keeps the pixels it made of
// the scale and of the scale with the knob; a paint onto the same pixels beneath puts those back
// instead of drawing them again, and draws anew only the pointer with the knob over it in the
// rows the pointer lies in, and the marker.
void TAbDial::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const TLook& look = Look();
    const TGeometry& g = look.Geometry;
    const double angle = StartAngle - Sweep * Fraction();

    const std::optional<TPixelMemo::TPlace> place = TPixelMemo::PlaceOf(painter, *this, *event);
    if (!place) {
        DrawScale(painter, look);
        if (g.Arc > 0)
            DrawPointer(painter, g, angle);
        DrawKnob(painter, g);
        DrawMarker(painter, g, angle);
        return;
    }
    // The rows the pointer lies in, across the whole dial: a shade cut off at its left or right
    // comes out a step different.
    const QRect touched =
        g.Arc > 0 ? Touched(Wedge(g.Centre, g.Arc, g.Knob, angle).boundingRect()) : QRect();
    const QRect band =
        touched.isNull() ? QRect() : QRect(0, touched.top(), width(), touched.height()) & rect();
    const QRect bandPixels = place->PixelsOf(band);
    if (!FMemo.Kept(ScaleLayer, *place) || !FMemo.Kept(WholeLayer, *place)) {
        DrawScale(painter, look);
        FMemo.Keep(ScaleLayer, *place);
        DrawKnob(painter, g);
        FMemo.Keep(WholeLayer, *place);
    }
    TPixelMemo::Put(*place, *FMemo.Kept(ScaleLayer, *place), bandPixels);
    if (!band.isEmpty()) {
        DrawPointer(painter, g, angle);
        // The knob goes over the pointer only in the rows that both lie in; in the band's other
        // rows it leaves nothing.
        const QRectF rim(g.Centre.x() - g.Knob, g.Centre.y() - g.Knob, 2 * g.Knob, 2 * g.Knob);
        const QRect knobRows = band & QRect(0, Touched(rim).top(), width(), Touched(rim).height());
        if (!knobRows.isEmpty())
            DrawKnob(painter, g, knobRows);
    }
    // Outside the band, the scale with the knob.
    TPixelMemo::Put(*place, *FMemo.Kept(WholeLayer, *place), place->Pixels, bandPixels);
    DrawMarker(painter, g, angle);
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
