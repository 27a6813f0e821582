/*
 * Turns edit buffer fields into positions for drawing, and dragged positions back into field
 * values. Rate envelope points are laid out from running sums of rates, so changing one of the
 * first three rates also shifts the points after it. The drag steps invert the same arithmetic and
 * only return a list of changes; the program is read here, not written.
 */
#include "EnvelopeGeometry.h"

#include "EnvelopeGlyphs.h"
#include "model/VSProgram.h"

#include <algorithm>

namespace {

constexpr int Top = 99; // the y of level 0; a level v lies at Top - v
constexpr int MaxValue = 99;

// A missing field counts as 0, so a point without a rate lies on its anchor.
int Value(const TVSProgram& program, int16_t parameter) {
    return parameter == NoField ? 0 : *program.Field(parameter);
}

int Rate(const TVSProgram& program, const TRateEnvelope& envelope, int index) {
    return Value(program, envelope.Rates[std::size_t(index)]);
}

// Where a point's rate is measured from: the point before it, or the end of the sustain for the
// two releases.
int RateAnchor(const TVSProgram& program, const TRateEnvelope& envelope, int point) {
    if (point >= 4)
        return SustainEnd(program, envelope);
    int anchor = 0;
    // Sums the rates before the point's own: with R1 = 20 and R2 = 30, point 3 is measured from 50
    // and point 1 from 0.
    for (int before = 0; before + 1 < point; ++before)
        anchor += Rate(program, envelope, before);
    return anchor;
}

void ChangeIfDiffers(TFieldChanges& changes, const TVSProgram& program, int16_t parameter,
                     int32_t value) {
    if (parameter != NoField && *program.Field(parameter) != value)
        changes.push_back({parameter, value});
}

} // namespace

int HitPlace(std::span<const int> drawOrder, std::span<const QRect> cells, QPoint at) {
    for (int place = int(drawOrder.size()) - 1; place >= 0; --place)
        if (cells[std::size_t(drawOrder[std::size_t(place)])].contains(at))
            return place;
    return -1;
}

void RaiseToTop(std::span<int> drawOrder, int place) {
    // The place must be a valid index, so HitPlace's -1 has to be filtered out beforehand. Place 1
    // of {0, 1, 2, 3} gives {0, 2, 3, 1}.
    std::rotate(drawOrder.begin() + place, drawOrder.begin() + place + 1, drawOrder.end());
}

int SustainEnd(const TVSProgram& program, const TRateEnvelope& envelope) {
    return Rate(program, envelope, 0) + Rate(program, envelope, 1) + Rate(program, envelope, 2) +
           SustainWidth;
}

QPoint RatePoint(const TVSProgram& program, const TRateEnvelope& envelope, int point) {
    const TRatePoint& row = envelope.Points[std::size_t(point)];
    const int x = point == 0 ? 0 : RateAnchor(program, envelope, point) + Value(program, row.Rate);
    return {x, Top - Value(program, row.Height)};
}

QRect RatePointRect(const TVSProgram& program, const TRateEnvelope& envelope, int point) {
    return {RatePoint(program, envelope, point), QSize(GlyphSize, GlyphSize)};
}

std::vector<QPoint> RatePath(const TVSProgram& program, const TRateEnvelope& envelope) {
    std::vector<QPoint> path;
    for (int point = 0; point < 4; ++point)
        path.push_back(RatePoint(program, envelope, point));
    path.push_back({SustainEnd(program, envelope), path.back().y()});
    return path;
}

TFieldChanges RateDragStep(const TVSProgram& program, const TRateEnvelope& envelope, int point,
                           QPoint corner) {
    const TRatePoint& row = envelope.Points[std::size_t(point)];
    const int level = std::clamp(Top - corner.y(), 0, MaxValue);
    // The anchor leaves out the point's own rate, so repeated steps don't add up. With the anchor
    // at 20, x = 65 gives rate 45 and x = 10 gives 0.
    const int rate = std::clamp(corner.x() - RateAnchor(program, envelope, point), 0, MaxValue);
    TFieldChanges changes;
    ChangeIfDiffers(changes, program, row.Level, level);
    ChangeIfDiffers(changes, program, row.Rate, rate);
    return changes;
}

std::vector<QPoint> ReleaseCurve(int x0, int startLevel, int targetLevel, int rate) {
    const int target = Top - targetLevel;
    // The loop below would give no vertex at all for a rate of 0.
    if (rate == 0)
        return {{x0, target}};
    // The steps are those of the instrument's editor: 32-bit float x, extended-precision products
    // and sums; they decide on which pixel a vertex lands.
    constexpr long double Tenth = 0.1L;
    constexpr long double Third = 1.0L / 3.0L;
    float fx = float(x0);
    const float end = float(static_cast<long double>(rate) + fx);
    int y = Top - startLevel;
    std::vector<QPoint> vertices;
    while (fx < end) {
        fx = float(static_cast<long double>(fx) + static_cast<long double>(rate) * Tenth);
        // Rounding can carry the tenth step past the end, or leave it just short so that an
        // eleventh follows.
        if (fx > end)
            fx = end;
        // Adding a half before the cut to int rounds to the nearest pixel. From y = 0 toward 99
        // the vertices fall at 33, 55 and 70; the last one isn't forced onto the target.
        y = int(static_cast<long double>(target - y) * Third + 0.5L + y);
        vertices.push_back({int(fx), y});
    }
    return vertices;
}

QPoint MixPoint(const TVSProgram& program, const TMixPoint& point) {
    return {*program.Field(point.X) + MixOffset, *program.Field(point.Y) + MixOffset};
}

QRect MixPointRect(const TVSProgram& program, const TMixPoint& point) {
    return {MixPoint(program, point), QSize(GlyphSize, GlyphSize)};
}

TFieldChanges MixDragStep(const TVSProgram& program, const TMixPoint& point, QPoint corner) {
    TFieldChanges changes;
    // Clamped on the plane before the offset is removed: x = 200 becomes 127, stored as 63.
    ChangeIfDiffers(changes, program, point.X,
                    std::clamp(corner.x(), 0, MixPlaneSize - 1) - MixOffset);
    ChangeIfDiffers(changes, program, point.Y,
                    std::clamp(corner.y(), 0, MixPlaneSize - 1) - MixOffset);
    return changes;
}
