#include "Modulation.h"

#include "controls/AbDial.h"
#include "controls/PanelCheckBox.h"
#include "controls/PanelFont.h"
#include "forms/ComponentRows.h"
#include "forms/SendGuard.h"
#include "forms/TextPictures.h"
#include "model/VSProgram.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int SourceCount = 7;
constexpr int DestinationCount = 15;
constexpr int __ = -1;

// The Tag of the check box of each cell, the sources top to bottom and the destinations left to
// right; -1 where the cell has no box. The Tag is the routing switch's element of
// TVSModulation::Switch, so the Tags run in ascending parameter order.
constexpr std::array<std::array<int, DestinationCount>, SourceCount> MatrixTags = {{
    {0, 1, 2, 3, 4, 5, 6, __, __, 7, 8, __, 9, __, __},           // LFO 1
    {10, 11, 12, 13, 14, 15, 16, 17, 18, __, __, __, 19, __, __}, // LFO 2
    {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34}, // Pressure
    {__, __, __, __, 35, 36, 37, __, __, __, __, 38, 39, __, __}, // Velocity
    {__, __, __, __, 40, 41, 42, __, __, __, __, __, 43, __, __}, // Keyboard
    {44, 44, 44, 44, __, __, __, __, __, __, __, __, 45, __, __}, // Filter envelope
    {__, __, __, __, __, __, __, __, 46, __, 47, __, __, __, 48}, // Mod wheel
}};

// The box names: source prefix plus destination.
constexpr std::array<const char*, SourceCount> SourceNames = {
    "LFO1", "LFO2", "Pressure", "Velocity", "Keyboard", "Filter", "ModWheel"};
constexpr std::array<const char*, DestinationCount> DestinationNames = {
    "FreqA",   "FreqB",    "FreqC",   "FreqD", "Filter", "MixAC",      "MixBD",      "LFO1Rate",
    "LFO1Amt", "LFO2Rate", "LFO2Amt", "Amp",   "Pan",    "ChorusRate", "ChorusDepth"};

constexpr std::array<int, DestinationCount> ColumnLefts = {134, 161, 188, 215, 241, 268, 295, 322,
                                                           349, 376, 403, 430, 457, 484, 511};
constexpr std::array<int, SourceCount> RowTops = {74, 101, 128, 155, 182, 209, 236};
constexpr int FilterColumn = 4; // its boxes are a pixel wider
constexpr QSize BoxSize{12, 12};
constexpr QSize FilterBoxSize{13, 12};

// RoutingTable: the parameter number of each routing switch, by its box's Tag.
constexpr std::array<int16_t, TModulationPanel::SwitchCount> RoutingTable = {
    128, 129, 130, 131, 132, 133, 134, 135, 136, 137,                // LFO 1
    144, 145, 146, 147, 148, 149, 150, 151, 152, 153,                // LFO 2
    160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, // Pressure
    173, 174,                                                        //
    176, 177, 178, 179, 180,                                         // Velocity
    192, 193, 194, 195,                                              // Keyboard
    208, 209,                                                        // Filter envelope
    224, 225, 226,                                                   // Mod wheel
};
// The filter envelope's routing to the four frequencies, shown by four boxes.
constexpr int16_t FilterFreqParameter = 208;
constexpr int FilterEnvelopeSource = 5;

// AmountTable: the amount dial of each of the first six sources, by its Tag, with its caption.
struct TAmountRow {
    const char* Dial;
    const char* Display;
    int16_t Parameter;
    int From; // the dial's range ends at 99
    int Top;
    int Height;
    int DisplayTop;
};
constexpr std::array<TAmountRow, TModulationPanel::AmountCount> AmountTable = {{
    {"LFO1Amount", "LFO1AmountDisplay", 96, 0, 68, 25, 72},
    {"LFO2Amount", "LFO2AmountDisplay", 97, 0, 95, 25, 99},
    {"PressureAmount", "PressureAmountDisplay", 98, -99, 122, 25, 126},
    {"VelocityAmount", "VelocityAmountDisplay", 99, -99, 149, 25, 153},
    {"KeyboardAmount", "KeyboardAmountDisplay", 100, -99, 176, 25, 180},
    {"FilterEnvAmount", "FilterEnvAmountDisplay", 101, -99, 202, 26, 207},
}};
constexpr int AmountLeft = 99;
constexpr int AmountWidth = 25;
constexpr int AmountTo = 99;
// The amount captions are centred on this column. A little wider than the form's 15 pixels at
// 74, so that "-99" shows whole.
constexpr QRect AmountDisplayPlace{72, 0, 19, 13};

// The row captions, right-aligned, 18 pixels high; the Mod wheel's reaches further right, having
// no dial beside it.
struct TRowCaption {
    const char* Name;
    const char* Text;
    int Left;
    int Width;
};
constexpr std::array<TRowCaption, SourceCount> RowCaptions = {{
    {"LFO1Text", "LFO 1 ", 37, 38},
    {"LFO2Text", "LFO 2 ", 37, 38},
    {"PressureText", "Pressure ", 24, 52},
    {"VelocityText", "Velocity ", 30, 46},
    {"KeyboardText", "Keyboard ", 22, 54},
    {"FilterText", "Filter Env ", 22, 54},
    {"ModWheelText", "Mod Wheel ", 29, 63},
}};
constexpr std::array<int, SourceCount> RowCaptionTops = {72, 99, 126, 153, 180, 207, 234};
constexpr int RowCaptionHeight = 18;

// The boxes that the painted lines and headers are derived from: for each source the column of
// the box that its row's line runs through, for each destination the source of the box that its
// column's line runs through and of the box that its header stands over.
constexpr std::array<int, SourceCount> RowReferenceColumns = {0, 0, 0, 4, 4, 0, 8};
constexpr std::array<int, DestinationCount> LineReferenceSources = {0, 0, 0, 0, 0, 0, 0, 1,
                                                                    1, 0, 0, 2, 2, 2, 2};
constexpr std::array<int, DestinationCount> HeaderReferenceSources = {0, 0, 0, 0, 0, 0, 0, 1,
                                                                      1, 0, 0, 2, 0, 2, 2};
constexpr std::array<const char*, DestinationCount> HeaderTexts = {
    "Freq A",      "Freq B",  "Freq C",    "Freq D",      "Filter",
    "Mix A-C",     "Mix B-D", "LFO1 rate", "LFO1 amount", "LFO2 rate",
    "LFO2 amount", "Amp",     "Pan",       "Chorus rate", "Chorus depth"};

constexpr TColor LineColor = clFace;
constexpr double HeaderDegrees = 45;

QLabel* FixedText(QWidget* parent, const char* name, const QString& text, const QRect& place,
                  Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    label->setAlignment(alignment);
    return label;
}

// The last pixel of a horizontal or vertical line that leaves its end point unpainted.
QPoint LastPainted(const TMatrixLine& line) {
    const QPoint along = line.To - line.From;
    return line.To - QPoint(along.x() > 0   ? 1
                            : along.x() < 0 ? -1
                                            : 0,
                            along.y() > 0   ? 1
                            : along.y() < 0 ? -1
                                            : 0);
}

} // namespace

TMatrixPicture ModulationMatrix(const TMatrixReferences& references) {
    // Every column's line and every row's line takes the first box's size, also in the Filter
    // column, whose boxes are a pixel wider.
    const QRect& first = references.Rows[0];
    const int halfWidth = first.width() / 2;
    const int halfHeight = first.height() / 2;
    TMatrixPicture picture;

    const int left = references.Amount.left() - 10;
    const int right = references.LineColumns[DestinationCount - 1].left() + halfWidth;
    for (const QRect& row : references.Rows) {
        const int y = row.top() + halfHeight;
        picture.Lines.push_back({{left, y}, {right, y}});
    }
    // Columns from the last row up to above the first.
    const int bottom = references.Rows[SourceCount - 1].top() + halfHeight;
    const int top = first.top() - 10;
    const int amountX = references.Amount.left() + references.Amount.width() / 2;
    picture.Lines.push_back({{amountX, bottom}, {amountX, top}});
    for (const QRect& column : references.LineColumns) {
        const int x = column.left() + halfWidth;
        picture.Lines.push_back({{x, bottom}, {x, top}});
    }

    const int headerY = first.top() - 22;
    picture.Headers.push_back({{references.Amount.left() + 7, headerY}, QStringLiteral("Amount")});
    for (int c = 0; c < DestinationCount; ++c)
        picture.Headers.push_back({{references.HeaderColumns[std::size_t(c)].left(), headerY},
                                   QString::fromUtf8(HeaderTexts[std::size_t(c)])});
    return picture;
}

TModulationPanel::TModulationPanel(QWidget* owner) : TEditorPanel(owner) {
    setWindowTitle(QStringLiteral("Modulation"));
    SetClientSize(572, 259);

    for (int s = 0; s < SourceCount; ++s) {
        const TRowCaption& caption = RowCaptions[std::size_t(s)];
        FixedText(this, caption.Name, QString::fromUtf8(caption.Text),
                  {caption.Left, RowCaptionTops[std::size_t(s)], caption.Width, RowCaptionHeight},
                  Qt::AlignRight | Qt::AlignTop);
    }
    auto* side = FixedText(this, "SourceText", QStringLiteral("S O U R C E"), {7, 123, 16, 82},
                           Qt::AlignHCenter | Qt::AlignTop);
    side->setWordWrap(true); // one letter above the other
    BuildText(this, {"DestinationText", {273, 0}, "DESTINATION "});

    // The dials in their tab order, each with its caption; the design caption is that of 0.
    for (int tag = 0; tag < AmountCount; ++tag) {
        const TAmountRow& row = AmountTable[std::size_t(tag)];
        TAbDial* dial = BuildDial(
            this,
            {row.Dial, {AmountLeft, row.Top, AmountWidth, row.Height}, row.From, AmountTo, 0});
        dial->SetOptions(0); // the knob alone, no scale
        dial->Tag = tag;
        FAmounts[std::size_t(tag)] = dial;
        FAmountDisplays[std::size_t(tag)] =
            FixedText(this, row.Display, QStringLiteral("0"),
                      AmountDisplayPlace.translated(0, row.DisplayTop), Qt::AlignHCenter);
    }

    // The boxes by their cell, null where a cell has none.
    std::array<std::array<TPanelCheckBox*, DestinationCount>, SourceCount> cells{};
    for (int s = 0; s < SourceCount; ++s)
        for (int c = 0; c < DestinationCount; ++c) {
            const int tag = MatrixTags[std::size_t(s)][std::size_t(c)];
            if (tag < 0)
                continue;
            auto* box = new TPanelCheckBox(this);
            cells[std::size_t(s)][std::size_t(c)] = box;
            box->setObjectName(QString::fromUtf8(SourceNames[std::size_t(s)]) +
                               QString::fromUtf8(DestinationNames[std::size_t(c)]));
            box->setGeometry(QRect({ColumnLefts[std::size_t(c)], RowTops[std::size_t(s)]},
                                   c == FilterColumn ? FilterBoxSize : BoxSize));
            box->Tag = tag;
            if (!FBoxes[std::size_t(tag)])
                FBoxes[std::size_t(tag)] = box;
        }
    const auto cell = [&cells](int source, int column) {
        TPanelCheckBox* box = cells[std::size_t(source)][std::size_t(column)];
        Q_ASSERT(box);
        return box;
    };
    for (std::size_t i = 0; i < FFilterFreq.size(); ++i)
        FFilterFreq[i] = cell(FilterEnvelopeSource, int(i));
    for (std::size_t s = 0; s < FRowReferences.size(); ++s)
        FRowReferences[s] = cell(int(s), RowReferenceColumns[s]);
    for (std::size_t c = 0; c < FLineReferences.size(); ++c) {
        FLineReferences[c] = cell(LineReferenceSources[c], int(c));
        FHeaderReferences[c] = cell(HeaderReferenceSources[c], int(c));
    }

    // Refreshed in the order of the parameters: the amounts, then the routings.
    for (int tag = 0; tag < AmountCount; ++tag)
        Bind({AmountTable[std::size_t(tag)].Parameter,
              FAmounts[std::size_t(tag)],
              nullptr,
              TCaptionSource::Control,
              {}});
    // For 208 only FilterFreqA shows the switch; its handler brings the other three along.
    for (int16_t parameter : RoutingTable)
        Bind({.Parameter = parameter, .Views = {CheckView(*Box(parameter))}});

    for (TAbDial* dial : FAmounts)
        dial->OnValueChange = [this](QWidget* sender) { AmountChange(sender); };
    // Every change of a box's state, the program's own too, so that a refresh of 208 brings the
    // other three filter-envelope boxes along.
    for (auto* box : findChildren<TPanelCheckBox*>())
        connect(box, &QAbstractButton::toggled, this, [this, box] { CheckboxClick(box); });
    FinishConstruction();
}

TPanelCheckBox* TModulationPanel::Box(int16_t parameter) const {
    const int tag = TVSProgram::SwitchIndex(parameter);
    return tag < 0 ? nullptr : FBoxes[std::size_t(tag)];
}

TMatrixPicture TModulationPanel::Matrix() const {
    TMatrixReferences references;
    references.Amount = FAmounts[0]->geometry();
    for (std::size_t i = 0; i < FRowReferences.size(); ++i)
        references.Rows[i] = FRowReferences[i]->geometry();
    for (std::size_t i = 0; i < FLineReferences.size(); ++i) {
        references.LineColumns[i] = FLineReferences[i]->geometry();
        references.HeaderColumns[i] = FHeaderReferences[i]->geometry();
    }
    return ModulationMatrix(references);
}

void TModulationPanel::CheckboxClick(QWidget* Sender) {
    auto* box = static_cast<TPanelCheckBox*>(Sender);
    const bool state = box->isChecked();
    const int16_t parameter = RoutingTable[std::size_t(box->Tag)];
    if (FSendChanges) {
        *EditBuffer().SwitchField(parameter) = state;
        Send(parameter);
    }
    if (parameter == FilterFreqParameter) {
        // Four boxes, one switch: the others follow without storing or sending again. Each one
        // that changes comes back here with the guard cleared and changes nothing further.
        const TSendGuard guard(FSendChanges);
        for (TPanelCheckBox* mirror : FFilterFreq)
            mirror->setChecked(state);
    }
}

void TModulationPanel::AmountChange(QWidget* Sender) {
    auto* dial = static_cast<TAbDial*>(Sender);
    StoreSendShow(AmountTable[std::size_t(dial->Tag)].Parameter);
    // The dial's number: a field beyond the dial's range shows clamped.
    FAmountDisplays[std::size_t(dial->Tag)]->setText(QString::number(dial->Digit()));
}

void TModulationPanel::paintEvent(QPaintEvent*) {
    FormPaint(this);
}

void TModulationPanel::FormPaint(QWidget*) {
    QPainter painter(this);
    const TMatrixPicture picture = Matrix();
    // Qt paints both end points of a one-pixel line; the matrix's lines stop one pixel short of
    // theirs.
    painter.setPen(QPen(ToQColor(LineColor), 1));
    for (const TMatrixLine& line : picture.Lines)
        if (line.From != line.To)
            painter.drawLine(line.From, LastPainted(line));

    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(PanelFont());
    painter.setPen(palette().color(QPalette::WindowText));
    for (const TMatrixHeader& header : picture.Headers)
        DrawTurnedText(painter, header.Origin, HeaderDegrees, header.Text);
}
