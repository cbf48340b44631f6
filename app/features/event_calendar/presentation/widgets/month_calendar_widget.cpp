/*
 * Stacks an optional header, the weekday row and a scroll area holding the painted month, and
 * turns what the month reports into the owner's callbacks. Taps are forwarded at once, while a
 * change of the shown month is reduced to its first day and delivered through the event queue. The
 * month is sized by hand whenever the scroll area is resized or shown, because the area is told
 * not to resize its widget.
 */
#include "features/event_calendar/presentation/widgets/month_calendar_widget.h"

#include "features/event_calendar/presentation/widgets/calendar_appointment.h"
#include "features/event_calendar/presentation/widgets/calendar_controller.h"
#include "features/event_calendar/presentation/widgets/month_calendar_header.h"
#include "features/event_calendar/presentation/widgets/month_calendar_view.h"
#include "features/event_calendar/presentation/widgets/weekday_header_row.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

MonthCalendarWidget::MonthCalendarWidget(CalendarController& controller, TimeSource& time,
                                         QDate shownMonth, bool isCompact, bool showHeader,
                                         Callbacks callbacks, QWidget* parent)
    : QWidget(parent), controller_(controller), compact_(isCompact),
      callbacks_(std::move(callbacks)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (showHeader) {
        header_ = new MonthCalendarHeader(shownMonth, compact_,
                                          MonthCalendarHeader::Callbacks{callbacks_.onPrevious,
                                                                         callbacks_.onNext,
                                                                         callbacks_.onToday},
                                          this);
        column->addWidget(header_);
        column->addSpacing(12);
    }
    weekdays_ = new WeekdayHeaderRow(time, this);
    column->addWidget(weekdays_);

    body_ = new QScrollArea(this);
    body_->setFrameShape(QFrame::NoFrame);
    body_->setWidgetResizable(false);
    body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_ = new MonthCalendarView(controller_, time);
    view_->setMaxBars(compact_ ? 3 : 2);
    body_->setWidget(view_);
    body_->installEventFilter(this);
    column->addWidget(body_, 1);

    view_->setOnTap([this](QDate date, const CalendarAppointment* tapped) {
        // Copied first: the date tap may hand the grid new events.
        const std::optional<EventCalendarUiModel> model =
            tapped ? std::optional<EventCalendarUiModel>(tapped->model) : std::nullopt;
        // The date tap may also delete this widget. The guard is then null and stops the event tap
        // from reaching `callbacks_`, which would be gone.
        QPointer<MonthCalendarWidget> alive(this);
        if (callbacks_.onDateTap) {
            callbacks_.onDateTap(date);
        }
        if (alive && model && callbacks_.onEventTap) {
            callbacks_.onEventTap(*model);
        }
    });
    view_->setOnViewChanged([this](const QList<QDate>& dates) { reportVisible(dates); });
}

void MonthCalendarWidget::setEvents(const QList<EventCalendarUiModel>& events) {
    view_->setAppointments(appointmentsOf(events));
}

// Reaches only the header, and does nothing without one; the grid itself is not moved here.
void MonthCalendarWidget::setShownMonth(QDate month) {
    if (header_) {
        header_->setShownMonth(month);
    }
}

void MonthCalendarWidget::reportVisible(const QList<QDate>& dates) {
    if (dates.isEmpty()) {
        return;
    }
    // The first dates can belong to the previous month, so the middle one decides. Of 42 dates it
    // is index 21: with the 1st in the first row, that is a day from the 16th to the 22nd.
    const QDate middle = dates[dates.size() / 2];
    const QDate month(middle.year(), middle.month(), 1);
    // After the current frame: the page may rebuild this grid from the callback.
    QMetaObject::invokeMethod(
        this,
        [this, month] {
            // `this` is the context of the queued call, so Qt drops the call if the widget is
            // destroyed first.
            if (callbacks_.onVisibleMonthChanged) {
                callbacks_.onVisibleMonthChanged(month);
            }
        },
        Qt::QueuedConnection);
}

bool MonthCalendarWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == body_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        fitView();
    }
    return QWidget::eventFilter(watched, event);
}

// Takes the given height, or the minimum once that no longer fits. Compact at 600 gives a view 600
// high in full width; at 400 it is 512 high and narrower by the scroll bar, as the horizontal bar
// is off and a column under the vertical one could not be scrolled into view.
void MonthCalendarWidget::fitView() {
    const int given = body_->height();
    const int least = compact_ ? compactMinHeight : regularMinHeight;
    const bool scrolls = given < least;
    const int width =
        body_->width() - (scrolls ? body_->verticalScrollBar()->sizeHint().width() : 0);
    view_->resize(qMax(0, width), scrolls ? least : given);
}
