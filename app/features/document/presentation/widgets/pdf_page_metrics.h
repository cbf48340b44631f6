#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

// The page column's geometry at one zoom, in logical pixels: every page as wide as the
// viewport allows (at most maxPageWidth) times the zoom, each in a row of its height + 24.
struct PdfPageMetrics {
    // Width over height of each page; a page whose ratio is not a positive finite number
    // is square.
    QList<qreal> aspectRatios;
    qreal viewportWidth = 0;
    qreal maxPageWidth = 800;
    qreal zoom = 1;

    static constexpr qreal kGap = 12;

    int count() const { return int(aspectRatios.size()); }
    qreal pageWidth() const;
    qreal pageHeight(int page) const;
    qreal offsetOf(int page) const;
    qreal contentHeight() const { return offsetOf(count()); }
    qreal contentWidth() const;
    qreal pageLeft() const { return (contentWidth() - pageWidth()) / 2; }
    // The page whose row holds the point 12 pixels below `offset`.
    int pageAt(qreal offset) const { return rowAt(offset + kGap); }
    int rowAt(qreal y) const;
    QPointF pointIn(int page, QPointF fractions) const;
    // The page at `p` and the point's place in it as fractions of its size.
    struct Located {
        int page = 0;
        QPointF fractions;
    };
    Located locate(QPointF p) const;
    // The zero size outside 0..count − 1.
    QSizeF pageSizeOf(int page) const;

    static QList<qreal> ratiosOf(const QList<QSizeF>& sizes);
};
