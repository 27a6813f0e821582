#pragma once

// TCaptionLabel: a text that sizes itself to its caption, keeping its left edge: a longer caption
// grows to the right, a shorter one shrinks from the right. The panels' value captions and the
// plain texts beside controls are made of it. It keeps the size of each caption it has shown
// while its font and the way it sets its text stay the same, so that a caption shown again is
// not laid out again to be measured.

#include <QHash>
#include <QLabel>

class TCaptionLabel : public QLabel {
    Q_OBJECT

public:
    TCaptionLabel(QWidget* parent, const QString& name, QPoint at, const QString& caption);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);

private:
    // What the size of a caption depends on besides its text.
    struct TMeasure {
        QFont Font;
        Qt::Alignment Alignment;
        bool WordWrap = false;
        int Margin = 0;
        int Indent = 0;
        QMargins Contents;
        int Frame = 0;
        bool operator==(const TMeasure&) const = default;
    };
    TMeasure Measure() const;
    void Fit(const QString& caption);

    TMeasure FMeasure;
    QHash<QString, QSize> FSizes;
};
