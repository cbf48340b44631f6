/*
 * Turns page ratios, viewport width and zoom into the sizes and offsets of a column of pages, and
 * converts between column points and places on a page. Nothing is cached: each call works the
 * geometry out again, and offsets and row lookups walk the pages from the first. For points on a
 * page, pointIn and locate undo each other.
 */
#include "features/document/presentation/widgets/pdf_page_metrics.h"

#include <algorithm>
#include <cmath>

qreal PdfPageMetrics::pageWidth() const {
    // A 600-pixel viewport gives 568 before zoom. The floor of 1 keeps narrow viewports from
    // giving a zero or negative width, which locate divides by.
    return std::max(std::min(viewportWidth - 32, maxPageWidth), qreal(1)) * zoom;
}

qreal PdfPageMetrics::pageHeight(int page) const {
    const qreal ratio = aspectRatios.at(page);
    if (!(ratio > 0) || !std::isfinite(ratio)) {
        return pageWidth();
    }
    return pageWidth() / ratio;
}

qreal PdfPageMetrics::offsetOf(int page) const {
    qreal offset = 0;
    for (int i = 0; i < page; ++i) {
        offset += pageHeight(i) + 2 * kGap;
    }
    return offset;
}

qreal PdfPageMetrics::contentWidth() const {
    return std::max(viewportWidth, pageWidth() + 32);
}

int PdfPageMetrics::rowAt(qreal y) const {
    if (aspectRatios.isEmpty()) {
        return 0;
    }
    qreal end = 0;
    // A y above the column gives page 0, one past its end the last page.
    for (int i = 0; i < count(); ++i) {
        end += pageHeight(i) + 2 * kGap;
        if (end > y) {
            return i;
        }
    }
    return count() - 1;
}

QPointF PdfPageMetrics::pointIn(int page, QPointF fractions) const {
    return {(contentWidth() - pageWidth()) / 2 + fractions.x() * pageWidth(),
            offsetOf(page) + kGap + fractions.y() * pageHeight(page)};
}

PdfPageMetrics::Located PdfPageMetrics::locate(QPointF p) const {
    const int row = rowAt(p.y());
    if (aspectRatios.isEmpty()) {
        return {0, {}};
    }
    // Points in the gaps give fractions outside 0..1.
    return {
        row,
        {(p.x() - pageLeft()) / pageWidth(), (p.y() - (offsetOf(row) + kGap)) / pageHeight(row)}};
}

QSizeF PdfPageMetrics::pageSizeOf(int page) const {
    if (page < 0 || page >= count()) {
        return {};
    }
    return {pageWidth(), pageHeight(page)};
}

QList<qreal> PdfPageMetrics::ratiosOf(const QList<QSizeF>& sizes) {
    QList<qreal> ratios;
    ratios.reserve(sizes.size());
    for (const QSizeF& size : sizes) {
        // Ratio 0 makes pageHeight fall back to a square.
        ratios.append(size.height() != 0 ? size.width() / size.height() : 0);
    }
    return ratios;
}
