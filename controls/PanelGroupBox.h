#pragma once

// TPanelGroupBox: the group box of the panels: a thin frame whose caption stands on its top
// line, so that the frame starts half a text line down and controls placed close under the top
// (the arpeggiator's lamps at 14 pixels) stand clear of it. The children keep their own places;
// the box lays nothing out.

#include "controls/KeptGroupBox.h"

class TPanelGroupBox : public TKeptGroupBox {
    Q_OBJECT

public:
    TPanelGroupBox(const QString& caption, QWidget* parent);

protected:
    void PaintBox(QPaintEvent* event) override;
};
