/*
 * Builds a fixed-width card that handles its own hover, clicks and background. Enter and leave
 * events both go through animateShadow, which drives the blur of the single drop shadow effect. A
 * left click is sorted by position on release: over the link label it goes to launch, elsewhere to
 * the callback if one was given.
 */
#include "features/ai_api/presentation/widgets/api_provider_card.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/external_link_util.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

ApiProviderCard::ApiProviderCard(const QString& name, const QString& icon, const QString& url,
                                 std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), url_(url), onTap_(std::move(onTap)) {
    setFixedWidth(kWidth);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addWidget(new CommonSvg(icon, 60, 60), 0, Qt::AlignLeft);
    const AppThemeData& theme = ThemeController::themeOf(this);
    name_ = new QLabel(name);
    name_->setFont(AppTheme::font(theme, AppTextStyle{16, 600, 1.2}));
    column->addWidget(name_);
    link_ = new QLabel(url);
    QFont linkFont = AppTheme::font(theme, AppTextStyle{12, 400, 1.2});
    linkFont.setUnderline(true);
    link_->setFont(linkFont);
    link_->setWordWrap(true);
    QPalette palette = link_->palette();
    palette.setColor(QPalette::WindowText, QColor(0xFF9E9E9E));
    link_->setPalette(palette);
    // Clicks on the link are the card's to tell apart.
    link_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Measured from the label's own font, so it has to follow setFont; an empty address still
    // keeps one line of height.
    link_->setMinimumHeight(link_->fontMetrics().height());
    column->addWidget(link_);
    column->addStretch();

    // The resting blur of 8 set below is also the value leaveEvent returns to, so the two must
    // change together.
    shadow_ = new QGraphicsDropShadowEffect(this);
    shadow_->setOffset(0, 2);
    shadow_->setColor(QColor(0, 0, 0, 40));
    shadow_->setBlurRadius(8);
    setGraphicsEffect(shadow_);
    shadowAnimation_ = new QVariantAnimation(this);
    shadowAnimation_->setDuration(200);
    connect(shadowAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { shadow_->setBlurRadius(value.toReal()); });
}

qreal ApiProviderCard::shadowBlur() const {
    return shadow_->blurRadius();
}

// Starts from the blur shown now, so a reversal midway does not jump: leaving at 14 runs from 14
// down to 8.
void ApiProviderCard::animateShadow(qreal to) {
    shadowAnimation_->stop();
    shadowAnimation_->setStartValue(shadow_->blurRadius());
    shadowAnimation_->setEndValue(to);
    shadowAnimation_->start();
}

void ApiProviderCard::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    animateShadow(20);
    QWidget::enterEvent(event);
}

void ApiProviderCard::leaveEvent(QEvent* event) {
    hovered_ = false;
    animateShadow(8);
    QWidget::leaveEvent(event);
}

void ApiProviderCard::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the card and released outside does nothing. The label is a direct child,
    // so its geometry and the event position share the card's coordinates.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        return;
    }
    if (link_->geometry().contains(event->position().toPoint())) {
        launch();
    } else if (onTap_) {
        onTap_();
    }
}

void ApiProviderCard::launch() {
    if (url_.isEmpty()) {
        return;
    }
    QCoro::Task<bool> opening = ExternalLinkUtil::openSafe(url_);
    Q_UNUSED(opening);
}

// The shadow effect works from the painted pixels, so the rounded corners here shape the shadow
// too.
void ApiProviderCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}
