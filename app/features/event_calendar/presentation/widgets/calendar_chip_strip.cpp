/*
 * Builds a row of chips from two parallel lists, labels and values, and hands the clicked chip's
 * value to a callback. The month and year strips only prepare those lists and leave the layout,
 * highlighting and clicks to the base class. The selected value is stored at construction and a
 * click does not change it, so showing another selection takes a new strip.
 */
#include "features/event_calendar/presentation/widgets/calendar_chip_strip.h"

#include "features/event_calendar/presentation/widgets/calendar_button.h"
#include "features/event_calendar/presentation/widgets/calendar_date_format.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr QRgb kChipSelectedFill = 0xFF1D2AA6;

QStringList monthLabels(QWidget* context) {
    const QString localeName = CalendarDateFormat::localeNameOf(context);
    QStringList labels;
    for (int month = 1; month <= 12; ++month) {
        // Only the month of this date reaches the label, because "MMM" prints neither the year nor
        // the day; 2000 and 1 merely make it a valid date.
        labels.append(CalendarDateFormat::format(QDate(2000, month, 1), u"MMM", localeName));
    }
    return labels;
}

QList<int> monthNumbers() {
    QList<int> months;
    for (int month = 1; month <= 12; ++month) {
        months.append(month);
    }
    return months;
}

QStringList yearLabels(const QList<int>& years, QWidget* context) {
    const QLocale locale = CalendarDateFormat::locale(CalendarDateFormat::localeNameOf(context));
    QStringList labels;
    for (int year : years) {
        // QLocale groups digits, so 2024 would read "2,024" in English; taking out the separator
        // leaves "2024" while keeping the locale's own digits.
        labels.append(locale.toString(year).remove(locale.groupSeparator()));
    }
    return labels;
}

} // namespace

CalendarChipStrip::CalendarChipStrip(const QStringList& labels, const QList<int>& values,
                                     int selected, std::function<void(int)> onChosen,
                                     QWidget* parent)
    : QScrollArea(parent), values_(values), selected_(selected), onChosen_(std::move(onChosen)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(48);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(content);
    // Margins of 8 and 9 around a 30-px chip use 47 of the 48 px, which keeps the chips off the
    // bottom pixel where paintEvent draws the border.
    row->setContentsMargins(12, 8, 12, 9);
    row->setSpacing(8);
    const AppThemeData& theme = ThemeController::themeOf(parent);
    for (int i = 0; i < values_.size(); ++i) {
        CalendarButton::Look look;
        look.radius = 15;
        look.fontSize = 13;
        look.fontWeight = 500;
        look.paddingX = 14;
        const bool chosen = values_[i] == selected_;
        if (chosen) {
            look.fill = QColor::fromRgba(kChipSelectedFill);
            look.textColor = QColor(Qt::white);
        } else {
            look.textColor = theme.colorScheme.onSurfaceVariant();
        }
        // The labels are matched to values by index, and value(i) gives an empty label instead of
        // failing when there are fewer labels than values.
        auto* chip = new CalendarButton(look, labels.value(i), content);
        chip->setFixedHeight(30);
        chip->setCheckable(true);
        chip->setChecked(chosen);
        // Copied so that each lambda keeps its own chip's number after the loop has moved on.
        const int value = values_[i];
        connect(chip, &QAbstractButton::clicked, this, [this, value] {
            if (onChosen_) {
                onChosen_(value);
            }
        });
        chips_.append(chip);
        row->addWidget(chip);
    }
    // The stretch takes the spare width, so a short row stays packed at the left.
    row->addStretch(1);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
}

void CalendarChipStrip::paintEvent(QPaintEvent* event) {
    QScrollArea::paintEvent(event);
    // A scroll area's paint events are for its viewport, so the painter must open on that and not
    // on the strip itself.
    QPainter painter(viewport());
    painter.fillRect(QRect(0, viewport()->height() - 1, viewport()->width(), 1),
                     appColors(this).subtleBorder);
}

// The labels are looked up through the parent because they are needed before the base class, and
// so this widget, exists. Both lists run from 1 to 12, which makes the chip at index 0 report 1.
MonthStrip::MonthStrip(int selectedMonth, std::function<void(int)> onMonthChosen, QWidget* parent)
    : CalendarChipStrip(monthLabels(parent), monthNumbers(), selectedMonth,
                        std::move(onMonthChosen), parent) {
}

YearStrip::YearStrip(const QList<int>& years, int selectedYear,
                     std::function<void(int)> onYearChosen, QWidget* parent)
    : CalendarChipStrip(yearLabels(years, parent), years, selectedYear, std::move(onYearChosen),
                        parent) {
}
