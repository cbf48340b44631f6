/*
 * Builds the sheet for one day: a date title with a close cross above a scrolling list of event
 * rows. Taps on a row go straight to the callback handed to DayEventRows, while the cross calls
 * the stored close callback, so the sheet itself neither closes nor opens anything.
 */
#include "features/event_calendar/presentation/widgets/day_events_sheet.h"

#include "common_widget/elided_label.h"
#include "features/event_calendar/presentation/widgets/calendar_button.h"
#include "features/event_calendar/presentation/widgets/calendar_date_format.h"
#include "features/event_calendar/presentation/widgets/day_event_rows.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/event_calendar_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

DayEventsSheet::DayEventsSheet(QDate date, const QList<EventCalendarUiModel>& events,
                               std::function<void()> onClose,
                               std::function<void(const EventCalendarUiModel&)> onEventTap,
                               QWidget* parent)
    : QWidget(parent), onClose_(std::move(onClose)) {
    title_ = new ElidedLabel(CalendarDateFormat::format(date, u"d MMMM yyyy", parent), this);
    title_->setFullTextTooltip(false);
    AppFonts::apply(*title_, 20, QFont::Bold);
    QPalette palette = title_->palette();
    // The accent is looked up through the parent when there is one, and through the sheet itself
    // otherwise.
    palette.setColor(QPalette::WindowText, appColors(parent ? parent : this).accent);
    title_->setPalette(palette);

    CalendarButton::Look crossLook;
    crossLook.icon = QStringLiteral("assets/svgs/cross_icon.svg");
    crossLook.iconSize = 20;
    crossLook.paddingX = 0;
    close_ = new CalendarButton(crossLook, QString(), this);
    close_->setFixedSize(28, 28);
    close_->setAccessibleName(AppLocalizations::orEnglish(parent).eventCalendarTexts().ec_close());
    // An empty close callback is allowed; the cross then does nothing.
    connect(close_, &QAbstractButton::clicked, this, [this] {
        if (onClose_) {
            onClose_();
        }
    });

    // The rows start without a parent; setWidget below hands their ownership to the scroll area.
    rows_ = new DayEventRows(events, std::move(onEventTap));
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Resizable lets the rows follow the viewport's width. Their height is fixed by the number of
    // events, so a long day scrolls rather than being squeezed.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(rows_);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(title_, 1);
    header->addWidget(close_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addLayout(header);
    column->addWidget(scroll_, 1);
}
