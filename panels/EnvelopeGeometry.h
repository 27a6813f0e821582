#pragma once

// What the envelope editors' drawings decide, as plain functions of the edit buffer: where each
// point's glyph cell lies, which point a press grabs, what one drag step stores and sends, and
// the vertices of the filter and amplifier envelopes' paths and release curves.
//
// Envelope coordinates (filter and amplifier): x grows to the right, y downward, a level v lies
// at y = 99 - v; plane coordinates (mix): a point (X, Y) lies at (X + 64, Y + 64). Lines place a
// point (x, y) on image pixel (x + 8, y + 8), and a point's 16 x 16 glyph cell has its top-left
// corner at image pixel (x, y), so the glyph is centred where the lines meet.

#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class TVSProgram;

// A field a drag step stores, by its parameter number, and its new value; sent in this order.
struct TFieldChange {
    int16_t Parameter = 0;
    int32_t Value = 0;
    bool operator==(const TFieldChange&) const = default;
};
using TFieldChanges = std::vector<TFieldChange>;

// A point without the field: no envelope field has parameter number 0.
inline constexpr int16_t NoField = 0;

// The draw order's place of the topmost point whose cell (cells by point number) contains `at`,
// searched from the last place, which is drawn on top; -1 when no cell does.
int HitPlace(std::span<const int> drawOrder, std::span<const QRect> cells, QPoint at);
// The point at `place` goes to the last place, the points after it one place toward the front.
void RaiseToTop(std::span<int> drawOrder, int place);

// ---- Filter and amplifier envelopes: five rates and the levels, six points.

struct TRatePoint {
    int16_t Level;  // the level field the point carries, or NoField
    int16_t Rate;   // the rate field the point carries, or NoField
    int16_t Height; // the level field the point sits at, or NoField: level 0
};

struct TRateEnvelope {
    std::array<int16_t, 5> Rates; // R1, R2, R3, R4, R4A
    int16_t ReleaseLevel;         // the level both releases aim at, or NoField: level 0
    std::array<TRatePoint, 6> Points;
};

inline constexpr int RatePointCount = 6;
// The fixed width of the sustain, drawn at level L3 before either release starts.
inline constexpr int SustainWidth = 50;

// R1 + R2 + R3 + 50, where both releases start.
int SustainEnd(const TVSProgram& program, const TRateEnvelope& envelope);
// The point in envelope coordinates.
QPoint RatePoint(const TVSProgram& program, const TRateEnvelope& envelope, int point);
// The point's glyph cell in image pixels.
QRect RatePointRect(const TVSProgram& program, const TRateEnvelope& envelope, int point);
// The solid path: from point 0 through points 1 to 3, then the sustain to (SustainEnd, 99 - L3).
std::vector<QPoint> RatePath(const TVSProgram& program, const TRateEnvelope& envelope);

// One drag step of `point` with its cell's top-left corner wanted at `corner` (image pixels):
// the level 99 - y and the rate, the horizontal distance from the point before it (from the end
// of the sustain for the releases), each clamped to 0..99 and changed only where the point has
// the field and it differs; the level before the rate.
TFieldChanges RateDragStep(const TVSProgram& program, const TRateEnvelope& envelope, int point,
                           QPoint corner);

// The release curve with rate `rate` from (x0, 99 - startLevel) toward the level `targetLevel`:
// its vertices after that start, in envelope coordinates. A rate of 0 is one vertex straight up
// or down at x0; otherwise ten or eleven steps of a tenth of the rate each (32-bit float steps,
// extended-precision products), each closing a third of the remaining height, the last at
// x0 + rate. The float rounding decides pixels.
std::vector<QPoint> ReleaseCurve(int x0, int startLevel, int targetLevel, int rate);

// ---- Mix envelope: five points on a 128 x 128 plane.

struct TMixPoint {
    int16_t X; // the position on the A-C axis, -64..63
    int16_t Y; // the position on the B-D axis, -64..63
};

inline constexpr int MixPointCount = 5;
// The plane's positions: -64..63 on both axes, plane 0..127.
inline constexpr int MixOffset = 64;
inline constexpr int MixPlaneSize = 128;

// The point (X + 64, Y + 64) in plane coordinates; its glyph cell in image pixels.
QPoint MixPoint(const TVSProgram& program, const TMixPoint& point);
QRect MixPointRect(const TVSProgram& program, const TMixPoint& point);
// One drag step: the cell's corner clamped to the plane, X before Y, each only when it differs.
TFieldChanges MixDragStep(const TVSProgram& program, const TMixPoint& point, QPoint corner);
