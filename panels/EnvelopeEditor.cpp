#include "EnvelopeEditor.h"

#include "EnvelopeGlyphs.h"
#include "EnvelopeImage.h"
#include "controls/KeptGroupBox.h"
#include "controls/Palette.h"
#include "forms/CaptionLabel.h"
#include "forms/ComponentRows.h"
#include "forms/DragSession.h"

#include <QGroupBox>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace {

constexpr QSize LoopBoxSize{133, 89};
constexpr QSize RepeatBoxSize{117, 89};
constexpr int LampHeight = 17;
constexpr TColor BoxFrameColour = 0x505050;
constexpr TColor PlaneColour = 0x301200;
// Lines place a point of the plane 8 pixels right and down, where its glyph's centre lies.
constexpr QPoint PlaneOrigin{8, 8};

const TLampSpec LoopLamps[] = {
    {"Loop6", "2 <--> 3", {8, 16, 57, LampHeight}, 6},
    {"Loop5", "1 <--> 3", {8, 32, 57, LampHeight}, 5},
    {"Loop4", "0 <--> 3", {8, 48, 57, LampHeight}, 4},
    {"Loop0", "Off", {8, 64, 57, LampHeight}, 0},
    {"Loop3", "2 --> 3", {72, 16, 57, LampHeight}, 3},
    {"Loop2", "1 --> 3", {72, 32, 57, LampHeight}, 2},
    {"Loop1", "0 --> 3", {72, 48, 57, LampHeight}, 1},
};

const TLampSpec RepeatLamps[] = {
    {"Repeat7", "7", {8, 16, 25, LampHeight}, 7},
    {"Repeat6", "6", {8, 32, 25, LampHeight}, 6},
    {"Repeat5", "5", {8, 48, 25, LampHeight}, 5},
    {"Repeat4", "4", {8, 64, 25, LampHeight}, 4},
    {"Repeat3", "3", {40, 16, 25, LampHeight}, 3},
    {"Repeat2", "2", {40, 32, 25, LampHeight}, 2},
    {"Repeat1", "1", {40, 48, 25, LampHeight}, 1},
    {"Repeat0", "Continuous", {40, 64, 73, LampHeight}, 0},
};

constexpr int LoopLampGroup = 1;
constexpr int RepeatLampGroup = 2;

} // namespace

TEnvelopeEditor::TEnvelopeEditor(QWidget* owner, const TEnvelopeForm& form)
    : TEditorPanel(owner), FLoopParameter(form.Loop), FRepeatParameter(form.Repeat),
      FDrawOrder(std::size_t(form.Points)) {
    EnvelopeImage = new TEnvelopeImage(this, "EnvelopeImage", form.Image);
    GroupBox1 = BuildGroupBox(this, "GroupBox1", "Loop:", {form.LoopBox, LoopBoxSize});
    RepeatBox = BuildGroupBox(this, "RepeatBox", "Repeat:", {form.RepeatBox, RepeatBoxSize});
    FLoop.Build(GroupBox1, LoopLampGroup, LoopLamps);
    FRepeat.Build(RepeatBox, RepeatLampGroup, RepeatLamps);
    FLoop.Light(0);
    FRepeat.Light(0);

    // Point 0 is drawn last, on top.
    std::iota(FDrawOrder.rbegin(), FDrawOrder.rend(), 0);
    FDrag = new TDragSession(*EnvelopeImage, TDragSession::TCursor::Hidden);
    // The drag ends by itself on the left release and on every lost press; nothing is stored or
    // sent then, each step having sent its own values.
    FDrag->OnEnd = [this](TDragSession::TEnd) { FDragPoint = -1; };

    EnvelopeImage->OnMouseDown = [this](QWidget* sender, Qt::MouseButton button,
                                        Qt::KeyboardModifiers shift, int x, int y) {
        EnvelopeImageMouseDown(sender, button, shift, x, y);
    };
    EnvelopeImage->OnMouseMove = [this](QWidget* sender, Qt::KeyboardModifiers shift, int x,
                                        int y) { EnvelopeImageMouseMove(sender, shift, x, y); };
    FLoop.SetOnClick([this](QWidget* sender) { LoopClick(sender); });
    FRepeat.SetOnClick([this](QWidget* sender) { RepeatClick(sender); });
}

QGroupBox* TEnvelopeEditor::BuildGroupBox(QWidget* parent, const char* name, const char* title,
                                          const QRect& place) {
    auto* box = new TKeptGroupBox(QString::fromUtf8(title), parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(place);
    // The title sits in the frame's top line, as the boxes' rows were laid out for. A style
    // sheet gives the texts inside the application's colours unless it names their own.
    box->setStyleSheet(QStringLiteral("QGroupBox { color: %3; border: 1px solid %1;"
                                      " border-radius: 2px; margin-top: 6px; }"
                                      "QGroupBox::title { subcontrol-origin: margin; left: 6px;"
                                      " padding: 0 2px; }"
                                      "QGroupBox::title:disabled { color: %2; }"
                                      "QLabel { color: %3; font-style: italic; }")
                           .arg(ToQColor(BoxFrameColour).name(), ToQColor(clDimmedText).name(),
                                ToQColor(clWhite).name()));
    return box;
}

TCaptionLabel* TEnvelopeEditor::RightAlignedText(QWidget* parent, const char* name, int right,
                                                 int top, const char* text) {
    TCaptionLabel* label = BuildText(parent, {name, {0, top}, text});
    label->move(right - label->width(), top);
    return label;
}

void TEnvelopeEditor::AddLoopAndRepeat() {
    // A dump carries the loop in 3 bits and the repeat count in 3 bits: a value without its own
    // lamp shows as "Off" or "Continuous", the stored value staying as it is.
    TFieldView loop = LampView(FLoop, 0);
    // The repeat box follows the loop's field, also a value without a lamp of its own.
    loop.Show = [this, light = loop.Show](int32_t value) {
        light(value);
        UpdateRepeatBox();
    };
    Bind({.Parameter = FLoopParameter, .Views = {loop}});
    Bind({.Parameter = FRepeatParameter, .Views = {LampView(FRepeat, 0)}});
}

void TEnvelopeEditor::AddDrawnParameter(int16_t parameter) {
    AddParameter(parameter);
    FDrawn.push_back(parameter);
}

bool TEnvelopeEditor::Drawn(int16_t parameter) const {
    return std::find(FDrawn.begin(), FDrawn.end(), parameter) != FDrawn.end();
}

void TEnvelopeEditor::UpdateAll() {
    for (int16_t parameter : Parameters())
        if (!Drawn(parameter))
            ParameterChanged(parameter, int16_t(0xFFFF));
    DrawEnvelope();
}

void TEnvelopeEditor::Refresh(int16_t parameter) {
    if (Drawn(parameter))
        DrawEnvelope();
    else
        TEditorPanel::Refresh(parameter);
}

std::optional<int32_t> TEnvelopeEditor::Shown(int16_t parameter) const {
    if (Drawn(parameter))
        return ShownInPicture(parameter);
    return TEditorPanel::Shown(parameter);
}

// The clicked lamp is lit already: its value is what the row shows.
void TEnvelopeEditor::LoopClick(QWidget*) {
    StoreSendShow(FLoopParameter);
    UpdateRepeatBox();
}

void TEnvelopeEditor::RepeatClick(QWidget*) {
    StoreSendShow(FRepeatParameter);
}

void TEnvelopeEditor::UpdateRepeatBox() {
    // Any loop but 0 enables it, also a value without its own lamp.
    const bool on = Field(FLoopParameter) != 0;
    RepeatBox->setEnabled(on);
    FRepeat.SetCaptionColor(on ? clWhite : clDimmedText);
}

void TEnvelopeEditor::EnvelopeImageMouseDown(QWidget*, Qt::MouseButton Button,
                                             Qt::KeyboardModifiers, int X, int Y) {
    if (Button != Qt::LeftButton || FDrag->Active())
        return;
    std::vector<QRect> cells;
    for (int point = 0; point < int(FDrawOrder.size()); ++point)
        cells.push_back(PointRect(point));
    const int place = HitPlace(FDrawOrder, cells, {X, Y});
    if (place < 0)
        return;
    FDragPoint = FDrawOrder[std::size_t(place)];
    RaiseToTop(FDrawOrder, place);
    const QRect& cell = cells[std::size_t(FDragPoint)];
    FGrabOffsetX = X - cell.left();
    FGrabOffsetY = Y - cell.top();
    FDrag->Begin();
    DrawEnvelope();
}

void TEnvelopeEditor::EnvelopeImageMouseMove(QWidget*, Qt::KeyboardModifiers, int X, int Y) {
    if (FDragPoint < 0)
        return;
    const bool changed = DragPoint(X, Y);
    // The hidden cursor goes back to where it grabbed the point, also when the point did not
    // follow (a value at its limit, an axis the point does not have).
    FDrag->Warp(PointRect(FDragPoint).topLeft() + QPoint(FGrabOffsetX, FGrabOffsetY));
    if (changed)
        DrawEnvelope();
}

bool TEnvelopeEditor::DragPoint(int x, int y) {
    // The send guard is not consulted: the drag is the user's own.
    const TFieldChanges changes = DragStep(FDragPoint, {x - FGrabOffsetX, y - FGrabOffsetY});
    for (const TFieldChange& change : changes) {
        Field(change.Parameter) = change.Value;
        Send(change.Parameter);
    }
    return !changes.empty();
}

void TEnvelopeEditor::PaintPicture(const QRect& frame,
                                   const std::function<void(QPainter& painter)>& lines) {
    QImage& picture = EnvelopeImage->Picture();
    {
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), ToQColor(clBlack));
        painter.fillRect(frame, ToQColor(clWhite));
        painter.fillRect(frame.adjusted(1, 1, -1, -1), ToQColor(PlaneColour));
        painter.translate(PlaneOrigin);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(ToQColor(PlaneColour));
        lines(painter);
        painter.resetTransform();
        for (int point : FDrawOrder)
            DrawPointGlyph(painter, PointRect(point).topLeft(), point);
    }
    EnvelopeImage->update();
}

QPen TEnvelopeEditor::LinePen(TColor colour, Qt::PenStyle style) {
    QPen pen(ToQColor(colour), 0, style);
    if (style == Qt::DotLine)
        pen.setDashPattern({1, 1});
    return pen;
}
