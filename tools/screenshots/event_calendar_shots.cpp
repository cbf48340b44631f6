/*
 * Paints calendar views from fixed sample data, with no page or backend behind them, and hands
 * each to the caller's save function under a name made of the view and the look. Within a look a
 * view is built on the heap, framed as a window by shotFrame, then settled, saved and destroyed by
 * saveFrame. The view-mode sheet needs a Navigator, so it is saved from one made for it. The views
 * that take a clock share one, set to 10:00 on kShotToday.
 */
#include "event_calendar_shots.h"

#include "shot_settle.h"

#include "core/session/app_keys.h"
#include "features/event_calendar/presentation/providers/calendar_view_mode_notifier.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "features/event_calendar/presentation/widgets/calendar_chip_strip.h"
#include "features/event_calendar/presentation/widgets/calendar_controller.h"
#include "features/event_calendar/presentation/widgets/choose_calendar_sheet.h"
#include "features/event_calendar/presentation/widgets/day_events_sheet.h"
#include "features/event_calendar/presentation/widgets/day_week_panel.h"
#include "features/event_calendar/presentation/widgets/event_list_widget.h"
#include "features/event_calendar/presentation/widgets/event_preview_panel.h"
#include "features/event_calendar/presentation/widgets/event_time_slot_view.h"
#include "features/event_calendar/presentation/widgets/mobile_calendar_header.h"
#include "features/event_calendar/presentation/widgets/month_calendar_widget.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace {

// The sample events, the clock and the focus dates are counted from this day, but the 18th, the
// month strip's 3 and the year strip's 2025 are written out by hand, so moving it means changing
// those too.
const QDate kShotToday(2025, 3, 12);

// Hours run from 0 to 23, as QTime(24, 0) is invalid; an event that ends at midnight is given hour
// 0 of the next day.
QDateTime shotAt(QDate day, int hour, int minute = 0) {
    return QDateTime(day, QTime(hour, minute));
}

// The colour is read as 0xAARRGGBB with its alpha kept, so a value needs the leading FF to be
// opaque.
EventCalendarUiModel shotEvent(const QString& id, const QString& title, const QDateTime& start,
                               const QDateTime& end, QRgb color, bool allDay = false) {
    EventCalendarUiModel event;
    event.id = id;
    event.title = title;
    event.start = start;
    event.end = end;
    event.color = QColor::fromRgba(color);
    event.isAllDay = allDay;
    return event;
}

// The month around today: ended and running events today, four on the 18th, a day with an
// event over midnight, an all-day event, a long title and a Myanmar one.
QList<EventCalendarUiModel> shotEvents() {
    const QDate busy(2025, 3, 18);
    // Against the 10:00 clock, event 1 ended at 9:00, event 2 is half an hour in, event 3 starts
    // on the minute and event 4 is still to come. Events 2, 3 and 4 all overlap from 10:30 to
    // 11:00.
    QList<EventCalendarUiModel> events{
        shotEvent("1", "Morning stand-up", shotAt(kShotToday, 8, 30), shotAt(kShotToday, 9),
                  0xFF2437E0),
        shotEvent("2", "Design review", shotAt(kShotToday, 9, 30), shotAt(kShotToday, 11),
                  0xFF9C27B0),
        shotEvent("3", "Budget sync", shotAt(kShotToday, 10), shotAt(kShotToday, 11, 30),
                  0xFF2E7D32),
        shotEvent("4", "Vendor call", shotAt(kShotToday, 10, 30), shotAt(kShotToday, 12),
                  0xFFEF6C00),
        shotEvent("5", "ဈေးကွက်ရှာဖွေရေး အစည်းအဝေး", shotAt(kShotToday, 14), shotAt(kShotToday, 15, 30),
                  0xFF00838F),
        shotEvent("6", "Company offsite", shotAt(kShotToday.addDays(1), 0),
                  shotAt(kShotToday.addDays(3), 0), 0xFFC62828, true),
        shotEvent("7", "Release night", shotAt(kShotToday.addDays(-1), 22), shotAt(kShotToday, 2),
                  0xFF5E35B1),
        shotEvent("8", "Quarterly planning with every regional office of the company",
                  shotAt(kShotToday.addDays(1), 13), shotAt(kShotToday.addDays(1), 15), 0xFF2437E0),
        shotEvent("9", "Sprint retrospective", shotAt(kShotToday.addDays(-5), 15),
                  shotAt(kShotToday.addDays(-5), 16), 0xFF9C27B0),
    };
    const QStringList titles{"Hiring panel", "Client onboarding", "Weekly planning", "Training"};
    for (int i = 0; i < 4; ++i) {
        // Gives ids 20 to 23, clear of the ids above, and one-hour events at 9, 11, 13 and 15.
        // Adding 0x1000 raises the green byte by 0x10 each time (37, 47, 57, 67 in hex), with no
        // carry into red.
        events.append(shotEvent(QString::number(20 + i), titles[i], shotAt(busy, 9 + 2 * i),
                                shotAt(busy, 10 + 2 * i), 0xFF2437E0 + 0x1000 * i));
    }
    return events;
}

QList<EventCalendarUiModel> todayEvents(const QList<EventCalendarUiModel>& events) {
    QList<EventCalendarUiModel> today;
    for (const EventCalendarUiModel& event : events) {
        // Only the start counts: event 7 runs until 2:00 today but began on the 11th, so it is
        // left out and events 1 to 5 remain, in list order.
        if (event.start.date() == kShotToday) {
            today.append(event);
        }
    }
    return today;
}

// A plain window in the theme's surface colour holding `content`.
std::unique_ptr<QWidget> shotFrame(QWidget* content, QSize size, int margin = 16) {
    // The layout makes the frame the parent of `content`, so the caller passes a bare new widget
    // and deleting the frame deletes it too. The surface colour is read once, here, so the look
    // has to be applied before the frame is made.
    auto frame = std::make_unique<QWidget>();
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, ThemeController::instance().theme().colorScheme.surface);
    frame->setPalette(palette);
    auto* column = new QVBoxLayout(frame.get());
    column->setContentsMargins(margin, margin, margin, margin);
    column->addWidget(content);
    frame->resize(size);
    frame->show();
    return frame;
}

// Takes the frame over and destroys it before returning, so anything the view was built on, such
// as a controller in the caller's block, only has to outlive this call.
bool saveFrame(std::unique_ptr<QWidget> frame, const QString& name,
               const std::function<bool(QWidget&, const QString&)>& save) {
    settleFor(150);
    const bool ok = save(*frame, name);
    frame.reset();
    settleFor(30);
    return ok;
}

} // namespace

bool saveEventCalendarShots(MyApp& app, const std::function<bool(QWidget&, const QString&)>& save) {
    bool ok = true;
    VirtualTimeSource time(shotAt(kShotToday, 10));
    const QList<EventCalendarUiModel> events = shotEvents();
    const QString base = QStringLiteral("event_calendar_");
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        {
            CalendarController controller(kShotToday);
            auto* grid = new MonthCalendarWidget(controller, time, kShotToday, false, true, {});
            grid->setEvents(events);
            // The save stands to the left of `&& ok`, so it runs even after an earlier failure,
            // and a single false still makes the final result false.
            ok = saveFrame(shotFrame(grid, QSize(1100, 720)), base + "month" + look.suffix(),
                           save) &&
                 ok;
        }
        {
            auto* list = new EventListWidget(kShotToday, todayEvents(events), {});
            auto* holder = new QWidget;
            auto* column = new QVBoxLayout(holder);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(list);
            column->addStretch(1);
            ok = saveFrame(shotFrame(holder, QSize(640, 420)), base + "day_list" + look.suffix(),
                           save) &&
                 ok;
        }
        {
            DayWeekPanelInputs in;
            in.focusDate = kShotToday;
            in.isDayView = true;
            in.isDesktop = true;
            in.events = events;
            auto* panel = new DayWeekPanel(time, in);
            auto frame = shotFrame(panel, QSize(560, 860), 0);
            // A scroll bar clamps its value to its current range, so this comes after shotFrame
            // has sized and shown the panel; set earlier, 420 could be cut down to a smaller
            // maximum.
            panel->calendar()->verticalScrollBar()->setValue(7 * 60);
            ok = saveFrame(std::move(frame), base + "day_panel" + look.suffix(), save) && ok;
            in.isDayView = false;
            auto* week = new DayWeekPanel(time, in);
            auto weekFrame = shotFrame(week, QSize(1280, 860), 0);
            week->calendar()->verticalScrollBar()->setValue(7 * 60);
            ok = saveFrame(std::move(weekFrame), base + "week_panel" + look.suffix(), save) && ok;
        }
        {
            EventPreviewInputs in;
            in.rangeStart = kShotToday;
            in.rangeEnd = kShotToday;
            in.events = events;
            EventCalendarUiModel draft = shotEvent("__draft__", "...", shotAt(kShotToday, 11),
                                                   shotAt(kShotToday, 12, 30), 0xFF1D2AA6);
            draft.location = QStringLiteral("Room 4");
            draft.description = QStringLiteral("Agenda shared in the chat");
            in.draftEvents = {draft};
            ok = saveFrame(shotFrame(new EventPreviewPanel(time, in), QSize(460, 700)),
                           base + "preview_day" + look.suffix(), save) &&
                 ok;
            in.rangeStart = kShotToday.addDays(-1);
            in.rangeEnd = kShotToday.addDays(2);
            draft.start = shotAt(kShotToday.addDays(-1), 4);
            draft.end = shotAt(kShotToday.addDays(2), 9);
            // The list holds a copy of the draft, so the new times reach the inputs only through
            // this second assignment. The draft now runs from the 11th at 4:00 to the 14th at
            // 9:00, touching all four days of the range.
            in.draftEvents = {draft};
            ok = saveFrame(shotFrame(new EventPreviewPanel(time, in), QSize(460, 700)),
                           base + "preview_days" + look.suffix(), save) &&
                 ok;
        }
        // Light skips when the look is Myanmar, dark when it is not. A view added below this test
        // gets two pictures; one that needs every look belongs above it.
        if (look.mode == AppThemeMode::light ? look.myanmar : !look.myanmar) {
            // The narrow shots in two looks: light English and dark Myanmar.
            continue;
        }
        {
            CalendarController controller(kShotToday);
            auto* grid = new MonthCalendarWidget(controller, time, kShotToday, true, true, {});
            grid->setEvents(events);
            ok = saveFrame(shotFrame(grid, QSize(420, 640), 8),
                           base + "month_compact" + look.suffix(), save) &&
                 ok;
        }
        {
            // Lists what starts on the 18th, which is ids 20 to 23 from shotEvents, where the same
            // date is set as `busy`. The dates here and there have to change together, or those
            // four are no longer found.
            auto* sheet = new DayEventsSheet(QDate(2025, 3, 18),
                                             [&] {
                                                 QList<EventCalendarUiModel> day;
                                                 for (const auto& event : events) {
                                                     if (event.start.date() == QDate(2025, 3, 18)) {
                                                         day.append(event);
                                                     }
                                                 }
                                                 return day;
                                             }(),
                                             {}, {});
            ok = saveFrame(shotFrame(sheet, QSize(420, 420), 0), base + "day_sheet" + look.suffix(),
                           save) &&
                 ok;
        }
        for (const bool years : {false, true}) {
            auto* holder = new QWidget;
            auto* column = new QVBoxLayout(holder);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            column->addWidget(
                new MobileCalendarHeader(kShotToday, CalendarViewMode::monthly, {}, holder));
            if (years) {
                column->addWidget(new YearStrip({2023, 2024, 2025, 2026, 2027}, 2025, {}, holder));
            } else {
                column->addWidget(new MonthStrip(3, {}, holder));
            }
            column->addStretch(1);
            ok = saveFrame(shotFrame(holder, QSize(420, 160), 0),
                           base + (years ? "mobile_years" : "mobile_months") + look.suffix(),
                           save) &&
                 ok;
        }
        {
            DayWeekPanelInputs in;
            in.focusDate = kShotToday;
            in.isDayView = false;
            in.isDesktop = false;
            in.caption = QStringLiteral("Aung Min Thu");
            in.events = events;
            auto* panel = new DayWeekPanel(time, in);
            auto frame = shotFrame(panel, QSize(420, 860), 0);
            panel->calendar()->verticalScrollBar()->setValue(7 * 60);
            ok = saveFrame(std::move(frame), base + "mobile_week" + look.suffix(), save) && ok;
        }
        {
            // Declared before the Navigator and so destroyed after it: the sheet is handed this
            // container and must not outlast it.
            ProviderContainer container(&time);
            auto keep = container.listen(calendarMobileViewModeProvider, [] {});
            container.read(calendarMobileViewModeProvider).set(CalendarViewMode::weekly);
            Navigator narrow;
            narrow.resize(420, 860);
            auto* home = new QWidget;
            home->setAutoFillBackground(true);
            narrow.setHome(home);
            narrow.show();
            // The global key points at the narrow Navigator while the sheet is up and gets its
            // former value back before `narrow` leaves scope. Other shots find their Navigator
            // through the same key and would otherwise be left with a destroyed one.
            Navigator* previous = navigatorKey.currentState();
            navigatorKey.attach(&narrow);
            // Not awaited, since the picture has to be taken while the sheet is still open; the
            // pop below closes it.
            TaskResult<void> shown(showChooseCalendarSheet(home, container));
            settleFor(200);
            ok = save(narrow, base + "mode_sheet" + look.suffix()) && ok;
            narrow.pop();
            settleFor(50);
            navigatorKey.attach(previous);
        }
    }
    kShotLooks[0].apply(app);
    return ok;
}
