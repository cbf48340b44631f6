/*
 * Shows a fetched picture, or what stands in for it. Both constructors run init(), which resolves
 * the address, takes the shared entry and listens to its changed() signal. Each signal runs
 * decode(), which turns the entry's bytes into image_, and then refresh(), which asks phase() what
 * to show and updates the children, the geometry and the painting. Setters rejoin that path at the
 * step they affect. The phase is not stored: it follows from image_, decodeFailed_ and the entry's
 * state.
 */
#include "common_widget/images/common_cached_image.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/images/image_decode.h"
#include "framework/state/provider_container.h"
#include "utils/common/full_file_url.h"
#include "utils/layout/dimensions_extension.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr QRgb kGrey200 = 0xFFEEEEEE;

// False for an absent, infinite, NaN or negative length, so the value may be read wherever this
// returned true.
bool isFinite(const std::optional<qreal>& v) {
    return v && std::isfinite(*v) && *v >= 0;
}

// Runs clockwise from the top left. Each corner is one quadratic curve with the rectangle's own
// corner as control point; a radius of 0 shrinks the curve to a point and leaves the corner
// square.
QPainterPath roundedPath(const QRectF& r, const CornerRadii& c) {
    QPainterPath path;
    path.moveTo(r.left() + c.topLeft, r.top());
    path.lineTo(r.right() - c.topRight, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + c.topRight));
    path.lineTo(r.right(), r.bottom() - c.bottomRight);
    path.quadTo(r.bottomRight(), QPointF(r.right() - c.bottomRight, r.bottom()));
    path.lineTo(r.left() + c.bottomLeft, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - c.bottomLeft));
    path.lineTo(r.left(), r.top() + c.topLeft);
    path.quadTo(r.topLeft(), QPointF(r.left() + c.topLeft, r.top()));
    path.closeSubpath();
    return path;
}
} // namespace

CommonCachedImage::CommonCachedImage(ProviderContainer& container, const QString& filePath,
                                     QWidget* parent)
    : QWidget(parent) {
    init(container.read(imageCacheProvider), filePath);
}

CommonCachedImage::CommonCachedImage(std::shared_ptr<ImageCache> cache, const QString& filePath,
                                     QWidget* parent)
    : QWidget(parent) {
    init(std::move(cache), filePath);
}

CommonCachedImage::~CommonCachedImage() = default;

void CommonCachedImage::init(std::shared_ptr<ImageCache> cache, const QString& filePath) {
    url_ = resolveFullFileUrl(filePath);
    // Must exist before the first refresh(), which uses the spinner without a null check.
    spinner_ = new AppLoadingIndicator(20, 2, QColor(), this);
    if (cache) {
        entry_ = cache->fetch(url_);
        connect(entry_.get(), &ImageCacheEntry::changed, this, [this] {
            decode();
            refresh();
        });
    }
    // The entry may already hold its bytes, and then no signal announces them, so the first decode
    // happens here. Without a cache entry_ stays null and phase() gives failed.
    decode();
    refresh();
}

void CommonCachedImage::setWidth(std::optional<qreal> width) {
    width_ = width;
    // The decode size derives from the width, so the picture is made again from the entry's bytes.
    decode();
    updateGeometry();
    refresh();
}

void CommonCachedImage::setHeight(std::optional<qreal> height) {
    height_ = height;
    decode();
    updateGeometry();
    refresh();
}

void CommonCachedImage::setFit(CommonSvgFit fit) {
    fit_ = fit;
    update();
}

// Deletes the view held so far. setParent() hides the new one, so refresh() has to follow to show
// it when the phase calls for it.
void CommonCachedImage::setPlaceholder(QWidget* placeholder) {
    delete placeholder_;
    placeholder_ = placeholder;
    if (placeholder) {
        placeholder->setParent(this);
    }
    refresh();
}

void CommonCachedImage::setErrorWidget(QWidget* errorWidget) {
    delete errorWidget_;
    errorWidget_ = errorWidget;
    if (errorWidget) {
        errorWidget->setParent(this);
    }
    refresh();
}

void CommonCachedImage::setBorderRadius(std::optional<CornerRadii> radius) {
    radius_ = radius;
    refresh();
}

void CommonCachedImage::setDecodeWidth(std::optional<int> decodeWidth) {
    decodeWidth_ = decodeWidth;
    decode();
    refresh();
}

void CommonCachedImage::setOnImageSize(std::function<void(QSize)> onImageSize) {
    // A new callback keeps the size already reported.
    onImageSize_ = std::move(onImageSize);
    reportSize();
}

// The picture is asked first: one kept through a refetch still counts as loaded. A missing entry
// and undecodable bytes count as failed, just like a failed fetch.
CommonCachedImage::Phase CommonCachedImage::phase() const {
    if (!image_.isNull()) {
        return Phase::loaded;
    }
    if (decodeFailed_ || !entry_ || entry_->state().hasError()) {
        return Phase::failed;
    }
    return Phase::loading;
}

// A set decode width replaces only the limit from the width. The one from the height still
// applies, and decodeImageBytes() follows whichever needs more pixels.
std::optional<int> CommonCachedImage::decodeWidthPx() const {
    return decodeWidth_ ? decodeWidth_ : DimensionsExtension::decodePx(this, width_);
}

std::optional<int> CommonCachedImage::decodeHeightPx() const {
    return DimensionsExtension::decodePx(this, height_);
}

void CommonCachedImage::decode() {
    if (!entry_) {
        return;
    }
    const AsyncValue<QByteArray>& state = entry_->state();
    if (!state.hasValue()) {
        // A refetch keeps the last picture on screen (gapless).
        if (state.hasError()) {
            image_ = QImage();
        }
        decodeFailed_ = false;
        return;
    }
    const QImage decoded = decodeImageBytes(state.value(), decodeWidthPx(), decodeHeightPx());
    // Undecodable bytes also replace the last picture with a null one, which lets phase() reach
    // failed.
    decodeFailed_ = decoded.isNull();
    image_ = decoded;
}

// Works in logical pixels: an 800 by 600 picture at device pixel ratio 2 counts as 400 by 300.
// With only a width of 200 set, the height becomes 200 * 300 / 400 = 150. Without a picture, a
// side that is not fixed is 0.
QSize CommonCachedImage::sizeHint() const {
    QSizeF natural = image_.isNull() ? QSizeF(0, 0) : QSizeF(image_.size()) / devicePixelRatioF();
    if (isFinite(width_) && isFinite(height_)) {
        return QSizeF(*width_, *height_).toSize();
    }
    if (isFinite(width_)) {
        const qreal h = natural.width() > 0 ? *width_ * natural.height() / natural.width() : 0;
        return QSizeF(*width_, h).toSize();
    }
    if (isFinite(height_)) {
        const qreal w = natural.height() > 0 ? *height_ * natural.width() / natural.height() : 0;
        return QSizeF(w, *height_).toSize();
    }
    return natural.toSize();
}

QPainterPath CommonCachedImage::clipPath() const {
    QPainterPath path;
    if (radius_) {
        path = roundedPath(QRectF(rect()), *radius_);
    } else {
        path.addRect(QRectF(rect()));
    }
    return path;
}

void CommonCachedImage::refresh() {
    const Phase shown = phase();
    if (placeholder_) {
        placeholder_->setVisible(shown == Phase::loading);
    }
    if (errorWidget_) {
        errorWidget_->setVisible(shown == Phase::failed);
    }
    spinner_->setVisible(shown == Phase::loading && !placeholder_);
    layoutChildren();
    updateGeometry();
    update();
    reportSize();
}

void CommonCachedImage::layoutChildren() {
    // Children paint themselves, outside the clip set in paintEvent(), so rounded corners need a
    // mask on each view.
    const QRegion mask = radius_ ? QRegion(clipPath().toFillPolygon().toPolygon()) : QRegion();
    for (QWidget* child : {placeholder_.data(), errorWidget_.data()}) {
        if (child) {
            child->setGeometry(rect());
            if (radius_) {
                child->setMask(mask);
            } else {
                child->clearMask();
            }
        }
    }
    const QSize spin = spinner_->sizeHint();
    spinner_->setGeometry(
        QRect(QPoint((width() - spin.width()) / 2, (height() - spin.height()) / 2), spin));
}

// The children are in no layout and are placed by hand. The picture is not decoded again; painting
// scales it to the new size.
void CommonCachedImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
    reportSize();
}

void CommonCachedImage::reportSize() {
    if (!onImageSize_ || image_.isNull() || reportQueued_) {
        return;
    }
    // Reported after the layout pass, never during it.
    reportQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            reportQueued_ = false;
            // Checked again because the picture, callback or size may have changed while the call
            // was queued. Several resizes in one pass give one report, and none if the size ends
            // where it was last reported.
            if (!onImageSize_ || image_.isNull() || lastReported_ == size()) {
                return;
            }
            lastReported_ = size();
            onImageSize_(size());
        },
        Qt::QueuedConnection);
}

void CommonCachedImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(clipPath());
    const Phase shown = phase();
    if (shown == Phase::loaded) {
        paintImageFitted(painter, QRectF(rect()), image_, fit_);
        return;
    }
    // The visible child view covers the whole widget, so nothing is drawn beneath it.
    if ((shown == Phase::loading && placeholder_) || (shown == Phase::failed && errorWidget_)) {
        return;
    }
    painter.fillRect(rect(), QColor::fromRgba(kGrey200));
    if (shown == Phase::failed) {
        // At most 24 wide, less in a small widget: 16 by 40 gives an icon of 16.
        const qreal side = std::min<qreal>(24, std::min(width(), height()));
        QRectF icon(0, 0, side, side);
        icon.moveCenter(QRectF(rect()).center());
        CommonSvg::paint(painter, icon, QStringLiteral("assets/svgs/broken_image_icon.svg"),
                         QColor(0xFF9E9E9E));
    }
}
