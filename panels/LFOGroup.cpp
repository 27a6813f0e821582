#include "LFOGroup.h"

#include "forms/BoundRows.h"
#include "forms/Pictures.h"
#include "forms/TextPictures.h"

#include <QLabel>
#include <QPainter>

#include <array>

namespace {

constexpr int RowStep = 110; // the second LFO's row lies this much lower
// The second LFO's parameter is the next number, so the code below adds 1: shape 15 becomes 16,
// rate 17 becomes 18.
constexpr int Shape1Parameter = 15;
constexpr int Rate1Parameter = 17;

using P = TLFOGroupPanel;

// The dials in their tab order, each LFO's rate and then its shape; the second LFO's row is the
// first's moved RowStep down. The captions' design texts are those of the dials' design values.
const TDialOf<P> Dials[] = {
    {&P::Rate1,
     {"Rate1", {36, 8, 100, 83}, 0, 99, 99},
     Rate1Parameter,
     &P::Rate1ValueChange,
     {&P::Rate1Display, {"Rate1Display", {36, 92}, "Rate: 99"}, "Rate: "}},
    {&P::Shape1,
     {"Shape1", {164, 21, 60, 52}, 0, 4, 0, PlainScale(4), 1},
     Shape1Parameter,
     &P::Shape1ValueChange,
     {.Member = &P::Shape1Display,
      .Row = {"Shape1Display", {156, 92}, "Shape: triangle"},
      .Text = LFOShapeCaption}},
    {&P::Rate2,
     {"Rate2", {36, 8 + RowStep, 100, 83}, 0, 99, 99},
     Rate1Parameter + 1,
     &P::Rate2ValueChange,
     {&P::Rate2Display, {"Rate2Display", {36, 92 + RowStep}, "Rate: 99"}, "Rate: "}},
    {&P::Shape2,
     {"Shape2", {164, 21 + RowStep, 60, 52}, 0, 4, 0, PlainScale(4), 1},
     Shape1Parameter + 1,
     &P::Shape2ValueChange,
     {.Member = &P::Shape2Display,
      .Row = {"Shape2Display", {156, 92 + RowStep}, "Shape: triangle"},
      .Text = LFOShapeCaption}},
};

// The pictures and texts of each LFO's row, the first's; the second's are the same moved down.
struct TLFOPictures {
    const char* Tag;
    const char* TagText;
    std::array<const char*, 4> Glyphs; // shapes 0-3
    const char* RandomText;
};

const std::array<TLFOPictures, 2> Pictures = {{
    {"Image9", "LFO 1", {"Image5", "Image6", "Image7", "Image8"}, "StaticText2"},
    {"Image10", "LFO 2", {"Image1", "Image2", "Image3", "Image4"}, "StaticText1"},
}};

// Where the glyphs of shapes 0-3 stand around the shape dial, and the random shape's text.
constexpr std::array<QPoint, 4> GlyphPlaces = {{{155, 73}, {144, 34}, {185, 8}, {227, 34}}};
// Columns 0-16 and rows 0-8. The curves use rows 1-7, which leaves a black row above and below.
constexpr QSize GlyphSize{17, 9};
constexpr QRect RandomPlace{210, 73, 31, 18};
constexpr QRect TagPlace{8, 8, 18, 98};

const std::array<const char*, 5> ShapeCaptions = {
    "Shape: triangle ", "Shape: square ", "Shape: sawtooth ", "Shape: ramp ", "Shape: random "};

} // namespace

std::optional<QString> LFOShapeCaption(int32_t shape) {
    // The range test comes before the cast to an unsigned index, where a negative shape would turn
    // into a huge one. Shape 4 gives the random caption, while -1 and 5 give none.
    if (shape < 0 || shape >= int32_t(ShapeCaptions.size()))
        return std::nullopt;
    return QString::fromUtf8(ShapeCaptions[std::size_t(shape)]);
}

QPixmap LFOShapeGlyph(int shape) {
    QPixmap glyph(GlyphSize);
    glyph.fill(Qt::black);
    QPainter painter(&glyph);
    painter.setPen(QPen(Qt::white, 1));
    // One cycle across the cell, between rows 1 and 7.
    constexpr int Top = 1, Bottom = 7, Right = 16;
    switch (shape) {
    case 0: // triangle
        painter.drawPolyline(
            QPolygon({{0, Bottom}, {4, Top}, {8, Bottom}, {12, Top}, {16, Bottom}}));
        break;
    case 1: // square
        painter.drawPolyline(QPolygon(
            {{0, Bottom}, {0, Top}, {8, Top}, {8, Bottom}, {Right, Bottom}, {Right, Top}}));
        break;
    case 2: // sawtooth: a vertical rise, then a falling slope
        painter.drawPolyline(
            QPolygon({{0, Bottom}, {0, Top}, {8, Bottom}, {8, Top}, {Right, Bottom}}));
        break;
    case 3: // ramp: a rising slope, then a vertical drop
        painter.drawPolyline(
            QPolygon({{0, Bottom}, {8, Top}, {8, Bottom}, {Right, Top}, {Right, Bottom}}));
        break;
    // Any other number, the random shape 4 included, leaves the cell plain black.
    default:
        break;
    }
    return glyph;
}

TLFOGroupPanel::TLFOGroupPanel(QWidget* owner) : TEditorPanel(owner) {
    setWindowTitle(QStringLiteral("LFO Group"));
    SetClientSize(254, 224);
    BuildRows(*this, *this, Dials);
    for (int lfo = 0; lfo < 2; ++lfo) {
        const TLFOPictures& row = Pictures[std::size_t(lfo)];
        const int down = lfo * RowStep;
        PictureLabel(this,
                     TextTag(TagPlace.size(), QString::fromUtf8(row.TagText), TTextRun::Upward),
                     TagPlace.translated(0, down))
            ->setObjectName(QString::fromUtf8(row.Tag));
        for (int shape = 0; shape < 4; ++shape)
            PictureLabel(this, LFOShapeGlyph(shape),
                         QRect(GlyphPlaces[std::size_t(shape)] + QPoint(0, down), GlyphSize))
                ->setObjectName(QString::fromUtf8(row.Glyphs[std::size_t(shape)]));
        auto* random = new QLabel(QStringLiteral("RND "), this);
        random->setObjectName(QString::fromUtf8(row.RandomText));
        random->setGeometry(RandomPlace.translated(0, down));
        random->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    FinishConstruction();
}

// The sender is not needed, as each handler is connected to one dial and passes on that dial's
// fixed parameter.
void TLFOGroupPanel::Shape1ValueChange(QWidget*) {
    StoreSendShow(Shape1Parameter);
}

void TLFOGroupPanel::Shape2ValueChange(QWidget*) {
    StoreSendShow(Shape1Parameter + 1);
}

void TLFOGroupPanel::Rate1ValueChange(QWidget*) {
    StoreSendShow(Rate1Parameter);
}

void TLFOGroupPanel::Rate2ValueChange(QWidget*) {
    StoreSendShow(Rate1Parameter + 1);
}
