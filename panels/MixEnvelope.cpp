#include "MixEnvelope.h"

#include "EnvelopeImage.h"
#include "controls/Palette.h"
#include "controls/PanelFont.h"
#include "forms/CaptionLabel.h"
#include "forms/ComponentRows.h"
#include "forms/Pictures.h"
#include "model/VSProgram.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int16_t FirstRate = 42;
constexpr int16_t FirstX = 47;
constexpr int16_t FirstY = 52;
constexpr int16_t Loop = 57;
constexpr int16_t Repeat = 58;

constexpr QSize ClientSize{473, 225};
constexpr QRect ImagePlace{16, 36, 144, 144};
constexpr QPoint LoopBoxAt{180, 128};
constexpr QPoint RepeatBoxAt{324, 128};
constexpr QRect RateBox{180, 8, 285, 113};

using P = TMixEnvelopePanel;

struct TLetter {
    QLabel* P::*Member;
    const char* Name;
    const char* Text;
    QRect Place;
    Qt::Alignment Align;
};
const TLetter Letters[] = {
    {&P::StaticText2, "StaticText2", "A", {0, 97, 16, 22}, Qt::AlignRight | Qt::AlignTop},
    {&P::StaticText1, "StaticText1", "C", {160, 97, 16, 22}, Qt::AlignLeft | Qt::AlignTop},
    {&P::StaticText3, "StaticText3", "B", {81, 18, 15, 18}, Qt::AlignLeft | Qt::AlignTop},
    {&P::StaticText4, "StaticText4", "D", {80, 180, 16, 22}, Qt::AlignLeft | Qt::AlignTop},
};

// The rows of the rate box.
constexpr int RateTops[] = {16, 34, 52, 70, 88};
constexpr int CaptionDown = 1; // the texts stand a pixel below their bar's top
constexpr int LabelRight = 24;
constexpr int CaptionLeft = 29;
constexpr int BarLeft = 48;
constexpr QSize BarSize{228, 16};
constexpr int BarDesign = 50;
const char* const RateNames[] = {"Rate1", "Rate2", "Rate3", "Rate4", "Rate4A"};
const char* const CaptionNames[] = {"R1", "R2", "R3", "R4", "R4A"};
const char* const RateLabels[][2] = {
    {"Label9", "1:"}, {"Label8", "2:"}, {"Label7", "3:"}, {"Label6", "4:"}, {"Label5", "4A:"}};

// The drawing: the frame around the plane 0-127.
constexpr QRect Frame{7, 7, MixPlaneSize + 2, MixPlaneSize + 2};
constexpr TColor PathColour = clFace;
constexpr int AxisFrom = 2;
constexpr int AxisTo = 126;

QFont LetterFont() {
    QFont font = PanelFont();
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

// The rate bars in the instrument's blues: a dark trench, the face's blue for the thumb, arrow
// buttons at both ends; a focused bar's trench has a light rim.
QString BarStyle() {
    return QStringLiteral(
               "QScrollBar:horizontal { background: %3; border: 1px solid %2; margin: 0 14px; }"
               "QScrollBar:horizontal:focus { border-color: %4; }"
               "QScrollBar::handle:horizontal { background: %1; min-width: 10px;"
               " border: 1px solid %4; }"
               "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 13px;"
               " background: %2; border: 1px solid %1; subcontrol-origin: margin; }"
               "QScrollBar::add-line:horizontal { subcontrol-position: right; }"
               "QScrollBar::sub-line:horizontal { subcontrol-position: left; }"
               "QScrollBar::add-line:horizontal:pressed, QScrollBar::sub-line:horizontal:pressed {"
               " background: %1; }"
               "QScrollBar::left-arrow:horizontal { image: url(%5); }"
               "QScrollBar::right-arrow:horizontal { image: url(%6); }"
               "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal {"
               " background: none; }")
        .arg(ToQColor(clFace).name(), ToQColor(clFaceDark).name(), ToQColor(clFaceShadow).name(),
             ToQColor(clFaceHighlight).name(), PicturePath(QStringLiteral("bar-left.png")),
             PicturePath(QStringLiteral("bar-right.png")));
}

} // namespace

const std::array<TMixPoint, MixPointCount> MixEnvelopePointTable = {{
    {FirstX + 0, FirstY + 0},
    {FirstX + 1, FirstY + 1},
    {FirstX + 2, FirstY + 2},
    {FirstX + 3, FirstY + 3},
    {FirstX + 4, FirstY + 4},
}};

TMixEnvelopePanel::TMixEnvelopePanel(QWidget* owner)
    : TEnvelopeEditor(owner, {ImagePlace, MixPointCount, LoopBoxAt, RepeatBoxAt, Loop, Repeat}) {
    setWindowTitle(QStringLiteral("Mix Envelope"));
    SetClientSize(ClientSize.width(), ClientSize.height());
    // The bars are no tab stops: the panel itself takes the focus when it opens, so that the
    // arrow keys move a bar only after it has been clicked.
    setFocusPolicy(Qt::ClickFocus);

    for (const TLetter& letter : Letters) {
        auto* label = new QLabel(QString::fromUtf8(letter.Text), this);
        label->setObjectName(QString::fromUtf8(letter.Name));
        label->setGeometry(letter.Place);
        label->setAlignment(letter.Align);
        label->setFont(LetterFont());
        this->*letter.Member = label;
    }

    GroupBox4 = BuildGroupBox(this, "GroupBox4", "Rate:", RateBox);
    for (std::size_t k = 0; k < Rate.size(); ++k) {
        const int top = RateTops[k];
        RightAlignedText(GroupBox4, RateLabels[k][0], LabelRight, top + CaptionDown,
                         RateLabels[k][1]);
        RateCaption[k] =
            BuildText(GroupBox4, {CaptionNames[k], {CaptionLeft, top + CaptionDown}, "50"});
        auto* bar = new QScrollBar(Qt::Horizontal, GroupBox4);
        bar->setObjectName(QString::fromUtf8(RateNames[k]));
        bar->setGeometry({{BarLeft, top}, BarSize});
        bar->setRange(0, 99);
        bar->setSingleStep(1);
        bar->setPageStep(10);
        bar->setValue(BarDesign);
        // Not a tab stop: a click gives it the arrow keys.
        bar->setFocusPolicy(Qt::ClickFocus);
        bar->setStyleSheet(BarStyle());
        bar->installEventFilter(this);
        Rate[k] = bar;
    }

    // A refresh moves a bar, whose handler then shows its caption.
    for (int16_t k = 0; k < int16_t(Rate.size()); ++k)
        Bind({.Parameter = int16_t(FirstRate + k), .Views = {SliderView(*Rate[std::size_t(k)])}});
    AddLoopAndRepeat();
    for (int16_t parameter = FirstX; parameter < FirstY + MixPointCount; ++parameter)
        AddDrawnParameter(parameter);

    for (QScrollBar* bar : Rate)
        connect(bar, &QScrollBar::valueChanged, this, [this, bar] { RateChange(bar); });
    FinishConstruction();
}

// The bar clamps the field to 0..99 when it is moved to it. It stores into the edit buffer only
// a change by the user: a refresh that stops the bar at 99 for a stored rate of 100-127 leaves the
// field as the instrument and the file have it. The caption follows the bar either way.
void TMixEnvelopePanel::RateChange(QWidget* Sender) {
    auto* bar = static_cast<QScrollBar*>(Sender);
    const auto k = std::size_t(std::find(Rate.begin(), Rate.end(), bar) - Rate.begin());
    const int16_t parameter = int16_t(FirstRate + int(k));
    if (FSendChanges) {
        Field(parameter) = bar->value();
        Send(parameter);
    }
    RateCaption[k]->SetCaption(QString::number(bar->value()));
}

// Qt turns a horizontal scroll bar's arrow keys round together with its Page Up and Page Down;
// the rates keep the pages of a scroll bar (Page Up to the left) and the arrows along the bar.
bool TMixEnvelopePanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        std::find(Rate.begin(), Rate.end(), watched) != Rate.end()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            static_cast<QScrollBar*>(watched)->triggerAction(
                key == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                    : QAbstractSlider::SliderSingleStepAdd);
            return true;
        }
    }
    return TEnvelopeEditor::eventFilter(watched, event);
}

std::optional<int32_t> TMixEnvelopePanel::ShownInPicture(int16_t parameter) const {
    const int index = parameter - FirstX;
    if (index < 0 || index >= 2 * MixPointCount)
        return std::nullopt;
    const QPoint drawn = FDrawn[std::size_t(index % MixPointCount)];
    return (index < MixPointCount ? drawn.x() : drawn.y()) - MixOffset;
}

QRect TMixEnvelopePanel::PointRect(int point) const {
    return MixPointRect(EditBuffer(), MixEnvelopePointTable[std::size_t(point)]);
}

TFieldChanges TMixEnvelopePanel::DragStep(int point, QPoint corner) const {
    return MixDragStep(EditBuffer(), MixEnvelopePointTable[std::size_t(point)], corner);
}

void TMixEnvelopePanel::DrawEnvelope() {
    const TVSProgram& program = EditBuffer();
    PaintPicture(Frame, [&](QPainter& painter) {
        // The centre axes, dotted white.
        painter.setPen(LinePen(clWhite, Qt::DotLine));
        painter.drawLine(AxisFrom, MixOffset, AxisTo, MixOffset);
        painter.drawLine(MixOffset, AxisFrom, MixOffset, AxisTo);
        // An open path from point 0 to point 4.
        QPolygon path;
        for (std::size_t point = 0; point < FDrawn.size(); ++point) {
            FDrawn[point] = MixPoint(program, MixEnvelopePointTable[point]);
            path << FDrawn[point];
        }
        painter.setPen(LinePen(PathColour));
        painter.drawPolyline(path);
    });
}
