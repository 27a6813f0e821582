#pragma once

// TPixelMemo: what a control painted onto the pixels beneath it, kept for its next paints, so
// that a paint onto the same pixels puts them back instead of drawing them again. It serves a
// paint of the whole control onto a raster picture (a window's pixels, a grab) that maps the
// control onto whole pixels. A control keeps the pixels of each of its looks apart (a number of
// its own: lit or dark, a layer of its drawing) and clears the memo when a look comes to mean
// another drawing. What comes back is byte for byte what the drawing made, at the same place of
// the same kind of picture on the same pixels beneath, so it shows as if drawn afresh.

#include <QImage>

#include <cstddef>
#include <optional>
#include <vector>

class QPaintEvent;
class QPainter;
class QWidget;

class TPixelMemo {
public:
    // Where a paint goes: the picture, the control's pixels in it, and what lay there before.
    struct TPlace {
        const QImage* Picture = nullptr;
        QRect Pixels;
        int Scale = 1;           // picture pixels per pixel of the control
        std::size_t Beneath = 0; // hash of the pixels there before the paint
        // A rectangle of the control in the picture's pixels.
        QRect PixelsOf(const QRect& rect) const;
    };

    // The place of this paint, when the memo can serve it.
    static std::optional<TPlace> PlaceOf(QPainter& painter, const QWidget& control,
                                         const QPaintEvent& event);
    // The place of the control in the raster picture that the painter paints, whatever part of
    // the control a paint covers; Beneath is left 0.
    static std::optional<TPlace> PictureOf(QPainter& painter, const QWidget& control);

    // The pixels kept for `look` at this place and on these pixels beneath, or null.
    const QImage* Kept(int look, const TPlace& place) const;
    // Keeps the pixels now at the place for `look`, in place of what it kept before.
    void Keep(int look, const TPlace& place);
    void Clear() { FKept.clear(); }

    // Puts the pixels of `pixels`, which cover the place, back into the picture within `within`
    // and outside `outside` (both in the picture's pixels). The picture is the one being painted:
    // it is written in place, so that the painter keeps it.
    static void Put(const TPlace& place, const QImage& pixels, const QRect& within,
                    const QRect& outside = {});

private:
    struct TKept {
        int Look = 0;
        QRect Pixels;
        QImage::Format Format = QImage::Format_Invalid;
        std::size_t Beneath = 0;
        QImage Image;
    };
    std::vector<TKept> FKept;
};
