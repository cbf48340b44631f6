#pragma once

#include "features/storage/domain/entities/storage_usage_point.h"

#include <QColor>
#include <QWidget>

// One part of the segmented bar: its share of the width (in flex units) and
// its colour; the free rest is drawn in the track colour.
struct StorageBarSegment {
    int flex = 0;
    QColor color;
    bool isFree = false;
    bool operator==(const StorageBarSegment&) const = default;
};

// The smallest flex a segment gets so it stays about 10 px wide.
int storageSegmentedBarMinFlex(double width);

// The bar's segments: the types with bytes, then the free space when there is
// any; a single track segment when no type has bytes.
QList<StorageBarSegment> storageSegmentedBarSegments(const QList<StorageTypeUsage>& items,
                                                     qint64 capacityBytes, double width,
                                                     const QColor& trackColor);

// A thin bar of bytes per file type against a capacity.
class StorageSegmentedBar : public QWidget {
    Q_OBJECT
public:
    StorageSegmentedBar(QList<StorageTypeUsage> items, qint64 capacityBytes, qreal height = 10,
                        QWidget* parent = nullptr);

    void setUsage(QList<StorageTypeUsage> items, qint64 capacityBytes);
    QList<StorageBarSegment> segments() const;
    // The painted rectangles of the segments, left to right.
    QList<QRectF> segmentRects() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<StorageTypeUsage> items_;
    qint64 capacityBytes_;
    qreal height_;
};
