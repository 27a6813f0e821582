#include "controls/RegionMemo.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <cstring>

void TRegionMemo::Clear() {
    FPixels = {};
    FScale = 0;
    FBeneath = {};
    FDrawn = {};
}

bool TRegionMemo::SameBeneath(const QImage& picture, const QRegion& area) const {
    const int bytesPerPixel = picture.depth() / 8;
    for (const QRect& rect : area) {
        const std::size_t bytes = std::size_t(rect.width()) * std::size_t(bytesPerPixel);
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (std::memcmp(picture.constScanLine(y) + qsizetype(rect.left()) * bytesPerPixel,
                            FBeneath.constScanLine(y - FPixels.top()) +
                                qsizetype(rect.left() - FPixels.left()) * bytesPerPixel,
                            bytes) != 0)
                return false;
    }
    return true;
}

void TRegionMemo::Paint(QWidget& control, const QPaintEvent& event,
                        const std::function<void()>& draw) {
    std::optional<TPixelMemo::TPlace> place;
    {
        QPainter painter(&control);
        place = TPixelMemo::PictureOf(painter, control);
    }
    if (!place) {
        draw();
        return;
    }
    const QImage& picture = *place->Picture;
    const QRegion part = event.region() & control.rect();
    QRegion area; // the part in the picture's pixels
    for (const QRect& rect : part)
        area += place->PixelsOf(rect);
    const bool kept = !FDrawn.isNull() && FPixels == place->Pixels && FScale == place->Scale &&
                      FDrawn.format() == picture.format();
    if (kept && SameBeneath(picture, area)) {
        for (const QRect& rect : area)
            TPixelMemo::Put(*place, FDrawn, rect);
        return;
    }
    const bool whole = (QRegion(control.rect()) - part).isEmpty();
    QImage beneath = whole ? picture.copy(place->Pixels) : QImage();
    draw();
    if (whole) {
        FPixels = place->Pixels;
        FScale = place->Scale;
        FBeneath = std::move(beneath);
        FDrawn = picture.copy(place->Pixels);
    }
}
