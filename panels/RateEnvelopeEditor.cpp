/*
 * Draws an envelope as a curve with numeric captions beneath it, reading its values from the edit
 * buffer through the parameter numbers in a TRateEnvelope. The constructor pairs each caption with
 * its parameter in FCaptions and registers those parameters as drawn ones. DrawEnvelope then
 * repaints the curve and rewrites the captions together, and ShownInPicture reads the values back
 * from the caption texts. Point positions and drag results come from the shared Rate functions,
 * given the same buffer and envelope.
 */
#include "RateEnvelopeEditor.h"

#include "EnvelopeImage.h"
#include "controls/Palette.h"
#include "forms/CaptionLabel.h"
#include "forms/ComponentRows.h"
#include "model/VSProgram.h"

#include <QGroupBox>
#include <QPainter>

#include <algorithm>

namespace {

constexpr QSize ClientSize{481, 225};
constexpr QRect ImagePlace{9, 9, 463, 116};
constexpr QPoint LoopBoxAt{152, 128};
constexpr QPoint RepeatBoxAt{296, 128};
constexpr QRect RateBox{8, 128, 65, 89};
constexpr QRect LevelBox{80, 128, 65, 89};

// The rows of both caption boxes, and where their captions and labels stand in them.
constexpr int CaptionTops[] = {16, 30, 44, 58, 72};
constexpr int RateCaptionLeft = 37;
constexpr int RateLabelRight = 32;
constexpr int LevelCaptionLeft = 34;
constexpr int LevelLabelRight = 27;
// Indexed like the envelope's Rates: DrawEnvelope relies on 3 being R4 and 4 being R4A.
const char* const RateCaptions[] = {"R1", "R2", "R3", "R4", "R4A"};
const char* const RateLabels[][2] = {
    {"Label9", "1:"}, {"Label8", "2:"}, {"Label7", "3:"}, {"Label6", "4:"}, {"Label5", "4A:"}};
const char* const LevelCaptions[] = {"L0", "L1", "L2", "L3", "L4"};
const char* const LevelLabels[][2] = {
    {"Label1", "0:"}, {"Label2", "1:"}, {"Label3", "2:"}, {"Label4", "3:"}, {"Label10", "4:"}};

// The drawing: the frame around the plane of envelope coordinates x 0-446, y 0-99.
constexpr QRect Frame{7, 7, 449, 102};
constexpr TColor PathColour = clFace;

// Joins from to the first of the points and then the points in order. If there are none, the
// polygon has a single point and no segment is drawn.
void Polyline(QPainter& painter, QPoint from, const std::vector<QPoint>& to) {
    QPolygon line;
    line << from;
    for (const QPoint& point : to)
        line << point;
    painter.drawPolyline(line);
}

} // namespace

// The envelope is kept by reference, so it must outlive the editor.
TRateEnvelopeEditor::TRateEnvelopeEditor(QWidget* owner, const QString& caption,
                                         const TRateEnvelope& envelope, int16_t loop,
                                         int16_t repeat)
    : TEnvelopeEditor(owner, {ImagePlace, RatePointCount, LoopBoxAt, RepeatBoxAt, loop, repeat}),
      FEnvelope(envelope) {
    setWindowTitle(caption);
    SetClientSize(ClientSize.width(), ClientSize.height());

    GroupBox4 = BuildGroupBox(this, "GroupBox4", "Rate:", RateBox);
    GroupBox3 = BuildGroupBox(this, "GroupBox3", "Level:", LevelBox);
    for (std::size_t row = 0; row < std::size(CaptionTops); ++row) {
        const int top = CaptionTops[row];
        RightAlignedText(GroupBox4, RateLabels[row][0], RateLabelRight, top, RateLabels[row][1]);
        // The "99" is only a design text; DrawEnvelope replaces it with the field's value.
        FCaptions.emplace_back(
            envelope.Rates[row],
            BuildText(GroupBox4, {RateCaptions[row], {RateCaptionLeft, top}, "99"}));
    }
    // The levels the points carry: L0 to L4, or L0 to L3 with the row of level 4 left empty.
    for (std::size_t row = 0; row < std::size(CaptionTops); ++row) {
        const int16_t level = envelope.Points[row].Level;
        // Without a level parameter neither label nor caption is built, which also keeps NoField
        // out of FCaptions, whose entries DrawEnvelope dereferences as fields.
        if (level == NoField)
            continue;
        const int top = CaptionTops[row];
        RightAlignedText(GroupBox3, LevelLabels[row][0], LevelLabelRight, top, LevelLabels[row][1]);
        FCaptions.emplace_back(
            level, BuildText(GroupBox3, {LevelCaptions[row], {LevelCaptionLeft, top}, "99"}));
    }
    AddLoopAndRepeat();
    // Refreshed by drawing, in parameter order.
    std::vector<int16_t> drawn;
    // FCaptions holds the rates before the levels, so a copy of the numbers is sorted and the
    // captions keep their order.
    for (const auto& [parameter, label] : FCaptions)
        drawn.push_back(parameter);
    std::sort(drawn.begin(), drawn.end());
    for (int16_t parameter : drawn)
        AddDrawnParameter(parameter);
}

QRect TRateEnvelopeEditor::PointRect(int point) const {
    return RatePointRect(EditBuffer(), FEnvelope, point);
}

TFieldChanges TRateEnvelopeEditor::DragStep(int point, QPoint corner) const {
    return RateDragStep(EditBuffer(), FEnvelope, point, corner);
}

// Answers with the number last written to the caption, not the buffer's present value; a parameter
// without a caption gives nullopt.
std::optional<int32_t> TRateEnvelopeEditor::ShownInPicture(int16_t parameter) const {
    for (const auto& [shown, label] : FCaptions)
        if (shown == parameter)
            return label->Caption().toInt();
    return std::nullopt;
}

void TRateEnvelopeEditor::DrawEnvelope() {
    const TVSProgram& program = EditBuffer();
    PaintPicture(Frame, [&](QPainter& painter) {
        const std::vector<QPoint> path = RatePath(program, FEnvelope);
        painter.setPen(LinePen(PathColour));
        painter.drawPolyline(path.data(), int(path.size()));

        // The path's last point is where the sustain ends and both releases begin, so the path
        // must not be empty.
        const QPoint sustainEnd = path.back();
        const int x0 = sustainEnd.x();
        // y grows downwards, with level 99 at y 0: a sustain at y 29 gives 99 - 29 = level 70.
        const int startLevel = 99 - sustainEnd.y();
        const int target =
            FEnvelope.ReleaseLevel == NoField ? 0 : *program.Field(FEnvelope.ReleaseLevel);
        painter.setPen(LinePen(PathColour, Qt::DotLine));
        painter.drawLine(sustainEnd, {x0, 99});
        const int rate4A = *program.Field(FEnvelope.Rates[4]);
        // A release toward level 0 with rate 0 would lie on the marker line.
        if (!(FEnvelope.ReleaseLevel == NoField && rate4A == 0))
            Polyline(painter, sustainEnd, ReleaseCurve(x0, startLevel, target, rate4A));
        // Drawn after the dotted release, so the solid line covers it where equal rates make the
        // two coincide.
        painter.setPen(LinePen(PathColour));
        Polyline(painter, sustainEnd,
                 ReleaseCurve(x0, startLevel, target, *program.Field(FEnvelope.Rates[3])));
    });
    for (const auto& [parameter, label] : FCaptions)
        label->SetCaption(QString::number(*program.Field(parameter)));
}
