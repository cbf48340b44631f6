#pragma once

#include "features/image_markup/domain/entities/image_markup_overlay.h"
#include "features/image_markup/domain/entities/image_markup_stroke.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class MarkupStickerImages;
class QPainter;

// The markup painters: each paints into a canvas of a given size (the whole image on
// screen, or its pixels at export) and says when a replacement must repaint. The surfaces
// and the export call the same code.

// Stroke widths never go below this many pixels.
inline constexpr double kMinStrokePx = 1.2;
inline constexpr double kBadgeRadius = 15;

// One stroke: a dot for a single point, else a round-capped path.
void paintStroke(QPainter& painter, const ImageMarkupStroke& stroke, QSizeF size);
// The overlays in list order; the selected one with its frame, grips and badges. Stickers
// come from `stickers` by asset path; one not there is not drawn.
void paintOverlays(QPainter& painter, QSizeF size, const QList<ImageMarkupOverlay>& overlays,
                   std::optional<int> selected, const QHash<QString, QImage>& stickers);

struct ImageMarkupPainter {
    QList<ImageMarkupStroke> strokes;

    void paint(QPainter& painter, QSizeF size) const;
    // Lists are never changed in place, so another list object is the sign of a change.
    bool shouldRepaint(const ImageMarkupPainter& previous) const {
        return !strokes.isSharedWith(previous.strokes);
    }
};

// The strokes layer kept as pixels for a surface that repaints often: a frame with the same
// list draws the kept layer, a list that only grew paints just the new strokes onto it, and
// anything else (another list, another size) paints the layer afresh. Antialiased wide
// strokes are slow to rasterise, and most frames change no stroke at all.
class StrokeLayerCache {
public:
    void paint(QPainter& painter, const ImageMarkupPainter& strokes, QSizeF size,
               qreal devicePixelRatio = 1);
    // How many strokes the last paint had to rasterise.
    qsizetype lastRasterised() const { return lastRasterised_; }

private:
    QImage layer_;
    QList<ImageMarkupStroke> painted_;
    QSizeF size_;
    qsizetype lastRasterised_ = 0;
};

// The stroke being drawn, as the draw surface holds it; it repaints on its own.
struct LiveStrokePainter {
    const std::optional<ImageMarkupStroke>* liveStroke = nullptr;

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const LiveStrokePainter& previous) const {
        return liveStroke != previous.liveStroke;
    }
};

struct ImageMarkupOverlayPainter {
    QList<ImageMarkupOverlay> overlays;
    // None at export and whenever the text or sticker tool is not active.
    std::optional<int> selected;
    std::shared_ptr<const MarkupStickerImages> stickers;

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const ImageMarkupOverlayPainter& previous) const {
        return !overlays.isSharedWith(previous.overlays) || selected != previous.selected ||
               stickers != previous.stickers;
    }
};

// The crop frame with its thirds and grips, for the crop rectangle in pixels.
struct CropOverlayPainter {
    QRectF crop;

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const CropOverlayPainter& previous) const { return crop != previous.crop; }
};

// The corners of the overlay's box grown by 4: top-left, top-right, bottom-left,
// bottom-right, each kept 5 pixels inside the canvas.
std::array<QPointF, 4> handleCentresFor(const ImageMarkupOverlay& overlay, QSizeF size);
// Diagonally outside the grown box's top-right corner, kept 15 pixels inside the canvas.
QPointF removeBadgeCentreFor(const ImageMarkupOverlay& overlay, QSizeF size);
// Diagonally outside the grown box's bottom-right corner, kept 15 pixels inside the canvas.
QPointF confirmBadgeCentreFor(const ImageMarkupOverlay& overlay, QSizeF size);
// Each coordinate to 5 … size − 5 (the upper bound never below 5).
QPointF clampToBox(QPointF point, QSizeF size);
// Each coordinate to 15 … size − 15 (the upper bound never below 15).
QPointF clampBadge(QPointF point, QSizeF size);
