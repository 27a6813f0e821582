#pragma once

// TEnvelopeEditor: what the three envelope editors (filter, amplifier, mix) share on top of the
// editor-panel contract. The envelope is a picture whose points the user drags with the mouse:
// a left press on a point's glyph cell grabs the topmost point there, which is drawn on top from
// then on, and hides the cursor; every move stores and sends the fields the point stands for
// (without consulting the send guard: the drag is the user's own), then puts the hidden cursor
// back onto the point where it was grabbed, so pulling past a limit builds up no distance; the
// left release, or any way of losing the press, ends the drag and sends nothing more. Beneath
// the picture the loop (lamps "Off" to "2 <--> 3") and the repeat count ("Continuous", 1-7), whose
// box is enabled only while the envelope loops.
//
// The loop, the repeat count and the panels' other controls are bound and refreshed one by one;
// the picture, which shows every other parameter, is drawn once per UpdateAll.

#include "forms/EditorPanel.h"
#include "forms/LampRow.h"
#include "panels/EnvelopeGeometry.h"

#include <QPen>
#include <QPoint>

#include <functional>

#include <vector>

class QGroupBox;
class QPainter;
class TCaptionLabel;
class TDragSession;
class TEnvelopeImage;

class TEnvelopeEditor : public TEditorPanel {
    Q_OBJECT

public:
    TEnvelopeImage* EnvelopeImage;
    QGroupBox* GroupBox1; // "Loop:"
    QGroupBox* RepeatBox;

    void UpdateAll() override;
    std::optional<int32_t> Shown(int16_t parameter) const override;

    void EnvelopeImageMouseDown(QWidget* Sender, Qt::MouseButton Button,
                                Qt::KeyboardModifiers Shift, int X, int Y);
    void EnvelopeImageMouseMove(QWidget* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void LoopClick(QWidget* Sender);
    void RepeatClick(QWidget* Sender);
    void UpdateRepeatBox();

    // The point being dragged, or -1; the points in drawing order, the last on top.
    int DraggedPoint() const { return FDragPoint; }
    const std::vector<int>& DrawOrder() const { return FDrawOrder; }
    // Makes the dragged point follow the mouse at (x, y), in image pixels, by storing and sending
    // what it changes; true when a field changed.
    bool DragPoint(int x, int y);
    // The glyph cell of a point in image pixels, from the edit buffer.
    virtual QRect PointRect(int point) const = 0;
    // The picture (and its captions) from the edit buffer.
    virtual void DrawEnvelope() = 0;

protected:
    struct TEnvelopeForm {
        QRect Image;
        int Points;
        QPoint LoopBox; // where the loop and repeat boxes stand
        QPoint RepeatBox;
        int16_t Loop; // the loop's and the repeat count's parameters
        int16_t Repeat;
    };
    TEnvelopeEditor(QWidget* owner, const TEnvelopeForm& form);

    // The fields that a drag step of `point` to the cell corner `corner` changes, in order.
    virtual TFieldChanges DragStep(int point, QPoint corner) const = 0;
    // What the picture shows of a drawn parameter.
    virtual std::optional<int32_t> ShownInPicture(int16_t parameter) const = 0;

    // The loop and the repeat count are bound, and join the refresh order, here.
    void AddLoopAndRepeat();
    // A parameter that the picture shows: refreshed by drawing, once in UpdateAll.
    void AddDrawnParameter(int16_t parameter);
    void Refresh(int16_t parameter) override;
    // Draws the picture anew: black, with a white frame around the plane in its dark blue; then
    // `lines` in the plane's coordinates, which lie 8 pixels right and down, with the gaps of
    // dotted lines in the plane's colour; then the glyphs of the points in drawing order.
    void PaintPicture(const QRect& frame, const std::function<void(QPainter& painter)>& lines);
    // A one-pixel pen; dotted lines alternate dots and gaps.
    static QPen LinePen(TColor colour, Qt::PenStyle style = Qt::SolidLine);

    // A group box of the envelope editors' look.
    static QGroupBox* BuildGroupBox(QWidget* parent, const char* name, const char* title,
                                    const QRect& place);
    // A text of its design width that ends at `right`, as the right-justified labels stand.
    static TCaptionLabel* RightAlignedText(QWidget* parent, const char* name, int right, int top,
                                           const char* text);

private:
    bool Drawn(int16_t parameter) const;

    const int16_t FLoopParameter;
    const int16_t FRepeatParameter;
    std::vector<int16_t> FDrawn;
    TLampRow FLoop;
    TLampRow FRepeat;
    TDragSession* FDrag;
    int FDragPoint = -1;
    int FGrabOffsetX = 0;
    int FGrabOffsetY = 0;
    std::vector<int> FDrawOrder;
};
