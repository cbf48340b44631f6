#include "features/chatting_policy/presentation/widgets/policy_preview.h"

#include "shared/assets/asset_resolver.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <cmath>

PolicyPreview::PolicyPreview(bool isPrivacy, QString shotPath, QWidget* parent)
    : QWidget(parent), isPrivacy_(isPrivacy), shotPath_(std::move(shotPath)) {
    setMaximumWidth(int(kWidth));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

PolicyPreview::ShotRect PolicyPreview::shotRectFor(bool isPrivacy) {
    if (isPrivacy) {
        return {17.5, 65.5, 459.5, 297.625, 10.5};
    }
    return {14.5, 62.5, 465.5, 303.625, 13.5};
}

std::optional<int> PolicyPreview::decodeWidthFor(double devicePixelRatio, double width,
                                                 double scale) {
    const long pixels = std::lround(devicePixelRatio * width * scale);
    if (pixels < 1) {
        return std::nullopt;
    }
    return int(pixels);
}

int PolicyPreview::heightForWidth(int width) const {
    return int(std::lround(qMin<double>(width, kWidth) * kHeight / kWidth));
}

QSize PolicyPreview::sizeHint() const {
    return {int(kWidth), int(kHeight)};
}

void PolicyPreview::decodeShot(std::optional<int> width) {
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
        reader.setScaledSize(QSize(
            *width, qMax(1, int(std::lround(double(full.height()) * *width / full.width())))));
    }
    // A picture that cannot be read leaves its place empty.
    shot_ = reader.read();
}

void PolicyPreview::paintEvent(QPaintEvent*) {
    const double scale = qMin<double>(width(), kWidth) / kWidth;
    const QRectF picture(0, 0, kWidth * scale, kHeight * scale);
    const ShotRect r = shotRectFor(isPrivacy_);
    const QRectF shotArea(r.left * scale, r.top * scale, r.width * scale, r.height * scale);
    decodeShot(decodeWidthFor(devicePixelRatioF(), r.width, scale));

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!shot_.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(shotArea, r.cornerRadius * scale, r.cornerRadius * scale);
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(shotArea, shot_);
        painter.restore();
    }
    QSvgRenderer overlay(AssetResolver::resolve(
        isPrivacy_ ? QStringLiteral("assets/svgs/privacy_policy_illustration.svg")
                   : QStringLiteral("assets/svgs/transparency_policy_illustration.svg")));
    if (overlay.isValid()) {
        QSizeF size = overlay.defaultSize();
        size.scale(picture.size(), Qt::KeepAspectRatio);
        const QRectF fitted(picture.center() - QPointF(size.width() / 2, size.height() / 2), size);
        overlay.render(&painter, fitted);
    }
}
