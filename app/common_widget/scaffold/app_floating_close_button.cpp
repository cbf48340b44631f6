/*
 * Shows a cross in a round ink well over a translucent disc. The well is a child widget and
 * handles the press, while this widget paints the disc beneath it. Theme and language changes come
 * back through restyle() and retranslate(), which the constructor also calls once for the first
 * look.
 */
#include "common_widget/scaffold/app_floating_close_button.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPainter>

AppFloatingCloseButton::AppFloatingCloseButton(std::function<void()> onPressed, QWidget* parent)
    : QWidget(parent) {
    auto* icon = new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), kIconSize, kIconSize);
    well_ = new CommonInkWell(icon, std::move(onPressed), this);
    well_->setPadding(QMargins(kPadding, kPadding, kPadding, kPadding));
    // 24 for the icon plus 8 on both sides makes 40, and the radius of 20 turns the square well
    // into a circle.
    constexpr int side = kIconSize + 2 * kPadding;
    well_->setGeometry(0, 0, side, side);
    well_->setBorderRadius(side / 2.0);
    well_->setCursor(Qt::PointingHandCursor);
    well_->setFocusPolicy(Qt::TabFocus);
    setFixedSize(side, side);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &AppFloatingCloseButton::restyle);
    restyle();
    retranslate();
}

QColor AppFloatingCloseButton::discColor() const {
    QColor color = ThemeController::themeOf(this).colorScheme.surface;
    color.setAlphaF(kDiscOpacity);
    return color;
}

// Needs well_ in place, and its child must remain the CommonSvg made in the constructor, as the
// cast is unchecked.
void AppFloatingCloseButton::restyle() {
    // White on dark pictures; the icon's own colours in the light theme.
    auto* icon = static_cast<CommonSvg*>(well_->child());
    icon->setColor(ThemeController::themeOf(this).isDark() ? QColor(Qt::white) : QColor());
    update();
}

void AppFloatingCloseButton::retranslate() {
    const QString close = AppLocalizations::orEnglish(this).close();
    well_->setAccessibleName(close);
    well_->setToolTip(close);
}

void AppFloatingCloseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(discColor());
    // Qt paints a parent before its children, so the disc ends up behind the cross.
    painter.drawEllipse(QRectF(rect()));
}

void AppFloatingCloseButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}
