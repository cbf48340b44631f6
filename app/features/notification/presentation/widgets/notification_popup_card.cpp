/*
 * Builds a notification popup from plain widgets that paint themselves: a tappable card with
 * avatar and texts, a round close button at the top right corner and a curved line joining the
 * two. The callbacks given to the card's constructor move into the ink wells of the button and the
 * body, which hold them from then on. Children are positioned by hand in resizeEvent, because the
 * button and the line lie partly outside the card's surface. Colours come from ThemeController:
 * each restyle runs once at the end of construction and again on themeChanged, while surfaces are
 * looked up at paint time.
 */
#include "features/notification/presentation/widgets/notification_popup_card.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_avatar.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Shared by the painted surface and the ink well over it, so that the tap effect follows the same
// corners as the card.
constexpr qreal kCardRadius = 10;
const QString kCrossIcon = QStringLiteral("assets/svgs/cross_icon.svg");

// A soft shadow under a rounded shape, drawn as a few widening translucent outlines.
void paintSoftShadow(QPainter& painter, const QRectF& shape, qreal radius, int spread,
                     const QColor& color) {
    // The painter keeps this setting after the return, so the surface that callers fill next has
    // no outline either.
    painter.setPen(Qt::NoPen);
    for (int step = spread; step > 0; --step) {
        QColor layer = color;
        // The layers are filled shapes lying over each other, so the shadow darkens towards the
        // shape although each layer is faint. With spread 4 and alpha 70 they get about 3.5, 7,
        // 10.5 and 14 from the widest inwards, some 35 together at the edge.
        layer.setAlphaF(color.alphaF() * (1.0 - static_cast<qreal>(step) / (spread + 1)) / spread);
        painter.setBrush(layer);
        // Shifted down by 2: a spread of 4 reaches 2 above the shape, 4 to each side and 6 below.
        // PopupCardBox sets its margins to exactly these numbers, so change them together.
        painter.drawRoundedRect(shape.adjusted(-step, -step + 2, step, step + 2), radius + step,
                                radius + step);
    }
}

} // namespace

// The well is created without a parent and gets one when the layout takes it. The icon has to be
// the well's child before restyle runs, since restyle fetches it from there to colour it.
NotificationPopupCloseButton::NotificationPopupCloseButton(std::function<void()> onTap,
                                                           bool elevated, QWidget* parent)
    : QWidget(parent), elevated_(elevated), well_(new CommonInkWell) {
    setObjectName(QStringLiteral("notificationPopupCloseButton"));
    auto* icon = new CommonSvg(kCrossIcon, 12, 12);
    icon->setObjectName(QStringLiteral("popupCloseIcon"));
    well_->setChild(icon);
    well_->setOnTap(std::move(onTap));
    well_->setCursor(Qt::PointingHandCursor);
    if (elevated_) {
        well_->setPadding(QMargins(8, 8, 8, 8));
        well_->setBorderRadius(kDisc / 2.0);
    } else {
        well_->setPadding(QMargins(4, 4, 4, 4));
        well_->setBorderRadius(4);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(well_, 0, Qt::AlignCenter);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &NotificationPopupCloseButton::restyle);
    restyle();
}

// The flat form is the 12 px icon plus 4 px of padding on both sides, 20 in all.
// NotificationPopupCard sizes the elevated form from this hint.
QSize NotificationPopupCloseButton::sizeHint() const {
    return elevated_ ? QSize(kDisc, kDisc) : QSize(20, 20);
}

void NotificationPopupCloseButton::restyle() {
    // The cast is unchecked and relies on the constructor having made a CommonSvg the well's
    // child; another kind of child would need a change here too.
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* icon = static_cast<CommonSvg*>(well_->child());
    // Red on the light theme; the dark one keeps the title colour.
    icon->setColor(theme.brightness == AppBrightness::light ? theme.colorScheme.error
                                                            : theme.colorScheme.onSurface);
    well_->setAccessibleName(AppLocalizations::orEnglish(this).close());
    update();
}

void NotificationPopupCloseButton::paintEvent(QPaintEvent*) {
    if (!elevated_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 2 leaves room at the sides for the shadow's spread of 2.
    const QRectF disc = QRectF(rect()).adjusted(2, 2, -2, -2);
    paintSoftShadow(painter, disc, disc.width() / 2, 2, QColor(0, 0, 0, 60));
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    painter.drawEllipse(disc);
}

void NotificationPopupCloseButton::changeEvent(QEvent* event) {
    // The accessible name is a translated text, so a language change needs the same refresh as a
    // theme change.
    if (event->type() == QEvent::LanguageChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

ConnectorElbow::ConnectorElbow(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSize);
    // The line is raised above the card box, so presses on it must pass through to what lies
    // below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ConnectorElbow::setColor(const QColor& color) {
    if (color_ != color) {
        color_ = color;
        update();
    }
}

void ConnectorElbow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = 1.5;
    // A pen is centred on its path, so half the stroke, 0.75, is held back to keep the full 1.5
    // inside the widget.
    const qreal right = width() - stroke / 2;
    const qreal bottom = height() - stroke / 2;
    const qreal corner = 4;
    QPainterPath path;
    // Runs down the right edge, turns through a rounded corner of 4 and goes left along the bottom
    // edge.
    path.moveTo(right, 0);
    path.lineTo(right, bottom - corner);
    path.quadTo(right, bottom, right - corner, bottom);
    path.lineTo(0, bottom);
    painter.setPen(QPen(color_, stroke, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

namespace {

// The card itself: shadow, rounded surface and the tappable body.
class PopupCardBox : public QWidget {
public:
    explicit PopupCardBox(QWidget* parent = nullptr) : QWidget(parent) {
        // Room for the shadow around the card.
        setContentsMargins(4, 2, 4, 6);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF card = contentsRect();
        paintSoftShadow(painter, card, kCardRadius, 4, QColor(0, 0, 0, 70));
        painter.setBrush(ThemeController::themeOf(this).colorScheme.surfaceContainerLow());
        painter.drawRoundedRect(card, kCardRadius, kCardRadius);
    }
};

} // namespace

// The item is read during construction: its texts go into the labels and its title also names the
// body for screen readers. restyle works on those labels and does not need the item again.
NotificationPopupCard::NotificationPopupCard(ProviderContainer& container,
                                             const NotificationItem& item,
                                             std::function<void()> onClose,
                                             std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), box_(new PopupCardBox(this)), body_(new CommonInkWell),
      close_(new NotificationPopupCloseButton(std::move(onClose), true, this)),
      elbow_(new ConnectorElbow(this)), title_(new ElidedLabel(item.title)) {
    setObjectName(QStringLiteral("notificationPopupCard"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new CommonCachedAvatar(container, item.avatarUrl.value_or(QString()),
                                          kAvatarRadius, item.title),
                   0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_->setFullTextTooltip(false);
    texts->addWidget(title_);
    // Without a subtitle no label is made, which leaves the card one line lower; restyle tests the
    // pointer for this case.
    if (!item.subtitle.isEmpty()) {
        subtitle_ = new ElidedLabel(item.subtitle);
        subtitle_->setFullTextTooltip(false);
        texts->addWidget(subtitle_);
    }
    row->addLayout(texts, 1);
    body_->setChild(content);
    body_->setBorderRadius(kCardRadius);
    body_->setCursor(Qt::PointingHandCursor);
    body_->setOnTap(std::move(onTap));
    body_->setAccessibleName(item.title);
    body_->setObjectName(QStringLiteral("notificationPopupBody"));
    auto* layout = new QVBoxLayout(box_);
    // The layout adds no margins of its own but stays inside the box's contents margins, so the
    // body covers just the painted surface and not the shadow.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);
    // The close button is raised last, so it lies on top of both the line and the box and gets the
    // presses where they overlap.
    elbow_->raise();
    close_->raise();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &NotificationPopupCard::restyle);
    restyle();
}

// The box's margins hold its shadow: its visible card starts 28 down and ends 30 in from
// the right, where the elbow meets it.
int NotificationPopupCard::heightForWidth(int) const {
    return kCardTop - box_->contentsMargins().top() + box_->sizeHint().height();
}

QSize NotificationPopupCard::sizeHint() const {
    return {420, heightForWidth(420)};
}

void NotificationPopupCard::resizeEvent(QResizeEvent*) {
    const int w = width();
    const QMargins shadow = box_->contentsMargins();
    // The shadow margins are added back so that the surface ends up at the intended edges. At a
    // width of 420 with an inset of 30 the box is 394 wide, and its right margin of 4 puts the
    // visible edge at 390. The lower bound of 0 covers widgets narrower than the inset.
    box_->setGeometry(0, kCardTop - shadow.top(), std::max(0, w - kCardRightInset + shadow.right()),
                      height() - kCardTop + shadow.top());
    const QSize disc = close_->sizeHint();
    close_->setGeometry(w - disc.width(), 0, disc.width(), disc.height());
    elbow_->move(w - kElbowFromTopRight.x() - ConnectorElbow::kSize.width(),
                 kElbowFromTopRight.y());
}

void NotificationPopupCard::restyle() {
    applyTextStyle(title_, AppTextStyle{14, 600});
    applyTextColor(title_, AppTextColorRole::onSurface);
    if (subtitle_) {
        applyTextStyle(subtitle_, AppTextStyle{13, 400});
        applyTextColor(subtitle_, AppTextColorRole::onSurfaceVariant);
    }
    // The line keeps its own colour and must be handed the new one, whereas the box looks its
    // colour up while painting and needs only the repaint below.
    elbow_->setColor(ThemeController::themeOf(this).colorScheme.outline());
    update();
}
