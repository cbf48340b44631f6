/*
 * Draws a person as a round picture, or as an initial on a tinted disc for as long as there is no
 * picture. Painting drives the loading: the paint event asks RequestTicketAvatarImages for a disc,
 * which starts the fetch for an address it has not seen and returns an empty image meanwhile. When
 * the file arrives, imageReady schedules another paint, and this one decodes the file and keeps
 * the result per pixel size.
 */
#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"

#include "features/cache/presentation/providers/file_cache_providers.h"
#include "framework/state/provider_container.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/full_file_url.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The picture scaled to cover a square of `pixels` and cut to a circle.
QImage roundPicture(const QString& file, int pixels) {
    QImageReader reader(file);
    // Asking for the size first lets the reader decode straight to the size needed: a 400x200
    // picture for 80 pixels is read as 160x80. If the size is unknown, it is read in full and
    // scaled further down.
    const QSize source = reader.size();
    if (source.isValid() && source.width() > 0 && source.height() > 0) {
        reader.setScaledSize(source.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding));
    }
    const QImage decoded = reader.read();
    if (decoded.isNull()) {
        return {};
    }
    QImage disc(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the corners outside the circle are never drawn on.
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, pixels, pixels));
    painter.setClipPath(circle);
    const QImage cover =
        decoded.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Centres the overhang so that both sides are cropped equally: a 160x80 cover on 80 pixels is
    // drawn at x = -40, y = 0.
    painter.drawImage(QPointF((pixels - cover.width()) / 2.0, (pixels - cover.height()) / 2.0),
                      cover);
    return disc;
}

} // namespace

RequestTicketAvatarImages::RequestTicketAvatarImages(ProviderContainer& container, QObject* parent)
    : QObject(parent), container_(container) {
}

// An empty image is the answer for no profile, a file still on its way and a failed one alike;
// callers then fall back to the initial.
QImage RequestTicketAvatarImages::disc(const std::optional<QString>& profile, int size, qreal dpr) {
    if (!profile || profile->trimmed().isEmpty() || size <= 0) {
        return {};
    }
    const QString url = resolveFullFileUrl(profile->trimmed());
    if (url.isEmpty()) {
        return {};
    }
    auto found = entries_.find(url);
    if (found == entries_.end()) {
        // The entry must be there before fetch, because the listener may be called at once and
        // ignores addresses without an entry. The lookup is repeated afterwards since the iterator
        // from before the insertion is no use any more.
        entries_.insert(url, Entry{});
        fetch(url);
        found = entries_.find(url);
        if (found == entries_.end()) {
            return {};
        }
    }
    Entry& entry = found.value();
    if (entry.failed || entry.file.isEmpty()) {
        return {};
    }
    // Rounded up so the picture is not smaller than its place on screen: size 33 at a ratio of 1.5
    // is 49.5, which gives 50 pixels.
    const int pixels = int(std::ceil(size * dpr));
    auto decoded = entry.discs.find(pixels);
    if (decoded == entry.discs.end()) {
        QImage picture = roundPicture(entry.file, pixels);
        if (picture.isNull()) {
            // Remembered so that a file that cannot be decoded is not read again on each repaint.
            entry.failed = true;
            return {};
        }
        picture.setDevicePixelRatio(dpr);
        decoded = entry.discs.insert(pixels, picture);
    }
    return decoded.value();
}

void RequestTicketAvatarImages::fetch(const QString& url) {
    container_.listen(
        cachedFileProvider(url), this,
        [this, url](const AsyncValue<QString>& value) {
            // Looked up anew on each call instead of keeping a reference, because adding other
            // addresses can move the entries.
            auto found = entries_.find(url);
            if (found == entries_.end() || value.isLoading()) {
                return;
            }
            if (value.hasError() || !value.hasValue() || value.value().isEmpty()) {
                found->failed = true;
                return;
            }
            // The same path reported again changes nothing. A new path makes the discs decoded
            // from the old file stale, so they go before anyone is told to repaint.
            if (found->file != value.value()) {
                found->file = value.value();
                found->discs.clear();
                emit imageReady();
            }
        },
        true);
}

RequestTicketAvatar::RequestTicketAvatar(ProviderContainer& container, const QString& name,
                                         const std::optional<QString>& profile, int size,
                                         std::optional<QColor> ring, QWidget* parent)
    : QWidget(parent), images_(new RequestTicketAvatarImages(container, this)), name_(name),
      profile_(profile), size_(size), ring_(ring) {
    setFixedSize(size_, size_);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(images_, &RequestTicketAvatarImages::imageReady, this, qOverload<>(&QWidget::update));
}

void RequestTicketAvatar::setPerson(const QString& name, const std::optional<QString>& profile) {
    if (name == name_ && profile == profile_) {
        return;
    }
    name_ = name;
    profile_ = profile;
    update();
}

// Goes through the same lookup as painting, so asking can itself start the fetch or decode the
// file.
bool RequestTicketAvatar::showsPicture() const {
    return !images_->disc(profile_, size_, devicePixelRatioF()).isNull();
}

QString RequestTicketAvatar::initialOf(const QString& name) {
    const QString trimmed = name.trimmed();
    // A blank name gives no letter, and paint then leaves the tinted disc empty.
    if (trimmed.isEmpty()) {
        return {};
    }
    // A letter outside the basic plane is two code units: keep it whole.
    const int length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(length).toUpper();
}

void RequestTicketAvatar::paint(QPainter& painter, const QRectF& disc, const QString& name,
                                const QImage& picture, const std::optional<QColor>& ring,
                                const AppThemeData& theme) {
    // Saved and restored so that the caller's pen, brush, font and hints survive, which matters
    // when several avatars share one painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!picture.isNull()) {
        painter.drawImage(disc, picture);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.colors.brandTintBg);
        painter.drawEllipse(disc);
        const QString letter = initialOf(name);
        if (!letter.isEmpty()) {
            QFont font = AppTheme::font(theme, AppTextStyle{14, 600});
            // The letter scales with the disc: a height of 40 gives 16.8, rounded to 17. The lower
            // bound of 1 is there because setPixelSize does not accept zero.
            font.setPixelSize(std::max(1, int(std::lround(disc.height() * 0.42))));
            painter.setFont(font);
            painter.setPen(theme.colors.brandText);
            painter.drawText(disc, Qt::AlignCenter, letter);
        }
    }
    if (ring) {
        painter.setPen(QPen(*ring, 2));
        painter.setBrush(Qt::NoBrush);
        // The 2 wide pen is centred on its path, so an inset of 1 puts the ring's outer edge
        // exactly on the disc's edge.
        painter.drawEllipse(disc.adjusted(1, 1, -1, -1));
    }
    painter.restore();
}

void RequestTicketAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage picture = images_->disc(profile_, size_, devicePixelRatioF());
    paint(painter, QRectF(0, 0, size_, size_), name_, picture, ring_,
          ThemeController::themeOf(this));
}
