/*
 * Drives the calendar widgets with synthetic clicks, drags, keys and accessibility presses, then
 * checks what they report and how they lay out. A virtual clock stands at 10:00 on a fixed
 * Wednesday and events are built in memory, so ended, running and current-hour results are
 * repeatable. Tests usually ask the fixture for a window, parent the widget to it, size it by hand
 * and show it before reading geometry. Some reports arrive only after the event loop has run, so
 * several checks sit on both sides of a processEvents call. Callbacks write into local or fixture
 * lists, whose exact contents prove both the order of calls and the absence of extra ones.
 */
#include "common_widget/elided_label.h"
#include "core/session/app_keys.h"
#include "features/event_calendar/presentation/providers/calendar_view_mode_notifier.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "features/event_calendar/presentation/widgets/calendar_button.h"
#include "features/event_calendar/presentation/widgets/calendar_chip_strip.h"
#include "features/event_calendar/presentation/widgets/calendar_controller.h"
#include "features/event_calendar/presentation/widgets/calendar_view_toggle.h"
#include "features/event_calendar/presentation/widgets/calendar_week_strip.h"
#include "features/event_calendar/presentation/widgets/choose_calendar_sheet.h"
#include "features/event_calendar/presentation/widgets/day_event_rows.h"
#include "features/event_calendar/presentation/widgets/day_events_sheet.h"
#include "features/event_calendar/presentation/widgets/day_week_panel.h"
#include "features/event_calendar/presentation/widgets/event_list_widget.h"
#include "features/event_calendar/presentation/widgets/event_preview_panel.h"
#include "features/event_calendar/presentation/widgets/event_time_slot_view.h"
#include "features/event_calendar/presentation/widgets/mobile_calendar_header.h"
#include "features/event_calendar/presentation/widgets/month_calendar_header.h"
#include "features/event_calendar/presentation/widgets/month_calendar_view.h"
#include "features/event_calendar/presentation/widgets/month_calendar_widget.h"
#include "features/event_calendar/presentation/widgets/weekday_header_row.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "pinned_local_zone.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Wednesday 12 March 2025, 10:00 in Yangon.
const QDate kToday(2025, 3, 12);

// The result is in local time, so the same call means a different instant in another zone. The
// fixture's pinned zone keeps it steady.
QDateTime on(QDate day, int hour, int minute = 0) {
    return QDateTime(day, QTime(hour, minute));
}

// The title is derived from the id, so id "5" gives "Event 5". The accessibility checks rely on
// this when they compare item names, and the pixel test relies on the fixed opaque colour.
EventCalendarUiModel event(const QString& id, const QDateTime& start, const QDateTime& end,
                           bool allDay = false) {
    EventCalendarUiModel model;
    model.id = id;
    model.title = QStringLiteral("Event ") + id;
    model.start = start;
    model.end = end;
    model.color = QColor(0xFF2437E0);
    model.isAllDay = allDay;
    return model;
}

// A horizontal drag of `dx` on `target`, as a finger or the mouse swipes.
void swipe(QWidget* target, int dx) {
    // The drag starts at the centre of the target and stays level, so a negative dx moves left,
    // which the tests expect to page forward in time.
    const QPoint from(target->width() / 2, target->height() / 2);
    const QPoint to = from + QPoint(dx, 0);
    QMouseEvent press(QEvent::MouseButtonPress, from, target->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers synchronously: the handlers have finished when swipe returns, but work
    // they queued has not run yet. Callers use that gap to check that a report is still pending.
    QCoreApplication::sendEvent(target, &press);
    // A move has no button that changed, only one held down, so NoButton comes first and
    // LeftButton second. The release below is the reverse: the left button changed and none is
    // held any more.
    QMouseEvent move(QEvent::MouseMove, to, target->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, target->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// The first painted item screen readers see on `host`, pressed.
QString pressFirstAccessibleItem(QWidget* host, QString* description = nullptr) {
    // Returns an empty string when the host has no accessible interface or no children, so a
    // caller comparing names fails on the text instead of crashing.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(host);
    if (!list || list->childCount() == 0) {
        return {};
    }
    QAccessibleInterface* item = list->child(0);
    // EXPECT is used because the fatal ASSERT macros need a function returning void.
    EXPECT_EQ(item->role(), QAccessible::Button);
    if (description) {
        *description = item->text(QAccessible::Description);
    }
    // Name and description are read before the press, since the press runs callbacks that could
    // change the item.
    const QString name = item->text(QAccessible::Name);
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return name;
}

// Holds the clock, the time zone and the one window of a test. Navigator animations and the theme
// are process-wide, so SetUp puts them in a known state whatever ran earlier.
class EventCalendarViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::setAnimationsEnabled(false);
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        // Every "ended", "today" or "current hour" check is measured from this moment: an event
        // ending at 9:00 is over, one ending at 11:00 is still running.
        time.setNow(on(kToday, 10));
    }
    void TearDown() override {
        // The window and its child widgets go first, so none of them is left to react when the
        // theme is set again.
        window.reset();
        ThemeController::instance().setThemeMode(AppThemeMode::light);
    }

    // The fixture owns the window and the returned pointer is only borrowed. A second call in the
    // same test deletes the previous window with all its children, so widget pointers from an
    // earlier loop pass must not be used afterwards.
    QWidget* host(int width, int height) {
        window = std::make_unique<QWidget>();
        window->resize(width, height);
        return window.get();
    }
    // Running the event loop once lets the pending show, layout and paint work finish, so
    // rectangles and counts are read from a settled widget.
    void show() {
        window->show();
        QApplication::processEvents();
    }

    // Members are built in this order and destroyed in reverse, so the zone is in place before the
    // clock exists and is given up after it.
    PinnedLocalZone zone{"Asia/Yangon"};
    VirtualTimeSource time;
    std::unique_ptr<QWidget> window;
};

TEST_F(EventCalendarViewsTest, TheGridShowsTwoBarsADayOrThreeCompactOfFourEvents) {
    const QDate busy(2025, 3, 18);
    QList<EventCalendarUiModel> events;
    for (int i = 0; i < 4; ++i) {
        // Four one-hour events follow each other from 9:00 to 13:00 on one day. That is more than
        // either layout has room for, so the bar count shows the limit of the layout and not the
        // number of events.
        events.append(event(QString::number(i), on(busy, 9 + i), on(busy, 10 + i)));
    }
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "regular");
        CalendarController controller(kToday);
        QWidget* parent = host(900, 800);
        // The fifth argument is true only in this test, which is also the one that reads header().
        auto* grid = new MonthCalendarWidget(controller, time, kToday, compact, true, {}, parent);
        grid->resize(parent->size());
        grid->setEvents(events);
        show();
        MonthCalendarView* view = grid->view();
        EXPECT_EQ(view->barCount(busy), compact ? 3 : 2);
        // The day after stays empty, which shows that an event is not spread past its own date.
        EXPECT_EQ(view->barCount(busy.addDays(1)), 0);
        // Each bar is as wide as its cell, in the given order.
        EXPECT_EQ(view->barRect(busy, 0).width(), view->cellRect(busy).width() - 4);
        EXPECT_EQ(view->barAppointment(busy, 1).model.id, QStringLiteral("1"));
        // Six weeks from the Sunday before the 1st, with the neighbours' days.
        EXPECT_EQ(view->visibleDates().first(), QDate(2025, 2, 23));
        // March 2025 starts on a Saturday and ends on a Monday, so it touches six Sunday-based
        // weeks: the grid runs from 23 February to 5 April, 6 * 7 = 42 days.
        EXPECT_EQ(view->visibleDates().size(), 42);
        ASSERT_TRUE(grid->header());
        EXPECT_EQ(grid->header()->titleText(), QStringLiteral("March 2025"));
    }
}

TEST_F(EventCalendarViewsTest, AnEndedEventIsAnOutlineAndARunningOneIsFilled) {
    CalendarController controller(kToday);
    QWidget* parent = host(700, 600);
    auto* grid = new MonthCalendarWidget(controller, time, kToday, false, false, {}, parent);
    grid->resize(parent->size());
    // With the clock at 10:00 the first event finished an hour ago, and the second began at 9:30
    // and has an hour left. They are the only two that day, so both fit as bars and their indexes
    // follow the start times.
    grid->setEvents({event("ended", on(kToday, 8), on(kToday, 9)),
                     event("running", on(kToday, 9, 30), on(kToday, 11))});
    show();
    MonthCalendarView* view = grid->view();
    ASSERT_EQ(view->barCount(kToday), 2);
    EXPECT_TRUE(view->isEndedBar(kToday, 0));
    EXPECT_FALSE(view->isEndedBar(kToday, 1));
    const QImage shot = view->grab().toImage();
    // The grab is measured in device pixels while barRect is in logical ones. At a ratio of 2,
    // logical x 100 is pixel 200, so each coordinate is scaled before sampling.
    const qreal dpr = shot.devicePixelRatio();
    const auto inside = [&](int bar) {
        const QRect box = view->barRect(kToday, bar);
        // Right of the title, in the middle of the bar.
        return shot.pixelColor(int((box.right() - 3) * dpr), int(box.center().y() * dpr));
    };
    const QColor surface = ThemeController::instance().theme().colorScheme.surface;
    // An ended bar shows the plain surface inside, a running one the full event colour. Sampling
    // near the right edge keeps the title's glyphs out of the result.
    EXPECT_EQ(inside(0).rgb(), surface.rgb());
    EXPECT_EQ(inside(1).rgb(), QColor(0xFF2437E0).rgb());
    // The outline is the event colour at 45 % over the surface.
    const QRect ended = view->barRect(kToday, 0);
    const QColor border = shot.pixelColor(int((ended.center().x()) * dpr), int(ended.top() * dpr));
    // Red of the event colour is 0x24 = 36, so the blend over a surface red of 255 is 255 - 219 *
    // 0.45, about 156. The tolerance of 12 absorbs rendering differences, yet still tells the
    // outline from a solid line (36) and from no line (255).
    EXPECT_NEAR(border.red(), 255 - (255 - 0x24) * 0.45, 12);
}

TEST_F(EventCalendarViewsTest, ACompactGridGivenLessThan512ScrollsInsideIt) {
    // The two heights lie on either side of the 512 minimum. At 480 the view keeps 512 and
    // overflows by 32, so there is something to scroll; at 600 it simply fills the space.
    for (const auto& [given, scrolls] : {std::pair{480, true}, std::pair{600, false}}) {
        SCOPED_TRACE(given);
        CalendarController controller(kToday);
        QWidget* parent = host(600, 100);
        auto* grid = new MonthCalendarWidget(controller, time, kToday, true, false, {}, parent);
        show();
        // The weekday row sits above the scrolling body, so its height is added to leave the body
        // exactly the given amount. The row's height is read after show(), when its layout has
        // settled.
        grid->resize(600, given + grid->weekdayRow()->height());
        QApplication::processEvents();
        ASSERT_EQ(grid->body()->height(), given);
        EXPECT_EQ(grid->view()->height(), scrolls ? 512 : given);
        EXPECT_EQ(grid->body()->verticalScrollBar()->maximum() > 0, scrolls);
    }
}

TEST_F(EventCalendarViewsTest, OnAWednesdayTheWeekdayRowStartsOnSundayAndMarksTheFourth) {
    QWidget* parent = host(420, 40);
    auto* row = new WeekdayHeaderRow(time, parent);
    show();
    EXPECT_EQ(row->columnTexts(), QStringList({"S", "M", "T", "W", "T", "F", "S"}));
    // The row is given no date, only the clock, so the marked column comes from the clock's
    // weekday: counting from Sunday as 0, Wednesday is 3.
    EXPECT_EQ(row->highlightedColumn(), 3);
}

TEST_F(EventCalendarViewsTest, TapsOnTheGridReportTheDateThenTheEvent) {
    CalendarController controller(kToday);
    QList<QString> reports;
    MonthCalendarWidget::Callbacks callbacks;
    callbacks.onDateTap = [&](QDate date) { reports.append(date.toString(Qt::ISODate)); };
    callbacks.onEventTap = [&](const EventCalendarUiModel& model) { reports.append(model.id); };
    // A default QDate is invalid, which here stands for "nothing reported yet".
    QDate visibleMonth;
    callbacks.onVisibleMonthChanged = [&](QDate month) { visibleMonth = month; };
    QWidget* parent = host(700, 600);
    auto* grid = new MonthCalendarWidget(controller, time, kToday, false, false, callbacks, parent);
    grid->resize(parent->size());
    grid->setEvents({event("5", on(kToday, 14), on(kToday, 15))});
    show();
    MonthCalendarView* view = grid->view();
    QTest::mouseClick(view, Qt::LeftButton, {}, view->barRect(kToday, 0).center());
    // A tap on a bar makes two reports, the day first and then the event. A tap beside the bars,
    // as on the 13th below, makes only the first.
    EXPECT_EQ(reports, QList<QString>({"2025-03-12", "5"}));
    reports.clear();
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(kToday.addDays(1)).center());
    EXPECT_EQ(reports, QList<QString>({"2025-03-13"}));

    // A swipe moves a month; the middle visible date's month is reported after the frame.
    swipe(view, -120);
    EXPECT_EQ(view->shownMonth(), QDate(2025, 4, 1));
    // Still invalid here, so neither the first display of the grid nor the swipe itself has
    // reported a month. The callback comes from queued work and has to wait for the event loop.
    EXPECT_FALSE(visibleMonth.isValid());
    QApplication::processEvents();
    EXPECT_EQ(visibleMonth, QDate(2025, 4, 1));

    // Through the screen reader: the bar is a button named by the title; pressing it taps.
    controller.setDisplayDate(kToday);
    reports.clear();
    QString description;
    EXPECT_EQ(pressFirstAccessibleItem(view, &description), QStringLiteral("Event 5"));
    EXPECT_TRUE(description.contains(QStringLiteral("12 Mar 2025")));
    // The accessibility press gives the same pair in the same order as the mouse click, so both
    // routes end in the same handling.
    EXPECT_EQ(reports, QList<QString>({"2025-03-12", "5"}));
}

TEST_F(EventCalendarViewsTest, EventsFarOutsideTheRangeAndEmptyOnesAreNotDrawn) {
    CalendarController controller(kToday);
    QWidget* parent = host(700, 600);
    auto* grid = new MonthCalendarWidget(controller, time, kToday, false, false, {}, parent);
    grid->resize(parent->size());
    grid->setEvents({event("far", on(QDate(2031, 1, 1), 9), on(QDate(2031, 1, 1), 10)),
                     event("long", on(kToday, 9), on(kToday.addDays(2), 0)),
                     event("title", on(kToday, 9), on(kToday, 10))});
    // The list is handed straight to the view and replaces the one from setEvents. If the two were
    // added together, the 13th would hold two "long" bars and not the one checked below.
    grid->view()->setAppointments([] {
        std::vector<CalendarAppointment> list;
        EventCalendarUiModel huge = event("huge", on(kToday, 9), on(kToday, 10));
        // The phrase is 17 code units long: 10000 / 17 + 1 = 589 copies give 10013 units, which
        // left() trims to exactly 10000.
        huge.title = QStringLiteral("ဈေးကွက်ရှာဖွေရေး ").repeated(10000 / 17 + 1).left(10000);
        list.push_back({huge.start, huge.end, huge.title, huge.color, false, huge});
        EventCalendarUiModel far =
            event("far", on(QDate(2031, 1, 1), 9), on(QDate(2031, 1, 1), 10));
        list.push_back({far.start, far.end, far.title, far.color, false, far});
        EventCalendarUiModel spanning = event("long", on(kToday, 9), on(kToday.addDays(2), 0));
        list.push_back(
            {spanning.start, spanning.end, spanning.title, spanning.color, false, spanning});
        return list;
    }());
    show();
    MonthCalendarView* view = grid->view();
    int bars = 0;
    for (const QDate& date : view->visibleDates()) {
        bars += view->barCount(date);
    }
    // The long title on the 12th, and the two days an event ending at midnight covers.
    EXPECT_EQ(bars, 3);
    EXPECT_EQ(view->barCount(kToday.addDays(1)), 1);
    EXPECT_EQ(view->barCount(kToday.addDays(2)), 0);
    // A title of ten thousand characters keeps to its bar.
    EXPECT_EQ(view->barRect(kToday, 0).height(), MonthCalendarView::barHeight);
    // The picture is discarded. The call is there to run the paint code over the very long title.
    view->grab();
}

TEST_F(EventCalendarViewsTest, TheDayListShowsCardsInTwoColumnsOrTheEmptyText) {
    QList<QString> tapped;
    QWidget* parent = host(508, 400);
    auto* list = new EventListWidget(
        kToday,
        {event("1", on(kToday, 9), on(kToday, 10, 30)), event("2", on(kToday, 13), on(kToday, 14)),
         event("3", on(kToday, 15), on(kToday, 16))},
        [&](const EventCalendarUiModel& model) { tapped.append(model.id); }, parent);
    // The height depends on how the cards wrap at this width, and no layout manages the widget, so
    // the test asks for the height and sets it.
    list->resize(508, list->heightForWidth(508));
    show();
    EXPECT_EQ(list->titleText(), QStringLiteral("12 March 2025"));
    ASSERT_EQ(list->cardCount(), 3);
    // Two columns share 508 with a gap of 8 between them: (508 - 8) / 2 = 250, and the second card
    // starts at 250 + 8 = 258.
    EXPECT_EQ(list->cardRect(0).width(), 250);
    EXPECT_EQ(list->cardRect(1).left(), 258);
    // QRect::bottom() is the last row inside the rectangle, so the first free row is one further
    // down. Adding the gap of 8 gives the top of the next card row.
    EXPECT_EQ(list->cardRect(2).top(), list->cardRect(0).bottom() + 1 + 8);
    EXPECT_EQ(list->cardTimeText(0), QStringLiteral("9:00 AM - 10:30 AM"));
    QTest::mouseClick(list, Qt::LeftButton, {}, list->cardRect(1).center());
    EXPECT_EQ(tapped, QList<QString>({"2"}));
    EXPECT_EQ(pressFirstAccessibleItem(list), QStringLiteral("Event 1"));
    EXPECT_EQ(tapped, QList<QString>({"2", "1"}));

    // The same widget takes a new day and a new list. With no events the cards disappear and the
    // placeholder text takes their place.
    list->setDay(kToday.addDays(1), {});
    EXPECT_EQ(list->cardCount(), 0);
    EXPECT_EQ(list->emptyText(), QStringLiteral("No events for this day"));
}

TEST_F(EventCalendarViewsTest, TheDaySheetListsRowsAndCloses) {
    int closed = 0;
    QList<QString> tapped;
    QWidget* parent = host(420, 300);
    QList<EventCalendarUiModel> events;
    for (int i = 0; i < 8; ++i) {
        events.append(event(QString::number(i), on(kToday, 8 + i), on(kToday, 9 + i)));
    }
    auto* sheet = new DayEventsSheet(
        kToday, events, [&] { ++closed; },
        [&](const EventCalendarUiModel& model) { tapped.append(model.id); }, parent);
    sheet->resize(parent->size());
    show();
    EXPECT_EQ(sheet->title()->fullText(), QStringLiteral("12 March 2025"));
    EXPECT_EQ(sheet->title()->palette().color(QPalette::WindowText), appColors(sheet).accent);
    DayEventRows* rows = sheet->rows();
    // Rows are spaced by a fixed pitch, so row n starts at n * (rowHeight + gap) within the rows
    // widget, whatever the scroll position.
    EXPECT_EQ(rows->rowRect(1).top(), DayEventRows::rowHeight + DayEventRows::gap);
    EXPECT_EQ(rows->rowDateText(0), QStringLiteral("12 March 2025"));
    // Eight rows are longer than the sheet: they scroll.
    EXPECT_GT(sheet->scroll()->verticalScrollBar()->maximum(), 0);
    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->rowRect(2).center());
    EXPECT_EQ(tapped, QList<QString>({"2"}));
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    // A count of one also shows that the row tap before it did not call the close callback.
    EXPECT_EQ(closed, 1);
}

TEST_F(EventCalendarViewsTest, TheStripsHighlightTheSelectedMonthAndYear) {
    QList<int> chosen;
    QWidget* parent = host(420, 200);
    auto* months = new MonthStrip(
        12, [&](int month) { chosen.append(month); }, parent);
    // 2030 is not among the offered years. That gives index -1 and leaves each chip unfilled,
    // rather than falling back to the nearest year.
    auto* years = new YearStrip(
        {2024, 2025, 2026}, 2030, [&](int year) { chosen.append(year); }, parent);
    auto* present = new YearStrip(
        {2024, 2025, 2026}, 2025, [](int) {}, parent);
    // The three strips share one window without a layout, so they are moved apart to keep from
    // covering each other.
    years->move(0, 60);
    present->move(0, 120);
    show();
    ASSERT_EQ(months->chipCount(), 12);
    EXPECT_EQ(months->chip(0)->text(), QStringLiteral("Jan"));
    // Months are numbered from 1 and chips from 0, so month 12 is chip 11.
    EXPECT_EQ(months->highlightedIndex(), 11);
    EXPECT_TRUE(months->chip(11)->look().fill.has_value());
    EXPECT_FALSE(months->chip(10)->look().fill.has_value());
    EXPECT_EQ(years->highlightedIndex(), -1);
    for (int i = 0; i < years->chipCount(); ++i) {
        EXPECT_FALSE(years->chip(i)->look().fill.has_value());
    }
    EXPECT_EQ(present->highlightedIndex(), 1);
    EXPECT_EQ(years->chip(2)->text(), QStringLiteral("2026"));
    months->chip(3)->click();
    years->chip(0)->click();
    // The callbacks pass values, not positions: chip 3 reports month 4, and chip 0 of the years
    // reports 2024.
    EXPECT_EQ(chosen, QList<int>({4, 2024}));
}

TEST_F(EventCalendarViewsTest, TheMobileHeaderShowsMonthYearAndTheModeIcon) {
    QList<QString> calls;
    MobileCalendarHeader::Callbacks callbacks;
    callbacks.onMenu = [&] { calls.append("menu"); };
    callbacks.onMonthLabel = [&] { calls.append("month"); };
    callbacks.onYearLabel = [&] { calls.append("year"); };
    callbacks.onViewMode = [&] { calls.append("mode"); };
    QWidget* parent = host(420, 60);
    auto* header = new MobileCalendarHeader(kToday, CalendarViewMode::weekly, callbacks, parent);
    header->resize(420, 50);
    show();
    EXPECT_EQ(header->monthButton()->text(), QStringLiteral("March"));
    EXPECT_EQ(header->yearButton()->text(), QStringLiteral("2025"));
    EXPECT_EQ(header->modeButton()->look().icon,
              QStringLiteral("assets/svgs/calendar_view_week.svg"));
    // Setting the mode from code changes the icon only. The list of calls at the end has a single
    // "mode" entry, from the click, so setMode does not call back.
    header->setMode(CalendarViewMode::daily);
    EXPECT_EQ(header->modeButton()->look().icon,
              QStringLiteral("assets/svgs/calendar_view_day.svg"));
    for (CalendarButton* button : {header->menuButton(), header->monthButton(),
                                   header->yearButton(), header->modeButton()}) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(calls, QList<QString>({"menu", "month", "year", "mode"}));
}

TEST_F(EventCalendarViewsTest, TheModeSheetFollowsTheModeAndATapSetsItAndCloses) {
    // Declared before the navigator and so destroyed after it, which keeps the container alive for
    // as long as a sheet on the navigator can use it.
    ProviderContainer container(&time);
    // The subscription is held for the whole test, so the provider has a listener between one
    // sheet and the next and the mode chosen in one block is still there in the following one.
    auto keep = container.listen(calendarMobileViewModeProvider, [] {});
    Navigator navigator;
    navigator.resize(420, 800);
    auto* home = new QWidget;
    navigator.setHome(home);
    navigator.show();
    // The key is global and the navigator is a local, so the key has to be detached at the end of
    // the test, before the navigator goes out of scope.
    navigatorKey.attach(&navigator);

    const auto open = [&] {
        // The pending result is kept by the caller, so isDone() can tell when the sheet has
        // finished. It carries no value: the chosen mode is read from the provider, and a
        // dismissal looks the same as a choice.
        auto result = std::make_unique<TaskResult<void>>(showChooseCalendarSheet(home, container));
        QApplication::processEvents();
        return result;
    };
    const auto sheet = [&] {
        // The cast gives null when the top route is not a modal one, so sheet() is null while no
        // sheet is open.
        auto* route = qobject_cast<ModalRoute*>(navigator.currentRoute());
        return route ? route->content()->findChild<ChooseCalendarSheet*>() : nullptr;
    };
    {
        // The selected card again: the sheet closes, the mode stays.
        auto shown = open();
        ChooseCalendarSheet* body = sheet();
        ASSERT_TRUE(body);
        ASSERT_EQ(body->cards().size(), 3);
        EXPECT_EQ(body->cards()[0]->text(), QStringLiteral("Daily"));
        EXPECT_TRUE(body->cards()[2]->isSelected());
        // The selected card has the larger tile, 56 against 46.
        EXPECT_EQ(body->cards()[2]->tileSide(), 56);
        EXPECT_EQ(body->cards()[0]->tileSide(), 46);
        // It follows the provider while open.
        container.read(calendarMobileViewModeProvider).set(CalendarViewMode::daily);
        EXPECT_TRUE(body->cards()[0]->isSelected());
        EXPECT_FALSE(body->cards()[2]->isSelected());
        // Daily is already selected by now, so the tap picks the current mode. The body pointer is
        // not used after this, because closing the sheet may delete it.
        QTest::mouseClick(body->cards()[0], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(shown->isDone());
        EXPECT_EQ(container.read(calendarMobileViewModeProvider).state(), CalendarViewMode::daily);
    }
    {
        auto shown = open();
        ASSERT_TRUE(sheet());
        QTest::mouseClick(sheet()->cards()[1], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(shown->isDone());
        EXPECT_EQ(container.read(calendarMobileViewModeProvider).state(), CalendarViewMode::weekly);
    }
    {
        auto shown = open();
        ASSERT_TRUE(sheet());
        QTest::mouseClick(sheet()->closeButton(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(shown->isDone());
        // Closing with the button leaves the mode at weekly, as the previous block set it.
        EXPECT_EQ(container.read(calendarMobileViewModeProvider).state(), CalendarViewMode::weekly);
    }
    navigatorKey.attach(nullptr);
}

class DayWeekPanelTest : public EventCalendarViewsTest {
protected:
    DayWeekPanelInputs inputs(QDate focus, bool desktop, bool dayView) {
        DayWeekPanelInputs in;
        in.focusDate = focus;
        in.isDesktop = desktop;
        in.isDayView = dayView;
        // The list is copied at this moment, so a test has to fill events before it calls
        // inputs().
        in.events = events;
        // The callbacks hold a pointer to the fixture. That works because TearDown deletes the
        // window, and the panel in it, before the lists they append to are destroyed.
        in.onDateChanged = [this](QDate date) { changes.append(date); };
        in.onEventTap = [this](const EventCalendarUiModel& model) { taps.append(model.id); };
        in.onToggleView = [this](bool day) { toggles.append(day); };
        return in;
    }

    QList<EventCalendarUiModel> events;
    QList<QDate> changes;
    QList<QString> taps;
    QList<bool> toggles;
};

TEST_F(DayWeekPanelTest, ASwipeReportsTheNextDayOnceAndItsAnswerDoesNotMoveTheView) {
    QWidget* parent = host(420, 800);
    auto* panel = new DayWeekPanel(time, inputs(kToday, false, true), parent);
    panel->resize(parent->size());
    show();
    EventTimeSlotView* calendar = panel->calendar();
    EXPECT_EQ(calendar->firstVisibleDate(), kToday);
    EXPECT_EQ(panel->title()->text(), QStringLiteral("Wednesday, March 12"));

    swipe(calendar->viewport(), -150);
    EXPECT_TRUE(changes.isEmpty()); // after the frame
    QApplication::processEvents();
    EXPECT_EQ(changes, QList<QDate>({kToday.addDays(1)}));
    // The flag marks a change that began in the calendar. It stays set until new inputs arrive, so
    // the page's answer can be told apart from a date picked elsewhere.
    EXPECT_TRUE(panel->changeFromCalendar());

    // The page answers with the new focus: the view stays, nothing is reported again.
    const int layouts = calendar->layoutCount();
    panel->setInputs(inputs(kToday.addDays(1), false, true));
    QApplication::processEvents();
    EXPECT_EQ(calendar->firstVisibleDate(), kToday.addDays(1));
    EXPECT_EQ(panel->controller().displayDate(), kToday.addDays(1));
    EXPECT_FALSE(panel->changeFromCalendar());
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(calendar->layoutCount(), layouts + 1); // the events, not a move

    // A date picked elsewhere moves the view, and is not reported back.
    panel->setInputs(inputs(QDate(2025, 3, 20), false, true));
    QApplication::processEvents();
    EXPECT_EQ(calendar->firstVisibleDate(), QDate(2025, 3, 20));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(panel->title()->text(), QStringLiteral("Thursday, March 20"));
}

TEST_F(DayWeekPanelTest, TheDesktopWeekLaysOverlapsSideBySideUnderAnAllDayStrip) {
    const QDate thursday = kToday.addDays(1);
    // a, b and c all run between 10:00 and 10:30, so they need three columns, while "later" stands
    // alone. "all" runs from Wednesday 00:00 to Friday 00:00 and covers two days. "far" is outside
    // the week, which leaves five tiles.
    events = {event("a", on(thursday, 9), on(thursday, 11)),
              event("b", on(thursday, 9, 30), on(thursday, 10, 30)),
              event("c", on(thursday, 10), on(thursday, 12)),
              event("later", on(thursday, 13), on(thursday, 14)),
              event("all", on(kToday, 0), on(kToday.addDays(2), 0), true),
              event("far", on(QDate(2030, 1, 1), 9), on(QDate(2030, 1, 1), 10))};
    QWidget* parent = host(1200, 900);
    auto* panel = new DayWeekPanel(time, inputs(kToday, true, false), parent);
    panel->resize(parent->size());
    show();
    EXPECT_EQ(panel->title()->text(), QStringLiteral("Mar 9 - 15, 2025"));
    EventTimeSlotView* calendar = panel->calendar();
    // An hour is 60 px high in this view, so this brings 8:00 to the top and the events from 9:00
    // on into reach of the clicks.
    calendar->verticalScrollBar()->setValue(8 * 60);
    EXPECT_EQ(calendar->settings().dayCount, 7);
    EXPECT_EQ(calendar->firstVisibleDate(), QDate(2025, 3, 9));
    ASSERT_EQ(calendar->tileCount(), 5);
    ASSERT_TRUE(calendar->isAllDayTile(0));
    EXPECT_EQ(calendar->hoursTop(), 50 + EventTimeSlotView::allDayRowHeight + 4);
    // The all-day event spans its two days in the strip.
    const int dayWidth = (calendar->viewport()->width() - 60) / 7;
    EXPECT_EQ(calendar->tileRect(0).width(), 2 * dayWidth - 4);
    QList<QRect> overlaps;
    // Tile 0 is the all-day event, so the timed tiles start at 1: a, b and c, followed by "later"
    // at 4.
    for (int tile = 1; tile <= 3; ++tile) {
        overlaps.append(calendar->tileRect(tile));
    }
    EXPECT_LT(overlaps[0].right(), overlaps[1].left());
    EXPECT_LT(overlaps[1].right(), overlaps[2].left());
    EXPECT_NEAR(overlaps[0].width(), (dayWidth - 4) / 3 - 2, 1);
    EXPECT_EQ(calendar->tileRect(4).width(), dayWidth - 6);
    // Event a lasts two hours: 2 * 60, less 2 px, is 118.
    EXPECT_EQ(overlaps[0].height(), 2 * 60 - 2);

    // A tap on an event reports its model; an empty slot nothing.
    QTest::mouseClick(calendar->viewport(), Qt::LeftButton, {}, overlaps[1].center());
    EXPECT_EQ(taps, QList<QString>({"b"}));
    // Two columns to the left of "later" is Tuesday at 13:30, where there is no event, so the list
    // of taps stays as it was.
    QTest::mouseClick(calendar->viewport(), Qt::LeftButton, {},
                      calendar->tileRect(4).center() + QPoint(-2 * dayWidth, 0));
    EXPECT_EQ(taps, QList<QString>({"b"}));
    // Through the screen reader.
    EXPECT_EQ(pressFirstAccessibleItem(calendar), QStringLiteral("Event all"));
    EXPECT_EQ(taps, QList<QString>({"b", "all"}));

    // The toggle reports every tap, also on the active segment.
    QTest::mouseClick(panel->viewToggle()->weekButton(), Qt::LeftButton);
    QTest::mouseClick(panel->viewToggle()->dayButton(), Qt::LeftButton);
    EXPECT_EQ(toggles, QList<bool>({false, true}));
    // Week is still the emphasised segment although day was tapped last. The toggle only reports;
    // what is shown changes with the next inputs.
    EXPECT_EQ(panel->viewToggle()->weekButton()->look().fontWeight, 600);

    // The day view: one day, no header.
    panel->setInputs(inputs(thursday, true, true));
    QApplication::processEvents();
    // The calendar is fetched from the panel again, not through the earlier pointer, so the check
    // holds even if switching the view builds a new one.
    EXPECT_EQ(panel->calendar()->settings().dayCount, 1);
    EXPECT_EQ(panel->calendar()->settings().dayHeaderHeight, 0);
    EXPECT_EQ(panel->calendar()->firstVisibleDate(), thursday);
    EXPECT_EQ(panel->title()->text(), QStringLiteral("Thursday, March 13"));
}

TEST_F(DayWeekPanelTest, TheMobileWeekStripChoosesTheDay) {
    QWidget* parent = host(420, 800);
    auto* panel = new DayWeekPanel(time, inputs(kToday, false, false), parent);
    panel->resize(parent->size());
    show();
    ASSERT_TRUE(panel->weekStrip());
    EXPECT_EQ(panel->calendar()->settings().dayCount, 1);
    EXPECT_EQ(panel->weekStrip()->day(0), QDate(2025, 3, 9));
    EXPECT_EQ(panel->weekStrip()->focusIndex(), 3);
    QTest::mouseClick(panel->weekStrip(), Qt::LeftButton, {},
                      panel->weekStrip()->dayRect(5).center());
    // Index 5 counted from Sunday the 9th is Friday the 14th.
    EXPECT_EQ(changes, QList<QDate>({QDate(2025, 3, 14)}));

    // Screen readers see the seven days, each pressable; the keys move the day, past the
    // week's ends too.
    CalendarWeekStrip* strip = panel->weekStrip();
    QAccessibleInterface* days = QAccessible::queryAccessibleInterface(strip);
    ASSERT_NE(days, nullptr);
    ASSERT_EQ(days->childCount(), 7);
    EXPECT_EQ(days->child(0)->text(QAccessible::Name), QStringLiteral("Sunday, March 9"));
    EXPECT_EQ(pressFirstAccessibleItem(strip), QStringLiteral("Sunday, March 9"));
    // Drops the Friday click and the Sunday press above, so that the list below holds only what
    // the keys report.
    changes.clear();
    strip->setFocusDate(kToday);
    strip->setFocus();
    // No answer comes back between the keys, so each one is measured from the 12th: Right gives
    // 13, Left 11, End the Saturday 15 and Home the Sunday 9. A strip that moved itself would have
    // reported the 12th for Left.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_End, Qt::Key_Home}) {
        QTest::keyClick(strip, key);
    }
    // From the last day of the week, Right goes on to Sunday the 16th instead of stopping at the
    // edge.
    strip->setFocusDate(QDate(2025, 3, 15));
    QTest::keyClick(strip, Qt::Key_Right);
    EXPECT_EQ(changes, QList<QDate>({QDate(2025, 3, 13), QDate(2025, 3, 11), QDate(2025, 3, 15),
                                     QDate(2025, 3, 9), QDate(2025, 3, 16)}));
}

TEST_F(EventCalendarViewsTest, ThePreviewOfSeveralDaysPagesWithinItsRange) {
    QWidget* parent = host(500, 700);
    EventPreviewInputs in;
    in.rangeStart = QDate(2025, 3, 30);
    in.rangeEnd = QDate(2025, 4, 2);
    int dateTaps = 0;
    in.onDateTap = [&] { ++dateTaps; };
    // The draft runs from 23:00 on the 30th to 01:00 on the 31st. It is cut at midnight into one
    // piece per day, and the calendar shows one day at a time, so each of the first two pages has
    // one tile.
    EventCalendarUiModel draft =
        event("__draft__", on(in.rangeStart, 23), on(in.rangeStart.addDays(1), 1));
    in.draftEvents = {draft};
    auto* preview = new EventPreviewPanel(time, in, parent);
    preview->resize(parent->size());
    show();
    EXPECT_EQ(preview->dateChip()->text(), QStringLiteral("Mar 30 – Apr 2"));
    EXPECT_EQ(preview->calendarKey(), QStringLiteral("2025-03-30_2025-04-02"));
    ASSERT_TRUE(preview->backChevron());
    ASSERT_TRUE(preview->forwardChevron());
    EventTimeSlotView* calendar = preview->calendar();
    EXPECT_EQ(calendar->settings().dayHeaderHeight, 36);
    EXPECT_EQ(calendar->settings().hourHeight, 50);
    // The range does not include today, so the calendar opens at midnight. The single-day case at
    // the end opens at the current hour instead.
    EXPECT_EQ(calendar->verticalScrollBar()->value(), 0);
    EXPECT_EQ(calendar->tileCount(), 1); // the draft's first piece on the 30th
    QTest::mouseClick(preview->dateChip(), Qt::LeftButton);
    EXPECT_EQ(dateTaps, 1);

    QTest::mouseClick(preview->forwardChevron(), Qt::LeftButton);
    EXPECT_EQ(calendar->firstVisibleDate(), QDate(2025, 3, 31));
    EXPECT_EQ(calendar->tileCount(), 1); // its second piece
    // Starting from the 31st, three more clicks reach 1 April, then 2 April, and the last one has
    // no effect because the range ends there.
    QTest::mouseClick(preview->forwardChevron(), Qt::LeftButton);
    QTest::mouseClick(preview->forwardChevron(), Qt::LeftButton);
    QTest::mouseClick(preview->forwardChevron(), Qt::LeftButton);
    EXPECT_EQ(calendar->firstVisibleDate(), QDate(2025, 4, 2));
    QTest::mouseClick(preview->backChevron(), Qt::LeftButton);
    EXPECT_EQ(calendar->firstVisibleDate(), QDate(2025, 4, 1));

    // New events on the same range keep the calendar; a new range builds it anew.
    const int builds = preview->calendarBuilds();
    in.events = {event("9", on(QDate(2025, 4, 1), 9), on(QDate(2025, 4, 1), 10))};
    preview->setInputs(in);
    EXPECT_EQ(preview->calendarBuilds(), builds);
    // The view is still on 1 April, where only the new event lies. The draft pieces belong to 30
    // and 31 March, so one tile also shows that the page was kept.
    EXPECT_EQ(preview->calendar()->tileCount(), 1);
    in.rangeStart = kToday;
    in.rangeEnd = kToday;
    preview->setInputs(in);
    QApplication::processEvents();
    EXPECT_EQ(preview->calendarBuilds(), builds + 1);
    // A range of one day has nowhere to page to, so the chevrons are absent altogether and the
    // accessor returns null.
    EXPECT_FALSE(preview->backChevron());
    EXPECT_EQ(preview->dateChip()->text(), QStringLiteral("Today, Mar 12"));
    EXPECT_EQ(preview->calendar()->settings().dayHeaderHeight, 0);
    // Today opens at the current hour.
    EXPECT_EQ(preview->calendar()->verticalScrollBar()->value(), 10 * 50);
    // Paging stops at the range's ends.
    EXPECT_FALSE(preview->calendar()->page(1));
    EXPECT_FALSE(preview->calendar()->page(-1));
}

} // namespace
