/*
 * Draws a member mention as a pill with an avatar and a name, either as an ordinary widget or
 * straight into a text body's painter. applyTheme runs at construction and after theme, palette or
 * font changes: it drops the cached size, recolours the avatar and places it, and the pill
 * painting relies on that placement. Inline painting first tries a picture cached across all
 * chips, keyed by whatever changes the pixels, and draws afresh when the painter's position, fill
 * or resolution rules an exact copy out.
 */
#include "common_widget/mention/mention_chip.h"
#include "common_widget/painted_text_line.h"

#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/kept_cache.h"
#include "common_widget/kept_pixels.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QHashFunctions>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <optional>

namespace {
constexpr int kMentionMarginX = 1;
constexpr int kMentionPadX = 8;
constexpr int kMentionPadY = 3;
constexpr qreal kMentionAvatarRadius = 9;
constexpr int kMentionAvatarGap = 4;
constexpr QRgb kMentionBrand = 0xFF1D2AA6;
constexpr QRgb kMentionLightFill = 0xFFD3D8FF;
constexpr QRgb kMentionLightText = 0xFF1F2937;
} // namespace

// The avatar is a child widget, so the chip deletes it. applyTheme comes last because it measures
// and positions the avatar, which must exist by then.
MentionChip::MentionChip(std::shared_ptr<ImageCache> cache, const QString& name,
                         const std::optional<QString>& profile, bool isMe, QWidget* parent)
    : QWidget(parent), name_(name), isMe_(isMe),
      avatar_(new CommonCachedAvatar(std::move(cache), profile.value_or(QString()),
                                     kMentionAvatarRadius, name, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(name);
    setToolTip(name);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &MentionChip::applyTheme);
    applyTheme();
}

// Brand blue for the user's own mention holds in both themes; the theme decides only for other
// members.
QColor MentionChip::backgroundColor() const {
    if (isMe_) {
        return QColor::fromRgba(kMentionBrand);
    }
    return ThemeController::themeOf(this).isDark() ? AppColors::mentionMeBgDark()
                                                   : QColor::fromRgba(kMentionLightFill);
}

QColor MentionChip::textColor() const {
    if (isMe_ || ThemeController::themeOf(this).isDark()) {
        return Qt::white;
    }
    return QColor::fromRgba(kMentionLightText);
}

void MentionChip::applyTheme() {
    // Must come before the sizeHint() call below, which would otherwise return the height measured
    // with the previous font.
    sizeHint_.reset();
    const bool dark = ThemeController::themeOf(this).isDark();
    avatar_->setBackgroundColor(QColor::fromRgba(dark ? 0xFF051070 : 0xFFEBEDFF));
    avatar_->setTextColor(QColor::fromRgba(dark ? 0xFFEBEDFF : kMentionBrand));
    const QSize avatarSize = avatar_->sizeHint();
    // The avatar starts 1 + 8 = 9 units from the left edge and is centred on the chip's height.
    avatar_->setGeometry(kMentionMarginX + kMentionPadX,
                         (sizeHint().height() - avatarSize.height()) / 2, avatarSize.width(),
                         avatarSize.height());
    updateGeometry();
    update();
}

QFont MentionChip::nameFont() const {
    return AppTheme::font(ThemeController::themeOf(this), AppTextStyle{13, 500, 1.0});
}

// Measures on the first call after applyTheme has cleared the cache and returns the stored size
// from then on. With a name 40.2 units wide the width is 2 * (1 + 8) + the avatar + 4 + 41.
QSize MentionChip::sizeHint() const {
    if (sizeHint_) {
        return *sizeHint_;
    }
    const QFontMetricsF metrics(nameFont());
    const QSize avatarSize = avatar_->sizeHint();
    // Rounded up, so a fractional advance never leaves the name less room than it needs.
    const int textWidth = static_cast<int>(std::ceil(metrics.horizontalAdvance(name_)));
    const int content =
        std::max(avatarSize.height(), static_cast<int>(std::ceil(metrics.height())));
    sizeHint_ = QSize(2 * (kMentionMarginX + kMentionPadX) + avatarSize.width() +
                          kMentionAvatarGap + textWidth,
                      content + 2 * kMentionPadY);
    return *sizeHint_;
}

namespace {

// One chip's look at one place within the device pixel.
struct KeptChipKey {
    // Whatever can change a pixel of the picture belongs in this key, in the comparison and in the
    // hash. A visual input left out would let one chip be shown with another's look.
    QString name;
    QFont font;
    QRgb fill;
    QRgb ink;
    bool dark;
    // -1 stands for a hidden avatar; otherwise the avatar's own picture key, so a newly arrived
    // picture leads to a new entry.
    qint64 picture;
    QSize size;
    // The offset within the device pixel in 64ths, so it can be compared as an integer: 0.25
    // becomes 16.
    int phaseX64;
    int phaseY64;
    int ratio;
    int dpiX;
    int dpiY;
    Qt::LayoutDirection direction;
    bool operator==(const KeptChipKey&) const = default;
    // Equal keys must hash alike, so only fields that the comparison also covers are mixed in.
    friend size_t qHash(const KeptChipKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.name, key.font, key.fill, key.ink, key.dark, key.picture,
                          key.size.width(), key.size.height(), key.phaseX64, key.phaseY64,
                          key.ratio, key.dpiX, key.dpiY, int(key.direction));
    }
};

} // namespace

void MentionChip::paintInline(QPainter& painter) {
    if (!paintKept(painter)) {
        paintInlineDrawn(painter);
    }
}

// Returns false before anything has reached the painter, so the caller can draw the chip afresh
// without painting it twice.
bool MentionChip::paintKept(QPainter& painter) {
    // A body paints its chips at each of its paints, and the pill's edge, the disc and the
    // name cost far more to draw than to copy. A chip sits where the text puts it, mostly
    // between device pixels: it is kept drawn at that place within the pixel, over nothing.
    // The pill is opaque and the rest lies on it, so blending the kept picture gives each
    // pixel exactly as drawing there does.
    const QPaintDevice* device = painter.device();
    const std::optional<KeptPixelPlace> place = keptPixelPlace(painter);
    if (!place || backgroundColor().alpha() != 255) {
        return false;
    }
    const int ratio = place->ratio;
    const QPointF phase = place->phase;
    KeptChipKey key{name_,
                    nameFont(),
                    backgroundColor().rgba(),
                    textColor().rgba(),
                    ThemeController::themeOf(this).isDark(),
                    avatar_->isHidden() ? -1 : avatar_->pictureKey(),
                    size(),
                    qRound(phase.x() * 64),
                    qRound(phase.y() * 64),
                    ratio,
                    device->logicalDpiX(),
                    device->logicalDpiY(),
                    painter.layoutDirection()};
    // A window shows a few people's chips; bounded all the same (a few hundred chips' pixels).
    static KeptCache<KeptChipKey, QImage> kept(6 << 20);
    kept.useRatio(ratio);
    const QImage* found = kept.find(key);
    if (!found) {
        // The extra pixel each way takes the part that the offset pushes over the edge: a chip of
        // 80 by 24 at ratio 2 needs 161 by 49.
        const QSize pixels = size() * ratio + QSize(1, 1);
        QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        picture.setDevicePixelRatio(ratio);
        // The device's resolution, so the name is shaped as it is there.
        picture.setDotsPerMeterX(qRound(device->logicalDpiX() / 0.0254));
        picture.setDotsPerMeterY(qRound(device->logicalDpiY() / 0.0254));
        // Dots per metre are whole numbers, so the resolution may not survive the round trip. 96
        // dpi does: it is stored as 3780 and reads back as 96. On a mismatch the name could be
        // shaped differently, so the picture is given up.
        if (picture.logicalDpiX() != device->logicalDpiX() ||
            picture.logicalDpiY() != device->logicalDpiY()) {
            return false;
        }
        {
            // This painter lives in its own block because it must be finished before the image is
            // changed and moved into the cache.
            QPainter drawing(&picture);
            drawing.setLayoutDirection(painter.layoutDirection());
            // The offset is in device pixels while the painter works in logical units: 0.5 at
            // ratio 2 is a shift of 0.25, which the ratio scales back to 0.5.
            drawing.setWorldTransform(
                QTransform::fromTranslate(phase.x() / ratio, phase.y() / ratio));
            // Dividing and multiplying by the ratio can round. Unless the transform is exactly the
            // wanted one, the result could differ from direct drawing, so nothing is kept.
            if (drawing.deviceTransform() != QTransform(ratio, 0, 0, ratio, phase.x(), phase.y())) {
                return false;
            }
            paintInlineDrawn(drawing);
        }
        // From here on the image counts as plain device pixels, so it is copied one to one rather
        // than scaled down by the ratio.
        picture.setDevicePixelRatio(1);
        // Read before the move below, which empties the picture.
        const qsizetype cost = picture.sizeInBytes();
        found = &kept.keep(key, std::move(picture), cost);
    }
    painter.save();
    // In device pixels, where the picture was made.
    painter.setWorldTransform(painter.deviceTransform().inverted() * painter.worldTransform());
    painter.drawImage(place->pixel, *found);
    painter.restore();
    return true;
}

// The pill goes first, since the avatar lies on top of it. Each part has its own save and restore,
// so the settings of one don't reach the other or the caller.
void MentionChip::paintInlineDrawn(QPainter& painter) {
    painter.save();
    beginAs(painter, *this);
    paintPill(painter);
    painter.restore();
    // isHidden rather than isVisible: a chip painted into text need not be on screen itself, and
    // its avatar would then count as not visible.
    if (!avatar_->isHidden()) {
        painter.save();
        painter.translate(avatar_->pos());
        beginAs(painter, *avatar_);
        avatar_->paint(painter);
        painter.restore();
    }
}

// Only the pill and the name; the avatar is a child widget and paints itself here.
void MentionChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintPill(painter);
}

// Expects the avatar to have been given its geometry, because the name starts after its width.
// With an avatar 18 units wide that is 8 + 18 + 4 = 30 units into the pill. A radius of half the
// height makes the ends full half circles.
void MentionChip::paintPill(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(kMentionMarginX, 0, -kMentionMarginX, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);

    painter.setPen(textColor());
    const QRectF text =
        pill.adjusted(kMentionPadX + avatar_->width() + kMentionAvatarGap, 0, -kMentionPadX, 0);
    // Names that don't count as a plain line take the general drawText path instead of the shared
    // shaped line.
    if (!PaintedTextLine::isPlainLine(name_)) {
        painter.setFont(nameFont());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, name_);
        return;
    }
    // Shaped once per name: a body paints its chips at every paint of the body.
    PaintedTextLine::shared(name_, nameFont(), painter.layoutDirection(), painter.device())
        .draw(painter, text);
}

// A font change alters the measured width as well as the look, so it goes through applyTheme too,
// which clears the cached size.
void MentionChip::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        applyTheme();
    }
}
