/*
 * Shows the day or week of a focus date and keeps its title, toggle, week strip and calendar in
 * step with the inputs it is given. setInputs is the way in: it rebuilds the child widgets when
 * the desktop or day mode changes and otherwise only refreshes them. User actions go out through
 * the callbacks in the inputs, and the panel moves to a new date when the owner answers with
 * setInputs. A date change that began in the calendar is marked by fromCalendar_, so the answer
 * does not move the calendar a second time.
 */
#include "features/event_calendar/presentation/widgets/day_week_panel.h"

#include "features/event_calendar/presentation/widgets/calendar_controller.h"
#include "features/event_calendar/presentation/widgets/calendar_date_format.h"
#include "features/event_calendar/presentation/widgets/calendar_view_toggle.h"
#include "features/event_calendar/presentation/widgets/calendar_week_strip.h"
#include "features/event_calendar/presentation/widgets/event_time_slot_view.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Every saved event carries the zone "Asia/Yangon"; the panel names its offset.
const QString kDayWeekPanelZone = QStringLiteral("GMT+6:30");

QWidget* dividerLine(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, appColors(parent).divider);
    line->setPalette(palette);
    return line;
}

} // namespace

// The controller is made before build, because the calendar built there takes a reference to it.
// It outlives each rebuilt calendar and so carries the display date from one to the next.
DayWeekPanel::DayWeekPanel(TimeSource& time, DayWeekPanelInputs inputs, QWidget* parent)
    : QWidget(parent), time_(time), inputs_(std::move(inputs)),
      controller_(std::make_unique<CalendarController>(inputs_.focusDate)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    build();
}

DayWeekPanel::~DayWeekPanel() {
    // The calendar follows the controller: it goes first.
    delete body_;
}

QDate DayWeekPanel::weekStart(QDate date) {
    // Monday is 1 … Sunday 7.
    return date.addDays(-(date.dayOfWeek() % 7));
}

QString DayWeekPanel::titleText(QDate focusDate, bool isDayView, const QString& localeName) {
    if (isDayView) {
        return CalendarDateFormat::format(focusDate, u"EEEE, MMMM d", localeName);
    }
    // The year is printed from the last day, so a week that spans New Year shows the new year.
    const QDate start = weekStart(focusDate);
    const QDate end = start.addDays(6);
    // A week across two months keeps only the first month's name.
    return CalendarDateFormat::format(start, u"MMM d", localeName) + QStringLiteral(" - ") +
           CalendarDateFormat::format(end, u"d, yyyy", localeName);
}

void DayWeekPanel::build() {
    delete body_;
    // Deleting body_ destroyed the widgets these pointers led to. refreshTexts tests them for null
    // to learn which ones the current arrangement has, so each must be cleared before the new ones
    // are made.
    calendar_ = nullptr;
    toggle_ = nullptr;
    weekStrip_ = nullptr;
    title_ = nullptr;
    caption_ = nullptr;
    builtDesktop_ = inputs_.isDesktop;
    builtDayView_ = inputs_.isDayView;

    body_ = new QWidget(this);
    auto* column = new QVBoxLayout(body_);
    // The 1 px left margin on desktop keeps the children off the border that paintEvent draws
    // there.
    column->setContentsMargins(inputs_.isDesktop ? 1 : 0, 0, 0, 0);
    column->setSpacing(0);
    const bool weekView = inputs_.isDesktop && !inputs_.isDayView;
    if (inputs_.isDesktop) {
        auto* header = new QHBoxLayout;
        header->setContentsMargins(16, 12, 16, 12);
        title_ = new QLabel(body_);
        AppFonts::apply(*title_, 16, QFont::DemiBold);
        // Ignoring the width hint lets a long title shrink instead of widening the panel or
        // pushing the toggle out.
        title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        toggle_ = new CalendarViewToggle(
            inputs_.isDayView,
            [this](bool day) {
                // The callback is looked up in inputs_ at the time of the tap, so setInputs can
                // replace it without reconnecting anything. The other handlers set in this method
                // work the same way.
                if (inputs_.onToggleView) {
                    inputs_.onToggleView(day);
                }
            },
            body_);
        header->addWidget(title_, 1);
        header->addWidget(toggle_);
        column->addLayout(header);
        column->addWidget(dividerLine(body_));
        auto* zone = new QLabel(kDayWeekPanelZone, body_);
        AppFonts::apply(*zone, 11, QFont::Normal);
        zone->setContentsMargins(8, 6, 8, 6);
        column->addWidget(zone);
    } else {
        if (!inputs_.isDayView) {
            weekStrip_ = new CalendarWeekStrip(
                inputs_.focusDate,
                [this](QDate date) {
                    if (inputs_.onDateChanged) {
                        inputs_.onDateChanged(date);
                    }
                },
                body_);
            column->addWidget(weekStrip_);
        }
        auto* sub = new QHBoxLayout;
        sub->setContentsMargins(0, 8, 12, 8);
        sub->setSpacing(0);
        auto* zone = new QLabel(kDayWeekPanelZone, body_);
        AppFonts::apply(*zone, 9, QFont::Normal);
        zone->setFixedWidth(56);
        zone->setAlignment(Qt::AlignCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        title_ = new QLabel(body_);
        AppFonts::apply(*title_, 16, QFont::Bold);
        caption_ = new QLabel(body_);
        AppFonts::apply(*caption_, 13, QFont::Normal);
        texts->addWidget(title_);
        texts->addWidget(caption_);
        sub->addWidget(zone);
        sub->addLayout(texts, 1);
        column->addLayout(sub);
    }
    TimeSlotSettings settings;
    // Seven days appear only for the desktop week. Mobile shows one day even in week mode, where
    // the strip above picks the date.
    settings.dayCount = weekView ? 7 : 1;
    settings.dayHeaderHeight = weekView ? 50 : 0;
    settings.hourHeight = 60;
    settings.rulerWidth = 60;
    settings.rulerFontSize = 12;
    calendar_ = new EventTimeSlotView(settings, *controller_, time_, body_);
    calendar_->setObjectName(QStringLiteral("dayWeekCalendar"));
    calendar_->setAppointments(appointmentsOf(inputs_.events));
    calendar_->setOnTap([this](const CalendarAppointment& tapped) {
        if (inputs_.onEventTap) {
            inputs_.onEventTap(tapped.model);
        }
    });
    calendar_->setOnViewChanged([this](const QList<QDate>& dates) { onViewChanged(dates); });
    column->addWidget(calendar_, 1);
    column_->addWidget(body_);
    // The labels were created empty, so they get their texts here, once all widgets exist.
    refreshTexts();
}

void DayWeekPanel::refreshTexts() {
    const QString localeName = CalendarDateFormat::localeNameOf(this);
    // The mobile sub-header always names the one day shown.
    const bool dayTitle = inputs_.isDayView || !inputs_.isDesktop;
    if (title_) {
        title_->setText(titleText(inputs_.focusDate, dayTitle, localeName));
    }
    if (caption_) {
        caption_->setText(inputs_.caption);
        caption_->setVisible(!inputs_.caption.isEmpty());
    }
    if (toggle_) {
        toggle_->setDayView(inputs_.isDayView);
    }
    if (weekStrip_) {
        weekStrip_->setFocusDate(inputs_.focusDate);
    }
}

void DayWeekPanel::onViewChanged(const QList<QDate>& dates) {
    // As long as the focus date is among the visible days there is nothing to report; a
    // programmatic move to that date therefore ends here.
    if (dates.isEmpty() || dates.contains(inputs_.focusDate)) {
        return;
    }
    // For a week this is index 7 / 2 = 3, the Wednesday of a week that starts on Sunday; for a
    // single day it is index 0, the day itself.
    const QDate middle = dates[dates.size() / 2];
    fromCalendar_ = true;
    // After the current frame: the page answers with a new focus date and may rebuild.
    QMetaObject::invokeMethod(
        this,
        [this, middle] {
            if (inputs_.onDateChanged) {
                inputs_.onDateChanged(middle);
            }
        },
        Qt::QueuedConnection);
}

void DayWeekPanel::setInputs(DayWeekPanelInputs inputs) {
    // The old focus date must be read before the move below overwrites it.
    const QDate previous = inputs_.focusDate;
    inputs_ = std::move(inputs);
    if (inputs_.isDesktop != builtDesktop_ || inputs_.isDayView != builtDayView_) {
        // The controller is moved first, since the calendar that build creates starts from it. The
        // flag is dropped too: the new calendar needs the date set, whoever caused the change.
        controller_->setDisplayDate(inputs_.focusDate);
        fromCalendar_ = false;
        build();
        return;
    }
    if (inputs_.focusDate != previous) {
        if (fromCalendar_) {
            // The change came from the calendar: it is there already.
            fromCalendar_ = false;
        } else {
            controller_->setDisplayDate(inputs_.focusDate);
        }
    }
    // Events and texts are refreshed even when the date is unchanged, because the events or the
    // caption may be all that differs.
    calendar_->setAppointments(appointmentsOf(inputs_.events));
    refreshTexts();
}

void DayWeekPanel::paintEvent(QPaintEvent*) {
    if (!builtDesktop_) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, 1, height()), appColors(this).subtleBorder);
}
