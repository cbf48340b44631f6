#include "common_widget/images/common_cached_avatar.h"

#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/images/image_decode.h"
#include "framework/state/provider_container.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/full_file_url.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/layout/dimensions_extension.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <cmath>

namespace {
constexpr QRgb kGrey300 = 0xFFE0E0E0;
}

CommonCachedAvatar::CommonCachedAvatar(ProviderContainer& container, const QString& profile,
                                       qreal radius, const QString& userName, QWidget* parent)
    : QWidget(parent), radius_(radius), userName_(userName) {
    init(profile.isEmpty() ? nullptr : container.read(imageCacheProvider), profile);
}

CommonCachedAvatar::CommonCachedAvatar(std::shared_ptr<ImageCache> cache, const QString& profile,
                                       qreal radius, const QString& userName, QWidget* parent)
    : QWidget(parent), radius_(radius), userName_(userName) {
    init(std::move(cache), profile);
}

CommonCachedAvatar::~CommonCachedAvatar() = default;

void CommonCachedAvatar::init(std::shared_ptr<ImageCache> cache, const QString& profile) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (profile.isEmpty()) {
        return;
    }
    url_ = resolveFullFileUrl(profile);
    if (cache) {
        entry_ = cache->fetch(url_);
        connect(entry_.get(), &ImageCacheEntry::changed, this, [this] {
            decode();
            update();
        });
        decode();
    }
}

void CommonCachedAvatar::decode() {
    const AsyncValue<QByteArray>& state = entry_->state();
    if (!state.hasValue()) {
        if (state.hasError()) {
            image_ = QImage();
        }
        return;
    }
    const std::optional<int> side = DimensionsExtension::decodePx(this, 2 * radius_);
    // An undecodable file shows the disc, like a failed download.
    image_ = decodeImageBytes(state.value(), side, side);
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

QString CommonCachedAvatar::initial() const {
    if (userName_.isEmpty()) {
        return QStringLiteral("?");
    }
    // One whole character: a surrogate pair or a letter with its marks.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, userName_);
    const qsizetype end = finder.toNextBoundary();
    return userName_.left(end > 0 ? end : 1).toUpper();
}

QColor CommonCachedAvatar::discColor() const {
    return background_ ? *background_ : senderAvatarColor(userName_);
}

QSize CommonCachedAvatar::sizeHint() const {
    const int side = int(std::ceil(2 * radius_));
    return {side, side};
}

void CommonCachedAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal d = 2 * radius_;
    const QRectF disc((width() - d) / 2, (height() - d) / 2, d, d);
    const bool picture = !image_.isNull();
    if (fallback_) {
        fallback_->setVisible(!picture);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(picture ? background_.value_or(QColor::fromRgba(kGrey300)) : discColor());
    painter.drawEllipse(disc);
    if (picture) {
        QPainterPath oval;
        oval.addEllipse(disc);
        painter.setClipPath(oval);
        paintImageFitted(painter, disc, image_, CommonSvgFit::cover);
        return;
    }
    if (fallback_) {
        return;
    }
    QFont font = AppTheme::font(ThemeController::themeOf(this), AppTextStyle{14, 700, 1.0});
    font.setPixelSize(std::max(1, qRound(0.7 * radius_)));
    painter.setFont(font);
    painter.setPen(textColor_.value_or(QColor(Qt::white)));
    painter.drawText(disc, Qt::AlignCenter, initial());
}
