/*
 * Draws a rounded chip with an icon, elided text and an optional clear button, and turns a left
 * click into the onTap callback. The constructor takes its sizes from compact and builds the
 * children from Params; no method changes Params later, so new values need a new chip.
 */
#include "features/conversation/presentation/report/widgets/report_schedule_chip.h"

#include "common_widget/brand_accent.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

ReportScheduleChip::ReportScheduleChip(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)) {
    setObjectName(QStringLiteral("ReportScheduleChip"));
    const bool compact = params_.compact;
    const int padding = compact ? 3 : 4;
    const int gap = compact ? 6 : 8;
    const QColor accent = brandAccent(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(gap);
    const int iconSide = compact ? 15 : 20;
    icon_ = new CommonSvg(QStringLiteral("assets/svgs/calendar_date.svg"), iconSide, iconSide,
                          accent, this);
    row->addWidget(icon_);
    label_ = new ElidedLabel(params_.text, this);
    AppFonts::apply(*label_, compact ? 11 : 14, QFont::Normal);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, accent);
    label_->setPalette(palette);
    row->addWidget(label_, 1);
    // The button exists just when onClear is set, so its tap handler can call the function
    // untested. Without onClear, clearButton() stays null.
    if (params_.onClear) {
        const int side = compact ? 12 : 16;
        clear_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
        clear_->setObjectName(QStringLiteral("ReportScheduleChipClear"));
        clear_->setCircular(true);
        clear_->setBoxSize(QSizeF(side, side));
        // The icon fills two thirds of its box: 12 gives 8, 16 gives about 10.7.
        clear_->setIconSize(side * 2.0 / 3.0);
        clear_->setIconColor(accent);
        clear_->setOnTap([this] { params_.onClear(); });
        row->addWidget(clear_);
    }
    setCursor(params_.onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(params_.text);
}

QString ReportScheduleChip::text() const {
    return params_.text;
}

void ReportScheduleChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.setBrush(params_.color.value_or(theme.colorScheme.surfaceContainerHigh()));
    const qreal radius = params_.compact ? 4 : 5;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

void ReportScheduleChip::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the chip does not count, so a press can be called off by dragging away.
    // Other buttons, and a chip without onTap, go on to the base class.
    if (params_.onTap && event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        params_.onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
