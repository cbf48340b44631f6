/*
 * Paints three blurred circles behind a page from a cached pixmap. A repaint compares the cache
 * with the current pixel size and theme and, on a mismatch, has a new picture drawn at an eighth
 * of the size, box-blurred along rows and columns and scaled back up. The render counter is shared
 * by all instances.
 */
#include "features/deposit/presentation/offered/payment_flow_background_blobs.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int blobRenders = 0;
// The blur runs on a picture this many times smaller, then is scaled up: at sigma 80 the
// detail lost is far below what the eye sees.
constexpr int kBlobScale = 8;

// One pass of a running-sum box blur along rows (or columns), radius `r`, premultiplied ARGB.
void blobBoxPass(QImage& image, int r, bool rows) {
    const int w = image.width();
    const int h = image.height();
    const int lines = rows ? h : w;
    const int length = rows ? w : h;
    std::vector<QRgb> line(length);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i) {
            // The line is copied out first, because the results overwrite the image while later
            // pixels still need the old neighbours.
            line[i] = rows ? reinterpret_cast<const QRgb*>(image.constScanLine(l))[i]
                           : reinterpret_cast<const QRgb*>(image.constScanLine(i))[l];
        }
        int a = 0, red = 0, g = 0, b = 0;
        // Positions past an end repeat the edge pixel, so the window has the same number of
        // samples everywhere.
        const auto at = [&](int i) { return line[std::clamp(i, 0, length - 1)]; };
        for (int i = -r; i <= r; ++i) {
            const QRgb p = at(i);
            a += qAlpha(p), red += qRed(p), g += qGreen(p), b += qBlue(p);
        }
        const int n = 2 * r + 1;
        for (int i = 0; i < length; ++i) {
            // Premultiplied colour sums never exceed the alpha sum, so the rounded-down averages
            // remain valid premultiplied pixels, and transparent neighbours do not darken the
            // colour.
            const QRgb out = qRgba(red / n, g / n, b / n, a / n);
            if (rows) {
                reinterpret_cast<QRgb*>(image.scanLine(l))[i] = out;
            } else {
                reinterpret_cast<QRgb*>(image.scanLine(i))[l] = out;
            }
            // The window slides by dropping one pixel and adding one, so the cost does not grow
            // with the radius. With r = 1 and the values 0, 90, 0 the sum stays 90 and each output
            // is 30.
            const QRgb gone = at(i - r);
            const QRgb come = at(i + r + 1);
            a += qAlpha(come) - qAlpha(gone);
            red += qRed(come) - qRed(gone);
            g += qGreen(come) - qGreen(gone);
            b += qBlue(come) - qBlue(gone);
        }
    }
}

} // namespace

PaymentFlowBackgroundBlobs::PaymentFlowBackgroundBlobs(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("paymentFlowBackgroundBlobs"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int PaymentFlowBackgroundBlobs::renders() {
    return blobRenders;
}

QImage PaymentFlowBackgroundBlobs::picture(const QSize& size, bool dark) {
    ++blobRenders;
    // A side under 8 px would divide to 0 and give a null image, hence at least 1.
    const QSize small(qMax(1, size.width() / kBlobScale), qMax(1, size.height() / kBlobScale));
    QImage image(small, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the box passes write the pixels directly.
        // Scaling the painter lets the circles be placed in full-size coordinates.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(1.0 / kBlobScale, 1.0 / kBlobScale);
        painter.setPen(Qt::NoPen);
        const int alpha = dark ? 0x38 : 0x4D;
        const auto blob = [&](QRgb rgb, const QRectF& box) {
            QColor colour = QColor::fromRgb(rgb);
            colour.setAlpha(alpha);
            painter.setBrush(colour);
            painter.drawEllipse(box);
        };
        const qreal w = size.width();
        const qreal h = size.height();
        blob(0x6366F1, QRectF(-100, -120, 520, 520));
        // Hangs 140 px past the right edge and 100 px past the bottom: at 1000 x 800 it spans x
        // 680 to 1140 and y 440 to 900.
        blob(0xA855F7, QRectF(w + 140 - 460, h + 100 - 460, 460, 460));
        blob(0x38BDF8, QRectF((w - 380) / 2, 320, 380, 380));
    }
    // Three box passes stand in for the Gaussian: 3 (w² - 1) / 12 = sigma² on the small picture.
    const qreal s = sigma / kBlobScale;
    // With w = 2r + 1 the equation becomes r² + r = s². For s = 80 / 8 = 10 the root is about
    // 9.51, so the radius is 10.
    const int radius = qMax(1, int(std::lround((std::sqrt(4 * s * s + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        blobBoxPass(image, radius, true);
        blobBoxPass(image, radius, false);
    }
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void PaymentFlowBackgroundBlobs::paintEvent(QPaintEvent*) {
    const bool dark = ThemeController::themeOf(this).isDark();
    // The cache is compared in device pixels, so moving to a screen with another ratio also
    // remakes it. The circles are still laid out in logical size: 1000 x 800 at ratio 2 is drawn
    // as such, then scaled to 2000 x 1600.
    const QSize pixels = size() * devicePixelRatioF();
    if (picture_.isNull() || picture_.size() != pixels || pictureDark_ != dark) {
        picture_ = QPixmap::fromImage(picture(size(), dark).scaled(pixels));
        picture_.setDevicePixelRatio(devicePixelRatioF());
        pictureDark_ = dark;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}
