/*
 * Draws a map around centre_, a point in world pixels of the current zoom, and lets the user drag
 * and zoom it. Painting drives the loading: paintEvent looks up the visible tiles in the client's
 * cache and calls request for the missing ones, and a finished fetch fills the cache and triggers
 * the next paint. pending_ and failed_ keep repaints from asking for the same tile again. centre_
 * has a meaning only together with zoom_, so the two must change together.
 */
#include "features/photo_geotag/presentation/widgets/slippy_map_view.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kCornerRadius = 12;
constexpr double kPinSide = 36;
// QRgb is laid out as AARRGGBB, so this is white with alpha 204 of 255, or 80 per cent: the map
// shines through behind the credit.
constexpr QRgb kCreditFill = 0xCCFFFFFF;

} // namespace

namespace web_mercator {

// The side doubles with each level: 256 * 4 = 1024 pixels at zoom 2, and 16777216 at zoom 16.
double worldSize(int zoom) {
    return kTileSize * std::ldexp(1.0, zoom);
}

QPointF project(double latitude, double longitude, int zoom) {
    const double size = worldSize(zoom);
    // The projection runs to infinity at the poles. At this latitude the world becomes a square,
    // so the clamp keeps y between 0 and the world size.
    const double lat = std::clamp(latitude, -85.05112878, 85.05112878) * std::numbers::pi / 180;
    const double x = (longitude + 180.0) / 360.0 * size;
    // y grows to the south. At zoom 2 the point 0, 0 gives x = 512 and y = 512, the middle of
    // 1024.
    const double y =
        (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / std::numbers::pi) / 2.0 * size;
    return {x, y};
}

// Inverse of project; note the order of the result, with latitude in x() and longitude in y().
QPointF unproject(QPointF pixel, int zoom) {
    const double size = worldSize(zoom);
    const double longitude = pixel.x() / size * 360.0 - 180.0;
    const double n = std::numbers::pi * (1.0 - 2.0 * pixel.y() / size);
    const double latitude = std::atan(std::sinh(n)) * 180.0 / std::numbers::pi;
    return {latitude, longitude};
}

} // namespace web_mercator

SlippyMapView::SlippyMapView(std::shared_ptr<MapTileClient> tiles, double latitude,
                             double longitude, int zoom, QWidget* parent)
    : QWidget(parent), tiles_(std::move(tiles)), latitude_(latitude), longitude_(longitude),
      zoom_(std::clamp(zoom, web_mercator::kMinZoom, web_mercator::kMaxZoom)),
      centre_(web_mercator::project(latitude, longitude, zoom_)) {
    setObjectName(QStringLiteral("photoLocationMap"));
    setMinimumSize(120, 120);
    setCursor(Qt::OpenHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

SlippyMapView::~SlippyMapView() = default;

QString SlippyMapView::attribution() {
    return QStringLiteral("© OpenStreetMap contributors");
}

QPointF SlippyMapView::pinPoint() const {
    const QPointF position = web_mercator::project(latitude_, longitude_, zoom_);
    return position - centre_ + QPointF(width() / 2.0, height() / 2.0);
}

void SlippyMapView::panBy(QPointF delta) {
    const double size = web_mercator::worldSize(zoom_);
    // The centre moves against the drag: pulling the map to the right shows what lies to the west.
    centre_ -= delta;
    centre_.setY(std::clamp(centre_.y(), 0.0, size));
    // fmod keeps the sign of its first argument, hence the second round: with a size of 1024, x =
    // -10 stays -10, becomes 1014 after the addition and remains 1014.
    centre_.setX(std::fmod(std::fmod(centre_.x(), size) + size, size));
    // A moved view asks again for tiles that failed before.
    failed_.clear();
    update();
}

void SlippyMapView::zoomAbout(QPointF anchor, int steps) {
    const int next = std::clamp(zoom_ + steps, web_mercator::kMinZoom, web_mercator::kMaxZoom);
    if (next == zoom_) {
        return;
    }
    const QPointF offset = anchor - QPointF(width() / 2.0, height() / 2.0);
    const QPointF world = centre_ + offset;
    const double factor = std::ldexp(1.0, next - zoom_);
    zoom_ = next;
    // With centre 1000 and an anchor 50 right of the middle, the world point is 1050. One level in
    // makes it 2100 and the centre 2050, so the point is again 50 right of the middle.
    centre_ = world * factor - offset;
    failed_.clear();
    update();
}

void SlippyMapView::request(const MapTileKey& key) {
    if (!tiles_ || !tiles_->hasService() || pending_.contains(key) || failed_.contains(key)) {
        return;
    }
    // Must come before the coroutine starts, because it runs at once up to its first suspension
    // and may already remove the key.
    pending_.insert(key);
    const QPointer<SlippyMapView> self(this);
    const std::shared_ptr<MapTileClient> tiles = tiles_;
    // The lambda captures nothing and takes its values as parameters, which are copied into the
    // coroutine's frame. Captures would vanish with the temporary lambda while the fetch is still
    // waiting.
    [](QPointer<SlippyMapView> self, std::shared_ptr<MapTileClient> tiles,
       MapTileKey key) -> QCoro::Task<void> {
        QCoro::Task<std::optional<QImage>> fetching = tiles->fetch(key);
        std::optional<QImage> image = co_await fetching;
        if (image) {
            // Stored before the check of the view, so a tile that arrives after the view has gone
            // is still cached for the next one.
            tiles->cache().insert(key, std::move(*image));
        }
        if (!self) {
            co_return;
        }
        self->pending_.remove(key);
        // Without this record the update below would paint, miss the tile and request it again
        // without end.
        if (!image) {
            self->failed_.insert(key);
        }
        self->update();
    }(self, tiles, key);
}

void SlippyMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.setClipPath(clip);
    painter.fillRect(rect(), emptyColor());

    const int n = 1 << zoom_;
    const QPointF topLeft = centre_ - QPointF(width() / 2.0, height() / 2.0);
    // floor and not a plain cast, because the left edge can be negative: -10 / 256 must give
    // column -1, while a cast would give 0 and leave a gap.
    const int firstX = int(std::floor(topLeft.x() / web_mercator::kTileSize));
    const int lastX = int(std::floor((topLeft.x() + width()) / web_mercator::kTileSize));
    const int firstY = std::max(0, int(std::floor(topLeft.y() / web_mercator::kTileSize)));
    const int lastY =
        std::min(n - 1, int(std::floor((topLeft.y() + height()) / web_mercator::kTileSize)));
    for (int ty = firstY; ty <= lastY; ++ty) {
        for (int tx = firstX; tx <= lastX; ++tx) {
            // Columns wrap around the world but rows do not. With n = 4, column -1 becomes (-1 +
            // 4) % 4 = 3, while the drawing position below keeps the unwrapped -1.
            const MapTileKey key{zoom_, ((tx % n) + n) % n, ty};
            const QPointF at(tx * web_mercator::kTileSize - topLeft.x(),
                             ty * web_mercator::kTileSize - topLeft.y());
            const QImage* tile = tiles_ ? tiles_->cache().find(key) : nullptr;
            if (tile) {
                painter.drawImage(
                    QRectF(at, QSizeF(web_mercator::kTileSize, web_mercator::kTileSize)), *tile);
            } else {
                request(key);
            }
        }
    }

    const QPointF pin = pinPoint();
    CommonSvg::paint(painter,
                     QRectF(pin.x() - kPinSide / 2, pin.y() - kPinSide / 2, kPinSide, kPinSide),
                     QStringLiteral("assets/svgs/location_pin_icon.svg"), appColors(this).accent);

    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QString credit = attribution();
    const QFontMetrics metrics(font);
    const QRectF box(width() - metrics.horizontalAdvance(credit) - 12,
                     height() - metrics.height() - 4, metrics.horizontalAdvance(credit) + 12,
                     metrics.height() + 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kCreditFill));
    painter.drawRect(box);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    painter.drawText(box, Qt::AlignCenter, credit);
}

void SlippyMapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragFrom_ = event->position().toPoint();
        setCursor(Qt::ClosedHandCursor);
    }
    QWidget::mousePressEvent(event);
}

void SlippyMapView::mouseMoveEvent(QMouseEvent* event) {
    if (dragFrom_) {
        const QPoint now = event->position().toPoint();
        // dragFrom_ follows the pointer, so each call passes only the step since the previous
        // event.
        panBy(QPointF(now - *dragFrom_));
        dragFrom_ = now;
    }
    QWidget::mouseMoveEvent(event);
}

void SlippyMapView::mouseReleaseEvent(QMouseEvent* event) {
    dragFrom_.reset();
    setCursor(Qt::OpenHandCursor);
    QWidget::mouseReleaseEvent(event);
}

void SlippyMapView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handler is not called, as it would forward to mousePressEvent and start a drag.
    zoomAbout(event->position(), 1);
    event->accept();
}

void SlippyMapView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta != 0) {
        // One level per event, however large the delta is.
        zoomAbout(event->position(), delta > 0 ? 1 : -1);
    }
    event->accept();
}
