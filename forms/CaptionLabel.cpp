#include "CaptionLabel.h"

namespace {
// A caption shows a value of one parameter: a few hundred texts at most.
constexpr qsizetype KeptSizes = 512;
} // namespace

TCaptionLabel::TCaptionLabel(QWidget* parent, const QString& name, QPoint at,
                             const QString& caption)
    : QLabel(parent) {
    setObjectName(name);
    // Captions are the program's own texts, never markup.
    setTextFormat(Qt::PlainText);
    move(at);
    Fit(caption);
}

void TCaptionLabel::SetCaption(const QString& caption) {
    // The same text keeps its size: it is not laid out again.
    if (caption != text())
        Fit(caption);
}

TCaptionLabel::TMeasure TCaptionLabel::Measure() const {
    return {font(), alignment(), wordWrap(), margin(), indent(), contentsMargins(), frameWidth()};
}

void TCaptionLabel::Fit(const QString& caption) {
    setText(caption);
    TMeasure measure = Measure();
    if (!(measure == FMeasure) || FSizes.size() >= KeptSizes) {
        FSizes.clear();
        FMeasure = std::move(measure);
    }
    const auto kept = FSizes.constFind(caption);
    if (kept != FSizes.cend()) {
        resize(*kept);
        return;
    }
    const QSize size = sizeHint();
    FSizes.insert(caption, size);
    resize(size);
}
