/*
 * Paints a screenshot and an SVG illustration over it, with positions in design units multiplied
 * by scale(). The layout gets a height for each width, and the paint event derives the picture,
 * the shot's box and the decode size from the current width. The decoded shot is kept between
 * paints and read again only when its target pixel width changes.
 */
#include "common_widget/admin/screenshot_preview.h"

#include "shared/assets/asset_resolver.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cmath>

ScreenshotPreview::ScreenshotPreview(QSizeF designSize, ShotRect shot, QString shotPath,
                                     QString illustrationPath, QWidget* parent)
    : QWidget(parent), designSize_(designSize), shotRect_(shot), shotPath_(std::move(shotPath)),
      illustrationPath_(std::move(illustrationPath)) {
    setMaximumWidth(int(designSize_.width()));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

std::optional<int> ScreenshotPreview::decodeWidthFor(double devicePixelRatio, double width,
                                                     double scale) {
    // Ratio 2, width 100 and scale 0.5 give 100 pixels. A product of 0.4 rounds to 0 and yields no
    // width, which decodeShot() takes as "read at full size".
    const long pixels = std::lround(devicePixelRatio * width * scale);
    if (pixels < 1) {
        return std::nullopt;
    }
    return int(pixels);
}

void ScreenshotPreview::setShotRect(ShotRect shot) {
    // No decoding here: a new width gives a new decode width at the next paint, while a move or a
    // new radius reuses the image.
    shotRect_ = shot;
    update();
}

void ScreenshotPreview::setIllustrationPath(const QString& path) {
    if (illustrationPath_ == path) {
        return;
    }
    illustrationPath_ = path;
    update();
}

double ScreenshotPreview::scale() const {
    // Capped at 1, so the picture does not grow past its design size. The design width must be
    // above zero, as it is the divisor.
    return qMin<double>(width(), designSize_.width()) / designSize_.width();
}

QRectF ScreenshotPreview::shotArea() const {
    const double s = scale();
    return {shotRect_.left * s, shotRect_.top * s, shotRect_.width * s, shotRect_.height * s};
}

int ScreenshotPreview::heightForWidth(int width) const {
    // A 400 × 300 design at width 200 gives 150; at width 500 it stays at 300.
    return int(std::lround(qMin<double>(width, designSize_.width()) * designSize_.height() /
                           designSize_.width()));
}

QSize ScreenshotPreview::sizeHint() const {
    return designSize_.toSize();
}

void ScreenshotPreview::decodeShot(std::optional<int> width) {
    // decoded_ tells "not tried yet" from "tried without a width". A failed read is remembered as
    // well, so it is not repeated on each paint at the same width.
    if (decoded_ && decodedWidth_ == width) {
        return;
    }
    decoded_ = true;
    decodedWidth_ = width;
    shot_ = QImage();
    const QString file = AssetResolver::resolve(shotPath_);
    if (file.isEmpty()) {
        return;
    }
    QImageReader reader(file);
    if (width && reader.size().isValid() && reader.size().width() > 0) {
        const QSize full = reader.size();
        // Must be set before read(). Height follows the file's aspect: 1000 × 600 at width 250
        // gives 150, and at least 1 for very flat pictures.
        reader.setScaledSize(QSize(
            *width, qMax(1, int(std::lround(double(full.height()) * *width / full.width())))));
    }
    // A picture that cannot be read leaves its place empty.
    shot_ = reader.read();
}

void ScreenshotPreview::paintEvent(QPaintEvent*) {
    const double s = scale();
    const QRectF picture(0, 0, designSize_.width() * s, designSize_.height() * s);
    const QRectF area = shotArea();
    decodeShot(decodeWidthFor(devicePixelRatioF(), shotRect_.width, s));

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!shot_.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(area, shotRect_.cornerRadius * s, shotRect_.cornerRadius * s);
        // The rounded clip is for the shot alone; restoring removes it before the illustration is
        // drawn on top.
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(area, shot_);
        painter.restore();
    }
    QSvgRenderer overlay(AssetResolver::resolve(illustrationPath_));
    if (overlay.isValid()) {
        QSizeF size = overlay.defaultSize();
        // A 100 × 100 SVG in a 400 × 300 picture becomes 300 × 300 and is centred, leaving 50 free
        // on the left and right.
        size.scale(picture.size(), Qt::KeepAspectRatio);
        const QRectF fitted(picture.center() - QPointF(size.width() / 2, size.height() / 2), size);
        overlay.render(&painter, fitted);
    }
}
