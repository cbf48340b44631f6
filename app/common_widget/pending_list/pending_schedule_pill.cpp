/*
 * Formats the scheduled time once, at construction, and shows it with an alarm icon on a tinted
 * rounded background. The label and icon sit in a content widget, which is wrapped in the tooltip,
 * which in turn fills the pill. The label may cut the text, so the full string is kept apart for
 * text() and the accessible name. The tint is chosen at each paint from the current theme.
 */
#include "common_widget/pending_list/pending_schedule_pill.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/overlays/common_tooltip.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr qreal kPillRadius = 6;
constexpr int kPillIconSize = 14;

} // namespace

PendingSchedulePill::PendingSchedulePill(const QDateTime& scheduledAt, const QString& tooltip,
                                         QWidget* parent)
    : QWidget(parent), scheduledAt_(scheduledAt),
      text_(UtilDateTimeParser::formatDateWithAmPm(scheduledAt)) {
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(4);
    label_ = new ElidedLabel({}, content);
    // The label's own tooltip is off, so it does not compete with the pill's.
    label_->setFullTextTooltip(false);
    label_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    applyTextStyle(label_, appTextTheme(label_).labelMedium);
    label_->setFullText(text_);
    layout->addWidget(label_, 1);
    const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
    layout->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/alarm_icon.svg"), kPillIconSize, kPillIconSize,
                      scheme.isDark() ? scheme.onSurface : QColor::fromRgba(kBrandColor), content));
    tooltip_ = new CommonTooltip(tooltip, content, TooltipDirection::up, this);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(tooltip_);
    // The height stays at the size hint. A holder may replace this policy, as PendingListCard
    // does.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The uncut text, so a screen reader gets the whole time even when the label is shortened.
    setAccessibleName(text_);
}

QString PendingSchedulePill::tooltip() const {
    return tooltip_->message();
}

QString PendingSchedulePill::shownText() const {
    return label_->text();
}

void PendingSchedulePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
    QColor fill;
    if (scheme.isDark()) {
        fill = scheme.onSurface;
        fill.setAlphaF(0.10);
    } else {
        fill = QColor::fromRgba(kBrandColor);
        fill.setAlphaF(0.08);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), kPillRadius, kPillRadius);
}
