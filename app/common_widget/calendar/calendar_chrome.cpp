/*
 * Splits a cached pixmap into a left end, a right end and a middle of identical columns, then
 * draws the middle's opaque rows as fills. Finding the split means reading the pixels back, so it
 * is kept for later draws under the pixmap's cache key, which changes when the pixmap's content
 * does. Where the painter or pixmap breaks the conditions for equal pixels, or the middle is too
 * narrow, the whole pixmap is drawn instead.
 */
#include "common_widget/calendar/calendar_chrome.h"

#include "common_widget/kept_cache.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>

namespace {

// The middle columns [left, right) of a chrome, all alike, as runs of rows: an opaque colour
// to fill, or (colour 0) rows to copy from the pixmap.
struct ChromeSlices {
    // Rows [top, bottom), counted from the top of the chrome.
    struct Run {
        int top = 0;
        int bottom = 0;
        QRgb fill = 0;
    };
    int left = 0;
    int right = 0;
    QList<Run> runs;
};

ChromeSlices sliceChrome(const QPixmap& chrome) {
    ChromeSlices slices;
    const QImage image = chrome.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    const int middle = width / 2;
    const auto sameAsMiddle = [&](int x) {
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            if (row[x] != row[middle]) {
                return false;
            }
        }
        return true;
    };
    // Grows outwards from the middle column until a column differs: a chrome 200 wide with 8 px of
    // rounded corner at each side gives left 8 and right 192.
    int left = middle;
    while (left > 0 && sameAsMiddle(left - 1)) {
        --left;
    }
    int right = middle + 1;
    while (right < width && sameAsMiddle(right)) {
        ++right;
    }
    slices.left = left;
    slices.right = right;
    for (int y = 0; y < height; ++y) {
        const QRgb pixel = reinterpret_cast<const QRgb*>(image.constScanLine(y))[middle];
        // An opaque pixel has alpha 255 and so can't be 0, which leaves 0 free as the copy mark.
        // Neighbouring translucent rows join one run even if they differ, as they are copied.
        const QRgb fill = qAlpha(pixel) == 255 ? pixel : 0;
        if (!slices.runs.isEmpty() && slices.runs.last().fill == fill) {
            slices.runs.last().bottom = y + 1;
        } else {
            slices.runs.append({y, y + 1, fill});
        }
    }
    return slices;
}

} // namespace

void drawCalendarChrome(QPainter& painter, const QPoint& topLeft, const QPixmap& chrome) {
    // Only plain drawing onto the device's pixels: anything else draws the pixmap as it is.
    const bool plain = chrome.devicePixelRatio() == 1.0 && chrome.width() >= 24 &&
                       painter.device() && painter.device()->devicePixelRatio() == 1.0 &&
                       painter.opacity() == 1.0 &&
                       painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                       painter.transform().type() <= QTransform::TxTranslate;
    if (!plain) {
        painter.drawPixmap(topLeft, chrome);
        return;
    }
    // Kept per pixmap; plain data, bounded.
    static KeptCache<qint64, ChromeSlices> known(256);
    const ChromeSlices* found = known.find(chrome.cacheKey());
    if (!found) {
        found = &known.keep(chrome.cacheKey(), sliceChrome(chrome));
    }
    const ChromeSlices& slices = *found;
    if (slices.right - slices.left < 8) {
        painter.drawPixmap(topLeft, chrome);
        return;
    }
    const int height = chrome.height();
    const int x = topLeft.x();
    const int y = topLeft.y();
    // The ends hold the columns that differ and are copied 1:1, with source and target of the same
    // size.
    painter.drawPixmap(QRect(x, y, slices.left, height), chrome, QRect(0, 0, slices.left, height));
    painter.drawPixmap(QRect(x + slices.right, y, chrome.width() - slices.right, height), chrome,
                       QRect(slices.right, 0, chrome.width() - slices.right, height));
    const int middleWidth = slices.right - slices.left;
    for (const ChromeSlices::Run& run : slices.runs) {
        const QRect target(x + slices.left, y + run.top, middleWidth, run.bottom - run.top);
        if (run.fill != 0) {
            // Opaque premultiplied pixels equal their plain values, so the run's colour needs no
            // conversion.
            painter.fillRect(target, QColor::fromRgb(run.fill));
        } else {
            painter.drawPixmap(target, chrome,
                               QRect(slices.left, run.top, middleWidth, run.bottom - run.top));
        }
    }
}
