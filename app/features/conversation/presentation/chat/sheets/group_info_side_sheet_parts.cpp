/*
 * Paints two small tappable widgets by hand: a pill outlined by a glowing gradient ring, and a
 * round button that can swap its icon for a spinner. The ring is stroked into an image, blurred
 * through a throwaway graphics scene, composed with the sharp stroke and kept as a pixmap, so
 * later paints with the same size and pixel ratio just draw it. Both widgets run their callback on
 * a left release inside their bounds, and the button skips it while busy.
 */
#include "features/conversation/presentation/chat/sheets/group_info_side_sheet_parts.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/member_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Logical pixels left around the pill for the glow. The blur reaches 3 * 2.5 = 7.5 and the
// stroke's outer edge lies on the pill's edge, so 8 holds it; a larger sigma needs a larger
// margin.
constexpr int kSecretRingMargin = 8;

// The gradient stadium stroke, drawn into a painter whose origin is the pill's corner.
void strokeSecretRing(QPainter& painter, const QSizeF& size) {
    // The pen is centred on this rect, so an inset of half the stroke width puts its outer edge on
    // the pill's edge. A 72 by 26 pill gives 70.8 by 24.8, with a corner radius of 12.4.
    const QRectF rect = QRectF(QPointF(0, 0), size)
                            .adjusted(SecretRingPainter::inset, SecretRingPainter::inset,
                                      -SecretRingPainter::inset, -SecretRingPainter::inset);
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    gradient.setColorAt(0, QColor::fromRgba(0xFF5246F8));
    gradient.setColorAt(0.416, QColor::fromRgba(0xFF8D80EA));
    gradient.setColorAt(1, QColor::fromRgba(0xFFA376FF));
    QPen pen(QBrush(gradient), SecretRingPainter::strokeWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal radius = rect.height() / 2;
    painter.drawRoundedRect(rect, radius, radius);
}

QImage blurredSecretRing(const QImage& sharp, qreal sigma) {
    QGraphicsScene scene;
    auto* item = new QGraphicsPixmapItem(QPixmap::fromImage(sharp));
    // setGraphicsEffect hands the effect to the item and addItem hands the item to the scene, so
    // the local scene frees both.
    auto* blur = new QGraphicsBlurEffect;
    // The effect's radius is about three standard deviations.
    blur->setBlurRadius(3 * sigma);
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    item->setGraphicsEffect(blur);
    scene.addItem(item);
    QImage out(sharp.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    // The source rect equals the image's size, so the scene maps pixel for pixel and the glow
    // stays aligned with the sharp stroke.
    scene.render(&painter, QRectF(), QRectF(QPointF(0, 0), QSizeF(sharp.size())));
    return out;
}

} // namespace

void SecretRingPainter::paint(QPainter& painter, const QSizeF& size, qreal ratio) {
    if (cached_.isNull() || cachedSize_ != size || cachedRatio_ != ratio) {
        ++renders_;
        // Rounded up so a fractional size doesn't lose its last pixel. A 72 by 26 pill at ratio
        // 1.5 gives 88 * 1.5 = 132 by 42 * 1.5 = 63.
        const QSize pixels(int(std::ceil((size.width() + 2 * kSecretRingMargin) * ratio)),
                           int(std::ceil((size.height() + 2 * kSecretRingMargin) * ratio)));
        QImage sharp(pixels, QImage::Format_ARGB32_Premultiplied);
        sharp.fill(Qt::transparent);
        {
            QPainter p(&sharp);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(ratio, ratio);
            p.translate(kSecretRingMargin, kSecretRingMargin);
            strokeSecretRing(p, size);
        }
        // The blur works in device pixels, so sigma grows with the ratio. The block above has
        // ended its painter, so sharp is ready to be read.
        QImage composed = blurredSecretRing(sharp, glowSigma * ratio);
        {
            QPainter p(&composed);
            p.drawImage(0, 0, sharp);
        }
        cached_ = QPixmap::fromImage(composed);
        cached_.setDevicePixelRatio(ratio);
        cachedSize_ = size;
        cachedRatio_ = ratio;
    }
    // Undoes the margin shift made while rendering, so the ring lands on the pill's own corner.
    painter.drawPixmap(QPointF(-kSecretRingMargin, -kSecretRingMargin), cached_);
}

SecretPill::SecretPill(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("groupSecretPill"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 12, 4);
    row->setSpacing(4);
    row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/private_chat_lock_icon.svg"), 14, 14,
                                 QColor(), this));
    label_ =
        new QLabel(AppLocalizations::orEnglish(parent).memberTexts().group_secret_pill(), this);
    applyTextStyle(label_, appTextTheme(label_).labelMedium);
    QPalette violet = label_->palette();
    violet.setColor(QPalette::WindowText, QColor::fromRgba(0xFF6D4AFF));
    label_->setPalette(violet);
    row->addWidget(label_);
}

QString SecretPill::text() const {
    return label_->text();
}

QSize SecretPill::sizeHint() const {
    return QWidget::sizeHint().expandedTo(QSize(72, 26));
}

void SecretPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ring_.paint(painter, QSizeF(size()), devicePixelRatioF());
}

void SecretPill::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        onTap_();
    }
}

CircleActionButton::CircleActionButton(const QString& icon, std::function<void()> onTap,
                                       QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    icon_ = new CommonSvg(icon, 16, 16, appColors(this).accent, this);
    icon_->setGeometry(12, 12, 16, 16);
    spinner_ = new AppLoadingIndicator(14, 2, QColor(), this);
    spinner_->setGeometry(13, 13, 14, 14);
    spinner_->hide();
}

void CircleActionButton::setBusy(bool busy) {
    if (busy == busy_) {
        return;
    }
    busy_ = busy;
    icon_->setVisible(!busy);
    spinner_->setVisible(busy);
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

void CircleActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF circle(4, 4, 32, 32);
    // Two soft drop shadows under the disc.
    painter.setBrush(QColor(0, 0, 0, 18));
    // Grown by 1.5 and moved down 2, this shadow ends at y = 36 + 2 + 1.5 = 39.5, just inside the
    // 40 high button.
    painter.drawEllipse(circle.translated(0, 2).adjusted(-1.5, -1.5, 1.5, 1.5));
    painter.setBrush(QColor(0, 0, 0, 28));
    painter.drawEllipse(circle.translated(0, 1));
    painter.setBrush(appColors(this).brandTintBg);
    painter.drawEllipse(circle);
}

void CircleActionButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!busy_ && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()) && onTap_) {
        onTap_();
    }
}
