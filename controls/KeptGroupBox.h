#pragma once

// TKeptGroupBox: a group box that keeps what it painted (TRegionMemo), so that the paints of the
// parts beneath its children, which every change of a child asks for, put its frame and title
// back instead of drawing them through the style again. Its look (size, title, font, palette,
// style sheet, state) decides what it keeps. Subclasses that draw the box themselves override
// PaintBox.

#include "controls/RegionMemo.h"

#include <QGroupBox>

class TKeptGroupBox : public QGroupBox {
    Q_OBJECT

public:
    TKeptGroupBox(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) final;
    // Paints the box: the style's group box unless overridden.
    virtual void PaintBox(QPaintEvent* event);

private:
    struct TLookKey {
        QSize Size;
        QString Title;
        QFont Font;
        qint64 Palette = 0;
        QString StyleSheet;
        bool Enabled = true;
        bool Active = false;
        bool Focus = false;
        bool Hover = false;
        bool Checked = false;
        bool operator==(const TLookKey&) const = default;
    };
    TLookKey LookKey() const;

    TLookKey FKey;
    TRegionMemo FMemo;
};
