/*
 * Splits a bar's width between file types and free space. A free function turns bytes into integer
 * flex values with a minimum for tiny types, and the widget scales those values to its current
 * width. Segments are recomputed on each call rather than stored, so painting follows a resize
 * without extra bookkeeping.
 */
#include "features/storage/presentation/widgets/storage_segmented_bar.h"

#include "features/storage/presentation/utils/storage_labels.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

int storageSegmentedBarMinFlex(double width) {
    if (!std::isfinite(width) || width <= 0) {
        return 1;
    }
    // Shares are counted in thousandths, so 10 px of a bar 400 px wide is 10 * 1000 / 400 = 25.
    // Rounding up keeps the share from falling short.
    return std::max(1, int(std::ceil(10000.0 / width)));
}

QList<StorageBarSegment> storageSegmentedBarSegments(const QList<StorageTypeUsage>& items,
                                                     qint64 capacityBytes, double width,
                                                     const QColor& trackColor) {
    QList<StorageTypeUsage> visible;
    qint64 used = 0;
    for (const StorageTypeUsage& item : items) {
        if (item.bytes > 0) {
            visible.append(item);
            used += item.bytes;
        }
    }
    if (visible.isEmpty()) {
        return {StorageBarSegment{1, trackColor, true}};
    }
    const qint64 free = capacityBytes - used;
    // Past the capacity the bar stands for the used bytes alone.
    const double denominator = double(std::max<qint64>(1, free > 0 ? used + free : used));
    const int minimum = storageSegmentedBarMinFlex(width);
    // With 1000 bytes in the denominator and a minimum of 25, 495 bytes give 495 while 5 bytes are
    // raised to 25. The sum can therefore exceed 1000.
    const auto flexOf = [&](qint64 bytes) {
        return std::max(minimum, int(std::llround(double(bytes) * 1000 / denominator)));
    };
    QList<StorageBarSegment> segments;
    for (const StorageTypeUsage& item : visible) {
        segments.append({flexOf(item.bytes), storageFileTypeColor(item.type), false});
    }
    if (free > 0) {
        segments.append({flexOf(free), trackColor, true});
    }
    return segments;
}

StorageSegmentedBar::StorageSegmentedBar(QList<StorageTypeUsage> items, qint64 capacityBytes,
                                         qreal height, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), capacityBytes_(capacityBytes), height_(height) {
    setObjectName(QStringLiteral("storageSegmentedBar"));
    setFixedHeight(qRound(height_));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize StorageSegmentedBar::sizeHint() const {
    return QSize(200, qRound(height_));
}

void StorageSegmentedBar::setUsage(QList<StorageTypeUsage> items, qint64 capacityBytes) {
    if (items == items_ && capacityBytes == capacityBytes_) {
        return;
    }
    items_ = std::move(items);
    capacityBytes_ = capacityBytes;
    update();
}

QList<StorageBarSegment> StorageSegmentedBar::segments() const {
    return storageSegmentedBarSegments(items_, capacityBytes_, width(), storageTrackColor(this));
}

// Divides by the real sum of the flex values, not by 1000, so raised segments shrink the others
// slightly and the row still fills the width.
QList<QRectF> StorageSegmentedBar::segmentRects() const {
    const QList<StorageBarSegment> parts = segments();
    int total = 0;
    for (const StorageBarSegment& part : parts) {
        total += part.flex;
    }
    QList<QRectF> rects;
    double x = 0;
    for (const StorageBarSegment& part : parts) {
        const double w = total > 0 ? double(part.flex) / total * width() : 0;
        rects.append(QRectF(x, 0, w, height()));
        x += w;
    }
    return rects;
}

void StorageSegmentedBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Segments are plain rectangles; this clip, with a radius of half the height, rounds the two
    // ends of the bar.
    QPainterPath clip;
    const double radius = height() / 2.0;
    clip.addRoundedRect(QRectF(rect()), radius, radius);
    painter.setClipPath(clip);
    const QList<StorageBarSegment> parts = segments();
    const QList<QRectF> rects = segmentRects();
    for (int index = 0; index < parts.size(); ++index) {
        painter.fillRect(rects.at(index), parts.at(index).color);
    }
}
