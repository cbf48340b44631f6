/*
 * Paints the strip itself and derives thumbnail positions from a single scroll offset. After
 * construction only setOffset changes that offset: it clamps the value, fetches what came into
 * view and asks for a repaint. A new current index or a show starts a timed scroll, while the
 * wheel cancels it and moves directly. A click only reports the index through the callback; the
 * ring moves when setCurrentIndex is called.
 */
#include "features/conversation/presentation/widgets/image_viewer/viewer_filmstrip.h"

#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/images/image_decode.h"
#include "features/conversation/presentation/widgets/image_viewer/gallery_pill.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_colors.h"
#include "framework/state/provider_container.h"
#include "utils/common/full_file_url.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t kFilmstripFrameMs = 16;
constexpr int kThumbCorner = 6;

// Prefers the resized image; a missing and an empty resized address both fall back to the full
// file.
QString thumbAddressOf(const Attachment& attachment) {
    const QString path = attachment.fileResizeUrl.value_or(QString()).isEmpty()
                             ? attachment.fileUrl
                             : *attachment.fileResizeUrl;
    return resolveFullFileUrl(path);
}

} // namespace

ViewerFilmstrip::ViewerFilmstrip(ProviderContainer& container, QList<Attachment> images,
                                 int currentIndex, std::function<void(int)> onSelected,
                                 QWidget* parent)
    : QWidget(parent), container_(container), time_(container.timeSource()),
      cache_(container.read(imageCacheProvider)), images_(std::move(images)),
      current_(currentIndex), onSelected_(std::move(onSelected)) {
    setObjectName(QStringLiteral("viewerFilmstrip"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFixedHeight(kThumb + 2 * kPadding);
}

ViewerFilmstrip::~ViewerFilmstrip() = default;

// The old offset is set again because fewer images shorten the scroll range. The current index
// stays as it was, and entries of images no longer listed remain in the hashes.
void ViewerFilmstrip::setImages(QList<Attachment> images) {
    images_ = std::move(images);
    updateGeometry();
    setOffset(offset_);
    fetchVisible();
    update();
}

void ViewerFilmstrip::setCurrentIndex(int index) {
    if (index == current_) {
        return;
    }
    current_ = index;
    update();
    // Does nothing while the strip is hidden; showEvent catches up later.
    revealCurrent();
}

void ViewerFilmstrip::setWidthLimit(int width) {
    widthLimit_ = std::max(0, width);
    setMaximumWidth(widthLimit_);
    updateGeometry();
}

double ViewerFilmstrip::viewportWidth() const {
    return std::max(0, width() - 2 * kPadding);
}

double ViewerFilmstrip::maxScrollExtent() const {
    const qsizetype n = images_.size();
    // Gaps lie only between thumbnails: 10 images take 560 + 72 = 632, so a viewport of 300 leaves
    // 332 to scroll. The empty case is separate, as n − 1 would give a negative gap.
    const double content = n > 0 ? double(n) * kThumb + double(n - 1) * kGap : 0.0;
    return std::max(0.0, content - viewportWidth());
}

double ViewerFilmstrip::revealOffsetFor(int index, double viewportWidth, double maxExtent) {
    // Centres the 64-wide cell of thumbnail plus gap. Index 5 in a viewport of 300 gives 320 − 150
    // + 32 = 202; index 0 gives −118, clamped to 0.
    const double wanted = index * double(kThumb + kGap) - viewportWidth / 2 + (kThumb + kGap) / 2.0;
    return std::clamp(wanted, 0.0, std::max(0.0, maxExtent));
}

QRect ViewerFilmstrip::thumbRect(int index) const {
    const double x = kPadding + index * double(kThumb + kGap) - offset_;
    return QRect(int(std::lround(x)), kPadding, kThumb, kThumb);
}

bool ViewerFilmstrip::isThumbLoaded(int index) const {
    if (index < 0 || index >= images_.size()) {
        return false;
    }
    return decoded_.contains(thumbAddressOf(images_[index]));
}

QSize ViewerFilmstrip::sizeHint() const {
    const qsizetype n = images_.size();
    const int content = n > 0 ? int(n * kThumb + (n - 1) * kGap) : 0;
    return {std::min(widthLimit_, content + 2 * kPadding), kThumb + 2 * kPadding};
}

void ViewerFilmstrip::revealCurrent() {
    if (!isVisible() || width() <= 0) {
        return;
    }
    const double target = revealOffsetFor(current_, viewportWidth(), maxScrollExtent());
    if (scrollTimer_ != 0) {
        time_.cancel(scrollTimer_);
        scrollTimer_ = 0;
    }
    // Starting from the present offset lets a change in mid-scroll carry on without a jump.
    scrollFrom_ = offset_;
    scrollTo_ = target;
    scrollStartMs_ = time_.elapsedMs();
    if (std::abs(scrollTo_ - scrollFrom_) < 0.5) {
        setOffset(scrollTo_);
        return;
    }
    scrollTimer_ = time_.singleShot(kFilmstripFrameMs, this, [this] { stepScroll(); });
}

void ViewerFilmstrip::stepScroll() {
    // This timer has fired, and 0 means none is pending, so a later wheel or reveal has nothing to
    // cancel.
    scrollTimer_ = 0;
    const std::int64_t elapsed = time_.elapsedMs() - scrollStartMs_;
    if (elapsed >= kRevealMs) {
        setOffset(scrollTo_);
        return;
    }
    static const QEasingCurve easeOut(QEasingCurve::OutCubic);
    // Progress comes from elapsed time, not from a frame count, so late frames don't lengthen the
    // scroll. From 0 to 200, halfway through the time gives 0.875, offset 175.
    const double t = easeOut.valueForProgress(double(elapsed) / double(kRevealMs));
    setOffset(scrollFrom_ + (scrollTo_ - scrollFrom_) * t);
    // The last wait is shortened to end on time: 192 ms in, it is 8 ms instead of 16.
    scrollTimer_ = time_.singleShot(std::min(kFilmstripFrameMs, kRevealMs - elapsed), this,
                                    [this] { stepScroll(); });
}

void ViewerFilmstrip::setOffset(double offset) {
    offset_ = std::clamp(offset, 0.0, maxScrollExtent());
    fetchVisible();
    update();
}

void ViewerFilmstrip::fetchVisible() {
    if (images_.isEmpty() || width() <= 0) {
        return;
    }
    const int first = std::max(0, int(std::floor(offset_ / (kThumb + kGap))));
    // Rounding up may include one thumbnail past the edge: offset 100 with a viewport of 300
    // covers indexes 1 to 7.
    const int last = std::min(int(images_.size()) - 1,
                              int(std::ceil((offset_ + viewportWidth()) / (kThumb + kGap))));
    // Decoded in device pixels to stay sharp: a ratio of 1.5 gives 84.
    const int decodeSide = int(std::ceil(kThumb * devicePixelRatioF()));
    for (int i = first; i <= last; ++i) {
        const QString address = thumbAddressOf(images_[i]);
        // Each address is fetched once, so images sharing an address share the entry and the
        // picture.
        if (address.isEmpty() || entries_.contains(address)) {
            continue;
        }
        std::shared_ptr<ImageCacheEntry> entry = cache_->fetch(address);
        entries_.insert(address, entry);
        // Captures a raw pointer because entries_ keeps the entry alive; a shared pointer held by
        // the entry's own connection would form a cycle.
        auto decode = [this, address, decodeSide, raw = entry.get()] {
            if (const QByteArray* bytes = raw->state().valueOrNull()) {
                const QImage image = decodeImageBytes(*bytes, decodeSide, decodeSide);
                if (!image.isNull()) {
                    decoded_.insert(address, image);
                    update();
                }
            }
        };
        connect(entry.get(), &ImageCacheEntry::changed, this, decode);
        // The entry may already hold its bytes, so one attempt is made without waiting for a
        // change. If there are none yet, or they don't decode, the placeholder stays.
        decode();
    }
}

int ViewerFilmstrip::indexAt(const QPoint& point) const {
    if (point.y() < kPadding || point.y() >= kPadding + kThumb || point.x() < kPadding ||
        point.x() >= width() - kPadding) {
        return -1;
    }
    const double x = point.x() - kPadding + offset_;
    const int index = int(x / (kThumb + kGap));
    // A point in the gap belongs to no thumbnail: at offset 0, point x 70 gives 62, index 0, but
    // 62 is past the 56 of its width.
    if (index < 0 || index >= images_.size() || x - index * double(kThumb + kGap) >= kThumb) {
        return -1;
    }
    return index;
}

void ViewerFilmstrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = viewerChromeTint(this);
    QColor border = tint;
    border.setAlphaF(0.12);
    painter.setPen(QPen(border, 1));
    painter.setBrush(viewerChromeFill(this));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius,
                            kCornerRadius);

    // Keeps partly scrolled thumbnails out of the side padding.
    painter.setClipRect(QRect(kPadding, 0, width() - 2 * kPadding, height()));
    for (int i = 0; i < images_.size(); ++i) {
        const QRect box = thumbRect(i);
        if (box.right() < 0) {
            continue;
        }
        // Positions grow with the index, so the remaining thumbnails are out of view too.
        if (box.left() > width()) {
            break;
        }
        QPainterPath clip;
        clip.addRoundedRect(QRectF(box), kThumbCorner, kThumbCorner);
        painter.save();
        // Intersecting keeps the panel's clip in force; replacing it would let edge thumbnails
        // paint over the padding.
        painter.setClipPath(clip, Qt::IntersectClip);
        const auto image = decoded_.constFind(thumbAddressOf(images_[i]));
        if (image != decoded_.cend()) {
            paintImageFitted(painter, QRectF(box), *image, CommonSvgFit::cover);
        } else {
            QColor placeholder = tint;
            placeholder.setAlphaF(0.08);
            painter.fillRect(box, placeholder);
        }
        painter.restore();
        if (i == current_) {
            painter.setPen(QPen(tint, kRing));
            painter.setBrush(Qt::NoBrush);
            // Inset by half the pen width, so the whole stroke falls inside the thumbnail's box.
            painter.drawRoundedRect(
                QRectF(box).adjusted(kRing / 2.0, kRing / 2.0, -kRing / 2.0, -kRing / 2.0),
                kThumbCorner, kThumbCorner);
        }
    }
}

void ViewerFilmstrip::mousePressEvent(QMouseEvent* event) {
    const int index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0 && onSelected_) {
        onSelected_(index);
        return;
    }
    QWidget::mousePressEvent(event);
}

void ViewerFilmstrip::mouseMoveEvent(QMouseEvent* event) {
    setCursor(indexAt(event->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void ViewerFilmstrip::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Horizontal movement wins over vertical. A usual notch of 120 moves the strip 60 pixels,
    // towards the start when positive.
    const int steps = delta.x() != 0 ? delta.x() : delta.y();
    if (steps == 0 || maxScrollExtent() <= 0) {
        // With nothing to scroll, the event is left for the parent.
        event->ignore();
        return;
    }
    // A running reveal would overwrite the wheel's offset on its next step.
    if (scrollTimer_ != 0) {
        time_.cancel(scrollTimer_);
        scrollTimer_ = 0;
    }
    setOffset(offset_ - steps / 2.0);
    event->accept();
}

void ViewerFilmstrip::resizeEvent(QResizeEvent*) {
    // A new width changes the scroll range and may bring more thumbnails into view, so the offset
    // is clamped again and missing ones are fetched.
    setOffset(offset_);
}

void ViewerFilmstrip::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // After the first frame: the width is known then.
    time_.singleShot(0, this, [this] { revealCurrent(); });
}
