#include "controls/PixelMemo.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
bool Whole(double v) {
    return v == std::round(v);
}

std::size_t HashOf(const QImage& picture, const QRect& pixels) {
    const qsizetype bytes = qsizetype(pixels.width()) * picture.depth() / 8;
    const qsizetype left = qsizetype(pixels.x()) * picture.depth() / 8;
    std::size_t hash = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        hash = qHashBits(picture.constScanLine(y) + left, std::size_t(bytes), hash);
    return hash;
}
} // namespace

QRect TPixelMemo::TPlace::PixelsOf(const QRect& rect) const {
    return {Pixels.topLeft() + rect.topLeft() * Scale, rect.size() * Scale};
}

std::optional<TPixelMemo::TPlace> TPixelMemo::PlaceOf(QPainter& painter, const QWidget& control,
                                                      const QPaintEvent& event) {
    if (!(QRegion(control.rect()) - event.region()).isEmpty())
        return std::nullopt; // a part of the control: the rest of the picture holds other pixels
    std::optional<TPlace> place = PictureOf(painter, control);
    if (place)
        place->Beneath = HashOf(*place->Picture, place->Pixels);
    return place;
}

std::optional<TPixelMemo::TPlace> TPixelMemo::PictureOf(QPainter& painter, const QWidget& control) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return std::nullopt;
    const auto* picture = static_cast<const QImage*>(device);
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() < 1 || !Whole(t.m11()) ||
        !Whole(t.dx()) || !Whole(t.dy()) || picture->depth() % 8 != 0)
        return std::nullopt;
    TPlace place;
    place.Picture = picture;
    place.Scale = int(t.m11());
    place.Pixels = QRect(int(t.dx()), int(t.dy()), control.width() * place.Scale,
                         control.height() * place.Scale);
    if (!picture->rect().contains(place.Pixels))
        return std::nullopt;
    return place;
}

const QImage* TPixelMemo::Kept(int look, const TPlace& place) const {
    const auto kept = std::find_if(FKept.begin(), FKept.end(), [&](const TKept& k) {
        return k.Look == look && k.Pixels == place.Pixels && k.Format == place.Picture->format() &&
               k.Beneath == place.Beneath;
    });
    return kept == FKept.end() ? nullptr : &kept->Image;
}

void TPixelMemo::Keep(int look, const TPlace& place) {
    TKept kept{look, place.Pixels, place.Picture->format(), place.Beneath,
               place.Picture->copy(place.Pixels)};
    const auto old =
        std::find_if(FKept.begin(), FKept.end(), [&](const TKept& k) { return k.Look == look; });
    if (old == FKept.end())
        FKept.push_back(std::move(kept));
    else
        *old = std::move(kept);
}

void TPixelMemo::Put(const TPlace& place, const QImage& pixels, const QRect& within,
                     const QRect& outside) {
    const QImage& picture = *place.Picture;
    const int bytesPerPixel = picture.depth() / 8;
    const QRect area = within & place.Pixels;
    const QPoint at = place.Pixels.topLeft();
    auto copy = [&](int y, int from, int to) { // pixels from..to - 1 of the picture's row y
        if (from < to)
            std::memcpy(const_cast<uchar*>(picture.constScanLine(y)) +
                            qsizetype(from) * bytesPerPixel,
                        pixels.constScanLine(y - at.y()) + qsizetype(from - at.x()) * bytesPerPixel,
                        std::size_t(to - from) * std::size_t(bytesPerPixel));
    };
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (outside.isEmpty() || y < outside.top() || y > outside.bottom()) {
            copy(y, area.left(), area.right() + 1);
        } else {
            copy(y, area.left(), std::min(area.right() + 1, outside.left()));
            copy(y, std::max(area.left(), outside.right() + 1), area.right() + 1);
        }
    }
}
