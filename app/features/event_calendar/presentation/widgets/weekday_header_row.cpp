/*
 * Paints seven weekday names in equal columns from Sunday, with today's set apart by font and
 * colour. Texts and highlight are worked out from the time source on each paint, so nothing is
 * cached and a new day shows only once the row is repainted.
 */
#include "features/event_calendar/presentation/widgets/weekday_header_row.h"

#include "features/event_calendar/presentation/widgets/calendar_date_format.h"
#include "framework/async/time_source.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>

WeekdayHeaderRow::WeekdayHeaderRow(TimeSource& time, QWidget* parent)
    : QWidget(parent), time_(time) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(32);
}

QSize WeekdayHeaderRow::sizeHint() const {
    return QSize(7 * 40, 32);
}

QStringList WeekdayHeaderRow::columnTexts() const {
    const QDate today = time_.now().toLocalTime().date();
    // Qt numbers Monday 1 to Sunday 7, so the remainder is the days since Sunday: Wednesday (3)
    // goes back three days, Sunday (7) gives 0 and stays.
    const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
    const QString localeName = CalendarDateFormat::localeNameOf(this);
    QStringList texts;
    for (int day = 0; day < 7; ++day) {
        texts.append(
            CalendarDateFormat::format(sunday.addDays(day), u"EEEEE", localeName).toUpper());
    }
    return texts;
}

int WeekdayHeaderRow::highlightedColumn() const {
    return time_.now().toLocalTime().date().dayOfWeek() % 7;
}

void WeekdayHeaderRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(theme);
    const QStringList texts = columnTexts();
    const int highlighted = highlightedColumn();
    const QFont todayFont = AppTheme::font(theme, AppTextStyle{15, 700, 1.0});
    const QFont otherFont = AppTheme::font(theme, AppTextStyle{13, 500, 1.0});
    for (int column = 0; column < 7; ++column) {
        // Each width is the difference of two rounded-down edges, so the columns meet without gaps
        // and fill the row. At width 100 the edges are 0, 14, 28, 42, 57, 71, 85 and 100.
        const QRect cell(column * width() / 7, 0, (column + 1) * width() / 7 - column * width() / 7,
                         height());
        const bool isToday = column == highlighted;
        painter.setFont(isToday ? todayFont : otherFont);
        painter.setPen(isToday ? colors.accent : theme.colorScheme.onSurfaceVariant());
        painter.drawText(cell, Qt::AlignCenter, texts.value(column));
    }
}
