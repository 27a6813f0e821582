#pragma once

// The envelope editors' tests: a panel opened from the Edit menu on an edit buffer of the test's
// own, and the user's mouse on its envelope image. A drag moves like a real mouse: each move goes
// from where the pointer is now (after the panel put it back onto its point) by a step.

#include "panels/EnvelopeEditor.h"
#include "panels/EnvelopeImage.h"
#include "tests/support/PanelFixture.h"

#include <QCursor>

#include <ostream>
#include <utility>
#include <vector>

// A drag of one point: pressed at Grab inside its cell, moved by the steps, released.
struct TEnvelopeDrag {
    const char* Name;
    int Point;
    QPoint Grab;
    std::vector<QPoint> Steps;
    std::vector<std::pair<int, int32_t>> Sends; // parameter and field value, in sending order
    QPoint Cell;                                // where the point's cell ends
};

inline void PrintTo(const TEnvelopeDrag& drag, std::ostream* out) {
    *out << drag.Name;
}

class TEnvelopeTest : public TPanelTest {
protected:
    // The row's panel on that edit buffer.
    TEnvelopeEditor* OpenOn(int row, const TVSProgram& program);
    TEnvelopeImage& Image() const { return *FPanel->EnvelopeImage; }

    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    // The mouse moved by `step` from where the pointer is now.
    void MoveBy(QPoint step);
    void Release(Qt::MouseButton button = Qt::LeftButton);

    // Where the pointer is, in the image's pixels.
    QPoint Pointer() const;
    static bool CursorHidden();
    // The corner of a point's glyph cell and the centre of the cell.
    QPoint Cell(int point) const { return FPanel->PointRect(point).topLeft(); }
    QPoint Centre(int point) const { return Cell(point) + QPoint(8, 8); }

    // The drag on the row's panel opened on that program: the parameters sent, the fields, where
    // the point ends and the hidden cursor is held.
    void ExpectDrag(int row, const TVSProgram& program, const TEnvelopeDrag& drag);

    // A parameter as the driver sends it with that field value.
    static TSentParameter Sent(int parameter, int32_t value);

    void TearDown() override;

    TEnvelopeEditor* FPanel = nullptr;

private:
    QPoint FPointer;
};
