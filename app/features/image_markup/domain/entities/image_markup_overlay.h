#pragma once

#include <QPointF>
#include <QRgb>
#include <QString>

#include <algorithm>
#include <variant>

// Scales an overlay may take, as a fraction of the shown image's width.
inline constexpr double kOverlayMinScale = 0.02;
inline constexpr double kOverlayMaxScale = 0.5;

// Entered text, centred on `position`; `scale` is its font size.
struct TextOverlay {
    QPointF position;
    double scale = 0;
    QString text;
    QRgb color = 0xFFFF0A01;
    // The widest a line may be.
    double wrapFraction = 0.7;

    TextOverlay movedTo(QPointF centre) const {
        TextOverlay next = *this;
        next.position = centre;
        return next;
    }
    TextOverlay scaledTo(double value) const {
        TextOverlay next = *this;
        next.scale = std::clamp(value, kOverlayMinScale, kOverlayMaxScale);
        return next;
    }

    bool operator==(const TextOverlay&) const = default;
};

// A sticker image centred on `position`; `scale` is its height, `aspect` its pixel width
// over its pixel height. `asset` is also its key in the sticker cache.
struct StickerOverlay {
    QPointF position;
    double scale = 0;
    QString asset;
    double aspect = 1;

    StickerOverlay movedTo(QPointF centre) const {
        StickerOverlay next = *this;
        next.position = centre;
        return next;
    }
    StickerOverlay scaledTo(double value) const {
        StickerOverlay next = *this;
        next.scale = std::clamp(value, kOverlayMinScale, kOverlayMaxScale);
        return next;
    }

    bool operator==(const StickerOverlay&) const = default;
};

// The two kinds of overlay; a later overlay of a list lies on top of an earlier one.
using ImageMarkupOverlay = std::variant<TextOverlay, StickerOverlay>;

inline QPointF overlayPosition(const ImageMarkupOverlay& overlay) {
    return std::visit([](const auto& o) { return o.position; }, overlay);
}
inline double overlayScale(const ImageMarkupOverlay& overlay) {
    return std::visit([](const auto& o) { return o.scale; }, overlay);
}
// No clamping: a turn may carry a centre anywhere the image goes.
inline ImageMarkupOverlay movedTo(const ImageMarkupOverlay& overlay, QPointF centre) {
    return std::visit([centre](const auto& o) -> ImageMarkupOverlay { return o.movedTo(centre); },
                      overlay);
}
inline ImageMarkupOverlay scaledTo(const ImageMarkupOverlay& overlay, double value) {
    return std::visit([value](const auto& o) -> ImageMarkupOverlay { return o.scaledTo(value); },
                      overlay);
}
