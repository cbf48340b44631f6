#include "common_widget/images/common_cached_avatar.h"

#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/images/image_decode.h"
#include "common_widget/kept_cache.h"
#include "common_widget/kept_pixels.h"
#include "framework/state/provider_container.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/full_file_url.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/layout/dimensions_extension.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QTextBoundaryFinder>

#include <cmath>

namespace {

constexpr QRgb kGrey300 = 0xFFE0E0E0;

QString avatarInitial(const QString& userName) {
    if (userName.isEmpty()) {
        return QStringLiteral("?");
    }
    // One whole character: a surrogate pair or a letter with its marks.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, userName);
    const qsizetype end = finder.toNextBoundary();
    return userName.left(end > 0 ? end : 1).toUpper();
}

// The picture cut to a disc of `side` device pixels, kept in the pixmap cache by address,
// size and contents, so every avatar of one person (and a list row refilled for someone
// seen before) decodes nothing. Null when the bytes are not a picture.
QPixmap avatarDisc(const QString& url, const QByteArray& bytes, int side, qreal ratio) {
    const QString key = QStringLiteral("cached-avatar:%1:%2:%3:%4")
                            .arg(side)
                            .arg(bytes.size())
                            .arg(qHash(bytes), 0, 16)
                            .arg(url);
    QPixmap disc;
    if (QPixmapCache::find(key, &disc)) {
        return disc;
    }
    const QImage image = decodeImageBytes(bytes, side, side);
    if (image.isNull()) {
        return {};
    }
    disc = QPixmap(side, side);
    disc.fill(Qt::transparent);
    {
        QPainter painter(&disc);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath oval;
        oval.addEllipse(QRectF(0, 0, side, side));
        painter.setClipPath(oval);
        paintImageFitted(painter, QRectF(0, 0, side, side), image, CommonSvgFit::cover);
    }
    disc.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, disc);
    return disc;
}

} // namespace

CommonCachedAvatar::CommonCachedAvatar(ProviderContainer& container, const QString& profile,
                                       qreal radius, const QString& userName, QWidget* parent)
    : QWidget(parent), container_(&container), radius_(radius) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setPicture(profile, userName);
}

CommonCachedAvatar::CommonCachedAvatar(std::shared_ptr<ImageCache> cache, const QString& profile,
                                       qreal radius, const QString& userName, QWidget* parent)
    : QWidget(parent), cache_(std::move(cache)), radius_(radius) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setPicture(profile, userName);
}

CommonCachedAvatar::~CommonCachedAvatar() = default;

std::shared_ptr<ImageCache> CommonCachedAvatar::pictureCache() {
    // Read on the first picture: an avatar without one never asks for the cache.
    if (!cache_ && container_) {
        cache_ = container_->read(imageCacheProvider);
    }
    return cache_;
}

void CommonCachedAvatar::setPicture(const QString& profile, const QString& userName) {
    const bool firstTime = initial_.isEmpty();
    if (firstTime || userName != userName_) {
        userName_ = userName;
        initial_ = avatarInitial(userName);
        nameColor_ = senderAvatarColor(userName);
        update();
    }
    if (!firstTime && profile == profile_) {
        return;
    }
    profile_ = profile;
    if (entry_) {
        disconnect(entry_.get(), nullptr, this, nullptr);
        entry_.reset();
    }
    picture_ = QPixmap();
    url_.clear();
    update();
    if (profile.isEmpty()) {
        return;
    }
    url_ = resolveFullFileUrl(profile);
    if (std::shared_ptr<ImageCache> cache = pictureCache()) {
        entry_ = cache->fetch(url_);
        connect(entry_.get(), &ImageCacheEntry::changed, this, [this] {
            decode();
            update();
            emit pictureChanged();
        });
        decode();
    }
}

void CommonCachedAvatar::decode() {
    const AsyncValue<QByteArray>& state = entry_->state();
    if (!state.hasValue()) {
        if (state.hasError()) {
            picture_ = QPixmap();
        }
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const std::optional<int> side = DimensionsExtension::decodePx(ratio, 2 * radius_);
    // An undecodable file shows the disc, like a failed download.
    picture_ = side ? avatarDisc(url_, state.value(), *side, ratio) : QPixmap();
}

void CommonCachedAvatar::setBackgroundColor(std::optional<QColor> color) {
    background_ = color;
    update();
}

void CommonCachedAvatar::setFallback(QWidget* fallback) {
    delete fallback_;
    fallback_ = fallback;
    if (fallback) {
        fallback->setParent(this);
        const QSize hint = fallback->sizeHint();
        fallback->setGeometry(QRect(QPoint((sizeHint().width() - hint.width()) / 2,
                                           (sizeHint().height() - hint.height()) / 2),
                                    hint));
    }
    update();
}

void CommonCachedAvatar::setTextColor(std::optional<QColor> color) {
    textColor_ = color;
    update();
}

QColor CommonCachedAvatar::discColor() const {
    return background_ ? *background_ : nameColor_;
}

QSize CommonCachedAvatar::sizeHint() const {
    const int side = int(std::ceil(2 * radius_));
    return {side, side};
}

void CommonCachedAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter);
}

void CommonCachedAvatar::paint(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal d = 2 * radius_;
    const QRectF disc((width() - d) / 2, (height() - d) / 2, d, d);
    const bool picture = !picture_.isNull();
    if (fallback_) {
        fallback_->setVisible(!picture);
    }
    if (!picture && !fallback_) {
        const AppThemeData& theme = ThemeController::themeOf(this);
        if (fontTheme_ != &theme) {
            fontTheme_ = &theme;
            initialFont_ = AppTheme::font(theme, AppTextStyle{14, 700, 1.0});
            initialFont_.setPixelSize(std::max(1, qRound(0.7 * radius_)));
            initialFontKey_.clear();
        }
        if (paintKeptDisc(painter, disc)) {
            return;
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(picture ? background_.value_or(QColor::fromRgba(kGrey300)) : discColor());
    painter.drawEllipse(disc);
    if (picture) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(disc, picture_, QRectF(picture_.rect()));
        return;
    }
    if (fallback_) {
        return;
    }
    painter.setFont(initialFont_);
    painter.setPen(textColor_.value_or(QColor(Qt::white)));
    painter.drawText(disc, Qt::AlignCenter, initial_);
}

bool CommonCachedAvatar::paintKeptDisc(QPainter& painter, const QRectF& disc) const {
    // Rasterizing the disc's edge and shaping the letter cost more than the rest of the paint,
    // and a window shows the same few people many times. The disc is kept drawn over nothing:
    // blending a pixel of it over the background gives what filling it there gives, so every
    // pixel is as drawn directly.
    const QColor fill = discColor();
    const std::optional<int> ratio = keptPixelRatio(painter);
    if (fill.alpha() != 255 || !ratio) {
        return false;
    }
    if (initialFontKey_.isEmpty()) {
        initialFontKey_ = initialFont_.key();
    }
    const KeptDiscKey key{initial_,
                          initialFontKey_,
                          fill.rgba(),
                          textColor_.value_or(QColor(Qt::white)).rgba(),
                          width(),
                          height(),
                          qRound(radius_ * 64),
                          *ratio};
    // Few people and sizes ever show; a bound keeps a long session's set small anyway (some
    // hundreds of discs, each costing its pixels and a little for itself).
    static KeptCache<KeptDiscKey, KeptDisc> kept(8 << 20);
    kept.useRatio(*ratio);
    const KeptDisc* found = kept.find(key);
    if (!found) {
        KeptDisc drawn = drawKeptDisc(disc, fill, *ratio);
        const qsizetype cost = qsizetype(drawn.disc.width()) * drawn.disc.height() * 4 + 256;
        found = &kept.keep(key, std::move(drawn), cost);
    }
    if (found->disc.isNull()) {
        return false;
    }
    painter.drawPixmap(found->corner, found->disc);
    return true;
}

CommonCachedAvatar::KeptDisc
CommonCachedAvatar::drawKeptDisc(const QRectF& disc, const QColor& fill, qreal ratio) const {
    // The disc's whole box of device pixels, at the disc's place inside its pixels.
    const QRect box(
        QPoint(int(std::floor(disc.left() * ratio)), int(std::floor(disc.top() * ratio))),
        QPoint(int(std::ceil(disc.right() * ratio)) - 1,
               int(std::ceil(disc.bottom() * ratio)) - 1));
    if (box.isEmpty()) {
        return {};
    }
    QImage plain(box.size(), QImage::Format_ARGB32_Premultiplied);
    plain.setDevicePixelRatio(ratio);
    plain.fill(Qt::transparent);
    {
        QPainter drawing(&plain);
        drawing.setRenderHint(QPainter::Antialiasing);
        drawing.translate(-QPointF(box.topLeft()) / ratio);
        drawing.setPen(Qt::NoPen);
        drawing.setBrush(fill);
        drawing.drawEllipse(disc);
    }
    QImage lettered = plain.copy();
    {
        QPainter text(&lettered);
        text.setRenderHint(QPainter::Antialiasing);
        text.translate(-QPointF(box.topLeft()) / ratio);
        text.setFont(initialFont_);
        text.setPen(textColor_.value_or(QColor(Qt::white)));
        text.drawText(disc, Qt::AlignCenter, initial_);
    }
    // Ink on the disc's edge or past it (a wide glyph on a small disc) would be blended with
    // the background twice over once kept: such a disc is drawn directly instead.
    for (int y = 0; y < plain.height(); ++y) {
        const auto* under = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
        const auto* over = reinterpret_cast<const QRgb*>(lettered.constScanLine(y));
        for (int x = 0; x < plain.width(); ++x) {
            if (over[x] != under[x] && qAlpha(under[x]) != 255) {
                return {};
            }
        }
    }
    KeptDisc result;
    result.disc = QPixmap::fromImage(std::move(lettered));
    result.disc.setDevicePixelRatio(ratio);
    result.corner = QPointF(box.topLeft()) / ratio;
    return result;
}
