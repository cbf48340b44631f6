#include "shared/sidebar/navigation_item.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/navigator.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

const QColor kBrandBand = QColor::fromRgba(0xFF1D2AA6);
constexpr int kNavIconSize = 22;
constexpr int kNavLabelInset = 22;
constexpr int kNavIconGap = 14;

} // namespace

NavigationItem::NavigationItem(NavigationItemModel model, bool selected, bool showsLabel,
                               std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), selected_(selected), showsLabel_(showsLabel),
      onTap_(std::move(onTap)), highlight_(selected ? 1.0 : 0.0),
      highlightAnimation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("navItem_") + model_.id);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_Hover);
    highlightAnimation_->setDuration(kHighlightMs);
    highlightAnimation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(highlightAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) {
                highlight_ = value.toReal();
                update();
            });
    setAccessibleName(title());
}

void NavigationItem::setSelected(bool selected) {
    if (selected_ == selected) {
        return;
    }
    selected_ = selected;
    highlightAnimation_->stop();
    if (!isVisible() || !Navigator::animationsEnabled()) {
        highlight_ = selected ? 1.0 : 0.0;
        update();
        return;
    }
    highlightAnimation_->setStartValue(highlight_);
    highlightAnimation_->setEndValue(selected ? 1.0 : 0.0);
    highlightAnimation_->start();
    update();
}

void NavigationItem::setShowsLabel(bool showsLabel) {
    if (showsLabel_ != showsLabel) {
        showsLabel_ = showsLabel;
        update();
    }
}

QString NavigationItem::title() const {
    return localizedTitle(model_.tab, this);
}

QSize NavigationItem::sizeHint() const {
    return {showsLabel_ ? 200 : 70, kHeight};
}

QSize NavigationItem::minimumSizeHint() const {
    return {0, kHeight};
}

void NavigationItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);
    const QRectF area = rect();

    if (highlight_ > 0) {
        QColor band = kBrandBand;
        band.setAlphaF(0.12);
        painter.fillRect(QRectF(0, 0, area.width() * highlight_, area.height()), band);
    }
    if (selected_) {
        painter.fillRect(QRectF(0, 0, kIndicatorWidth, area.height()), kBrandBand);
    }

    const QColor iconColor = selected_ ? colors.accent : theme.colorScheme.onSurfaceVariant();
    const QString icon = selected_ ? model_.activeIcon : model_.icon;
    const qreal iconTop = (area.height() - kNavIconSize) / 2.0;
    if (!showsLabel_) {
        const QRectF iconRect((area.width() - kNavIconSize) / 2.0, iconTop, kNavIconSize,
                              kNavIconSize);
        CommonSvg::paint(painter, iconRect, icon, iconColor);
        return;
    }
    const QRectF iconRect(kNavLabelInset, iconTop, kNavIconSize, kNavIconSize);
    CommonSvg::paint(painter, iconRect, icon, iconColor);

    QFont font = this->font();
    font.setPixelSize(14);
    font.setWeight(selected_ ? QFont::DemiBold : QFont::Normal);
    painter.setFont(font);
    const QColor textColor =
        selected_ ? colors.accent
                  : (theme.isDark() ? theme.colorScheme.onSurfaceVariant() : QColor(0xFF757575));
    painter.setPen(textColor);
    const qreal textLeft = iconRect.right() + kNavIconGap;
    const QRectF textRect(textLeft, 0, std::max<qreal>(0, area.width() - textLeft - 8),
                          area.height());
    const QString text =
        QFontMetrics(font).elidedText(title(), Qt::ElideRight, int(textRect.width()));
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
}

void NavigationItem::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        // The action may rebuild the sidebar around this item.
        const std::function<void()> tap = onTap_;
        tap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void NavigationItem::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(title());
        update();
    }
    QWidget::changeEvent(event);
}
