/*
 * Drives the calendar's widgets as a user would, with clicks, keys and accessibility actions, over
 * a fake backend and a virtual clock. A test sets the answer in pages, chooses a day and a view
 * through the calendar notifier, shows a widget in a Navigator and spins the event loop until its
 * content appears. Views of one test share a container, so a range already fetched is reused until
 * it is invalidated or the container is replaced. Locale, theme and time zone are process-wide and
 * are therefore pinned. The drawing tests compare pixels with what Qt itself paints.
 */
#include "meeting_minute_list_fixture.h"
#include "meeting_minute_test_support.h"

#include "common_widget/calendar/calendar_chrome.h"
#include "common_widget/common_button.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/disconnected_view.h"
#include "common_widget/views/list_error_view.h"
#include "features/meeting_minute/data/models/meeting_minute_model.h"
#include "features/meeting_minute/presentation/pages/meeting_minute_calendar_page.h"
#include "features/meeting_minute/presentation/pages/meeting_minute_page.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_range_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_panel.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_day_view.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_empty_state.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_mini_calendar.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_month_view.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_timezone_label.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_view_toggle.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_week_view.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTest>

namespace {

// A page of the list endpoint holding minutes at these UTC times.
QJsonObject rangePage(const QList<std::pair<QString, QString>>& minutes) {
    QJsonArray rows;
    for (const auto& [id, at] : minutes) {
        // The title is built from the id, so a test can tell from a shown name which minute it
        // belongs to.
        rows.append(QJsonObject{{"id", id},
                                {"title", "Minute " + id},
                                {"meeting_at", at},
                                {"updated_at", "2026-03-01T06:00:00Z"}});
    }
    // The current page is also the last, so one request completes the range.
    return {{"data", rows}, {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}};
}

// The calendar views over the fake backend, in UTC, on a fixed day (Monday 2 March 2026).
class MeetingMinuteCalendarViewsTest : public MeetingMinuteListFixture {
protected:
    void SetUp() override {
        MeetingMinuteListFixture::SetUp();
        // Captions and dates come out in the default locale, so it is set for expectations such as
        // "Mon" and "March 2026".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        now(QTime(10, 0));
        pages[1] = rangePage({});
    }
    void TearDown() override {
        // The views read from the container that the base fixture holds, so the window goes before
        // the base tears down.
        window.reset();
        MeetingMinuteListFixture::TearDown();
    }

    void now(QTime at, QDate day = QDate(2026, 3, 2)) { h.time.setNow(QDateTime(day, at)); }

    // A container with the calendar alive, without the list.
    ProviderContainer& calendar() {
        // The container is made on first use and then reused. After start has made one with the
        // list, this returns that one, and a test that drops the container gets a fresh one at the
        // next call.
        if (!container) {
            container = std::make_unique<ProviderContainer>(
                std::vector<ProviderOverride>{
                    meetingMinuteRepositoryProvider.overrideWithValue(repository),
                    meetingMinuteCompanyIdProvider.overrideWithValue(QString::fromLatin1(company)),
                },
                &h.time);
            // Held in subscriptions so that the chosen day and view outlast the moments when no
            // widget is listening.
            subscriptions.push_back(container->listen(meetingMinuteCalendarProvider, [] {}));
        }
        return *container;
    }
    MeetingMinuteCalendarNotifier& calendarState() {
        return calendar().read(meetingMinuteCalendarProvider);
    }

    // Shows `widget` alone in a window of this size, under a navigator.
    template <class W> W* show(W* widget, QSize size = QSize(1000, 700)) {
        // Assigning a new window destroys the previous one with its views, so pointers from an
        // earlier call are no longer valid.
        window = std::make_unique<Navigator>();
        window->resize(size);
        // The shown widget is the first route, which is why a depth of 1 below means that nothing
        // was opened and 2 that a page was.
        window->setHome(widget);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return widget;
    }
    // True once loading has ended either way, for tests whose data has no grid or agenda to wait
    // for.
    static bool settled(AsyncValueWidget* body) {
        return body->shown() == AsyncValueWidget::Shown::data ||
               body->shown() == AsyncValueWidget::Shown::error;
    }
    // The list and the calendar use the same endpoint, so requests are told apart by both ends of
    // their date range.
    QList<FakeHttpRequest> rangeRequests(QDate start, QDate end) const {
        QList<FakeHttpRequest> found;
        for (const FakeHttpRequest& request : h.backend.requestsTo("/meeting-minutes", "GET")) {
            if (request.query.queryItemValue("start_date") == start.toString(Qt::ISODate) &&
                request.query.queryItemValue("end_date") == end.toString(Qt::ISODate)) {
                found.append(request);
            }
        }
        return found;
    }

    // As a member it takes effect before SetUp and lasts until after TearDown, so the whole test
    // runs in one zone.
    const PinnedLocalZone zone_{"UTC"};
    std::unique_ptr<Navigator> window;
};

// The count is the days before the 1st, starting from Monday, plus the length of the month,
// divided by seven and rounded up. August 2026 starts on a Saturday: 5 + 31 = 36, so six rows.
// February 2026 starts on a Sunday: 6 + 28 = 34, so five.
TEST(MeetingMinuteMiniCalendarRows, FollowTheMonthsLengthAndFirstWeekday) {
    struct Case {
        QDate month;
        int rows;
    } const cases[] = {
        {QDate(2027, 2, 1), 4},  // 28 days from a Monday
        {QDate(2026, 8, 1), 6},  // 31 days from a Saturday
        {QDate(2026, 3, 1), 6},  // 31 days from a Sunday
        {QDate(2026, 11, 1), 6}, // 30 days from a Sunday
        {QDate(2026, 12, 1), 5}, // 31 days from a Tuesday
        {QDate(2026, 2, 1), 5},  // 28 days from a Sunday
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeetingMinuteMiniCalendar::weekRows(c.month), c.rows)
            << c.month.toString(Qt::ISODate).toStdString();
    }
    // This test has no fixture to set the locale. United States weeks start on Sunday, so the
    // expected captions also show that the grid's Monday start does not follow the locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(MeetingMinuteMiniCalendar::weekdayCaptions(),
              (QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
}

TEST_F(MeetingMinuteCalendarViewsTest,
       MiniCalendarPicksANeighbouringDayAndPagesWithoutTouchingTheViews) {
    auto* page = show(new MeetingMinuteCalendarPage(calendar()), QSize(1300, 800));
    MeetingMinuteMiniCalendar* mini = page->miniCalendar();
    // Waiting for the first day's request keeps it from being counted later as one caused by
    // paging.
    ASSERT_TRUE(
        spinUntil([&] { return rangeRequests(QDate(2026, 3, 2), QDate(2026, 3, 2)).size() == 1; }));
    EXPECT_EQ(mini->monthText(), "March 2026");
    ASSERT_EQ(mini->shownRows(), 6);
    QList<DayCell*> cells = mini->cells();
    // 1 March 2026 is a Sunday, so the grid opens on Monday 23 February and the 2nd is the eighth
    // cell, at index 7.
    EXPECT_EQ(cells.first()->date(), QDate(2026, 2, 23));
    EXPECT_EQ(cells.first()->look(), DayCell::Look::outside);
    EXPECT_EQ(cells[7]->look(), DayCell::Look::selected) << "Monday 2 March";

    // Paging moves only the grid: the day, its range and the views stay.
    const int requestsBefore = int(h.backend.requestsTo("/meeting-minutes", "GET").size());
    QWidget* view = page->activeView();
    QTest::mouseClick(mini->nextButton(), Qt::LeftButton);
    EXPECT_EQ(mini->monthText(), "April 2026");
    EXPECT_EQ(calendarState().state().selectedDate, QDate(2026, 3, 2));
    // The condition never holds, so this only runs the event loop for a while and gives an
    // unwanted request the chance to show up.
    spinUntil([] { return false; }, 50);
    EXPECT_EQ(h.backend.requestsTo("/meeting-minutes", "GET").size(), requestsBefore);
    EXPECT_EQ(page->activeView(), view);

    // April's grid ends with greyed days of May; tapping one selects it and shows May.
    cells = mini->cells();
    // April 2026 starts on a Wednesday: 2 + 30 = 32 days need five rows, and the 35th cell is 3
    // May.
    DayCell* mayDay = cells.last();
    ASSERT_EQ(mayDay->date(), QDate(2026, 5, 3));
    EXPECT_EQ(mayDay->look(), DayCell::Look::outside);
    QTest::mouseClick(mayDay, Qt::LeftButton);
    EXPECT_EQ(calendarState().state().selectedDate, QDate(2026, 5, 3));
    EXPECT_EQ(mini->monthText(), "May 2026");
    EXPECT_EQ(mini->shownRows(), 5) << "31 days from a Friday";
    // The cells are asked for again because the grid now shows another month.
    const QList<DayCell*> mayCells = mini->cells();
    const auto selected = std::find_if(mayCells.begin(), mayCells.end(), [](DayCell* cell) {
        return cell->look() == DayCell::Look::selected;
    });
    ASSERT_NE(selected, mayCells.end());
    EXPECT_EQ((*selected)->date(), QDate(2026, 5, 3));
    EXPECT_TRUE(
        spinUntil([&] { return rangeRequests(QDate(2026, 5, 3), QDate(2026, 5, 3)).size() == 1; }));
}

TEST_F(MeetingMinuteCalendarViewsTest, ToggleShowsTheCurrentViewInThePrimaryColour) {
    auto* page = show(new MeetingMinuteCalendarPage(calendar()), QSize(1300, 800));
    const QList<ViewToggleSegment*> segments = page->viewToggle()->segments();
    ASSERT_EQ(segments.size(), 3);
    EXPECT_EQ(segments[0]->text(), "Day");
    EXPECT_EQ(segments[1]->text(), "Week");
    EXPECT_EQ(segments[2]->text(), "Month");
    const AppColorScheme& scheme = ThemeController::themeOf(page).colorScheme;
    // Comparing the packed values avoids QColor's equality, which also looks at how a colour was
    // specified and at its finer components.
    EXPECT_EQ(segments[0]->fillColor().rgba(), scheme.primary.rgba());
    EXPECT_EQ(segments[0]->textColor().rgba(), scheme.onPrimary.rgba());
    for (ViewToggleSegment* segment : segments) {
        EXPECT_GE(segment->width(), 74);
        EXPECT_EQ(page->viewToggle()->height(), 40);
    }

    QTest::mouseClick(segments[1], Qt::LeftButton);
    EXPECT_EQ(calendarState().state().view, MeetingMinuteCalendarView::week);
    EXPECT_NE(qobject_cast<MeetingMinuteWeekView*>(page->activeView()), nullptr);
    // The colours change by animation, so they are compared after both the segment left and the
    // one entered have come to rest.
    ASSERT_TRUE(
        spinUntil([&] { return !segments[1]->isAnimating() && !segments[0]->isAnimating(); }));
    EXPECT_EQ(segments[1]->fillColor().rgba(), scheme.primary.rgba());
    EXPECT_EQ(segments[0]->fillColor().rgba(), scheme.surface.rgba());

    // The current segment again: nothing moves, the view stays the same widget.
    QWidget* view = page->activeView();
    QTest::mouseClick(segments[1], Qt::LeftButton);
    EXPECT_EQ(calendarState().state().view, MeetingMinuteCalendarView::week);
    // Checked straight after the click, with no waiting, so an animation that had been started
    // would still be running.
    EXPECT_FALSE(segments[1]->isAnimating());
    EXPECT_EQ(page->activeView(), view);
    EXPECT_EQ(segments[1]->fillColor().rgba(), scheme.primary.rgba());
}

TEST_F(MeetingMinuteCalendarViewsTest, DayViewScrollsToItsTargetAndCountsTheDay) {
    // Today the time line opens one hour before now, but not before midnight: 00:20 gives 00:00
    // and 14:00 gives 13:00, even with a minute at 08:00. Another day opens at its earliest
    // minute, or at 09:00 if it has none.
    struct Case {
        const char* what;
        QTime now;
        QDate selected;
        QJsonObject page;
        QTime target;
        const char* count;
    } const cases[] = {
        {"today just after midnight", QTime(0, 20), QDate(2026, 3, 2), rangePage({}), QTime(0, 0),
         "0 Meetings"},
        {"today in the afternoon", QTime(14, 0), QDate(2026, 3, 2),
         rangePage({{"a", "2026-03-02T08:00:00Z"}}), QTime(13, 0), "1 Meeting"},
        {"another day with minutes", QTime(14, 0), QDate(2026, 3, 3),
         rangePage({{"a", "2026-03-03T10:30:00Z"}, {"b", "2026-03-03T16:00:00Z"}}), QTime(10, 30),
         "2 Meetings"},
        {"another day without minutes", QTime(14, 0), QDate(2026, 3, 4), rangePage({}), QTime(9, 0),
         "0 Meetings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clock and answer are set before calendarState, which builds the case's container and may
        // start reading them.
        now(c.now);
        pages[1] = c.page;
        calendarState().selectDay(c.selected);
        auto* view = show(new MeetingMinuteDayView(calendar()), QSize(900, 500));
        // The time line exists only once the day's data is there, so the pointer serves as the
        // signal that loading is done.
        ASSERT_TRUE(spinUntil([&] { return view->timeline() != nullptr; }));
        DayTimeline* timeline = view->timeline();
        EXPECT_EQ(timeline->scrollTarget(), c.target);
        // The scroll position is the target in minutes scaled to pixels: 10:30 is 630 minutes, or
        // ten and a half hour heights.
        EXPECT_EQ(timeline->verticalScrollBar()->value(),
                  (c.target.hour() * 60 + c.target.minute()) * DayTimeline::hourHeight / 60);
        EXPECT_EQ(view->header()->countText(), c.count);
        EXPECT_EQ(view->header()->dateText(),
                  c.selected.startOfDay().toString(QStringLiteral("dddd d MMMM")));
        // The detail button can be pressed only when the day has something to show.
        const bool any = QString::fromLatin1(c.count) != "0 Meetings";
        EXPECT_EQ(view->header()->viewDetailButton()->canPress(), any);
        EXPECT_EQ(timeline->tileRects().size(), c.page.value("data").toArray().size())
            << "an empty day is an empty time line, not an empty state";
        // The window goes first because its views still read the container. Dropping the container
        // then gives the next case a calendar and a range with nothing left over.
        window.reset();
        container->dispose();
        container.reset();
        subscriptions.clear();
    }
}

TEST_F(MeetingMinuteCalendarViewsTest, DayCountIsAbsentWhileLoadingAndAfterAFailure) {
    pages[1] = rangePage({{"a", "2026-03-02T11:00:00Z"}});
    // The fake backend keeps back its answer to page 1 until release, which holds the view in its
    // loading state for as long as the checks need.
    heldPages.insert(1);
    auto* view = show(new MeetingMinuteDayView(calendar()));
    // Loading is checked only after the request has arrived, so the view is known to be waiting
    // for the answer and not about to ask.
    ASSERT_TRUE(spinUntil([&] { return held.count(1) && held[1]; }));
    EXPECT_FALSE(view->header()->isCountShown());
    EXPECT_EQ(view->body()->shown(), AsyncValueWidget::Shown::loading);
    EXPECT_FALSE(view->header()->viewDetailButton()->canPress());
    release(1);
    ASSERT_TRUE(spinUntil([&] { return view->header()->isCountShown(); }));
    EXPECT_EQ(view->header()->countText(), "1 Meeting");
    EXPECT_TRUE(view->header()->viewDetailButton()->canPress());

    // A failed reload: no count, the error's text, and the time line gone.
    pages.erase(1);
    // The key must equal the range the day view listens to, which for a single day starts and ends
    // on the same date.
    calendar().invalidate(
        meetingMinuteRangeProvider(MeetingMinuteDateRange{QDate(2026, 3, 2), QDate(2026, 3, 2)}));
    ASSERT_TRUE(spinUntil([&] { return view->body()->shown() == AsyncValueWidget::Shown::error; }));
    EXPECT_FALSE(view->header()->isCountShown());
    EXPECT_FALSE(view->header()->viewDetailButton()->canPress());
    // A failed answer gets the list's error view with its text, not the view for a lost
    // connection, which is tested separately.
    auto* error = qobject_cast<ListErrorView*>(view->body()->content());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), "Failed to load meeting minutes");
    EXPECT_NE(error->retryButton(), nullptr);
    EXPECT_EQ(view->body()->findChild<DisconnectedView*>(), nullptr);
}

TEST_F(MeetingMinuteCalendarViewsTest, OverlappingMinutesShareTheSlotSideBySide) {
    pages[1] = rangePage({{"a", "2026-03-02T14:00:00Z"},
                          {"b", "2026-03-02T14:10:00Z"},
                          {"c", "2026-03-02T14:20:00Z"},
                          {"d", "2026-03-02T14:50:00Z"},
                          {"e", "2026-03-02T16:00:00Z"}});
    auto* view = show(new MeetingMinuteDayView(calendar()), QSize(1000, 600));
    ASSERT_TRUE(spinUntil([&] { return view->timeline() != nullptr; }));
    // The rectangles follow the order of the minutes, so index 0 is a and index 4 is e.
    const QList<QRect> tiles = view->timeline()->tileRects();
    ASSERT_EQ(tiles.size(), 5);
    // a, b and c overlap: three columns of one width, left to right in time order.
    EXPECT_EQ(tiles[0].width(), tiles[1].width());
    EXPECT_EQ(tiles[1].width(), tiles[2].width());
    EXPECT_LT(tiles[0].right(), tiles[1].left());
    EXPECT_LT(tiles[1].right(), tiles[2].left());
    EXPECT_LT(tiles[0].top(), tiles[1].top());
    // d starts when a has ended, in the group that c still holds open: a's column is free.
    EXPECT_EQ(tiles[3].left(), tiles[0].left());
    // e overlaps nothing: the whole width.
    EXPECT_GT(tiles[4].width(), 2 * tiles[0].width());
    // The data gives no end time, so a tile stands for 30 minutes: half an hour's height, less two
    // pixels.
    EXPECT_EQ(tiles[4].height(), 30 * DayTimeline::hourHeight / 60 - 2);

    // The same list again keeps the tiles; another list lays them out again.
    DayTimeline* timeline = view->timeline();
    // Comparing the count before and after shows whether a layout took place, which equal
    // rectangles alone would not.
    const int layouts = timeline->layoutCount();
    const QList<MeetingMinute> same = timeline->minutes();
    timeline->setMinutes(same);
    EXPECT_EQ(timeline->layoutCount(), layouts);
    timeline->setMinutes(same.mid(0, 1));
    EXPECT_EQ(timeline->layoutCount(), layouts + 1);
    EXPECT_EQ(timeline->tileRects().size(), 1);
    // The one minute left no longer shares its slot, so its tile gets the width that three columns
    // had divided.
    EXPECT_GT(timeline->tileRects()[0].width(), 2 * tiles[0].width());
}

TEST_F(MeetingMinuteCalendarViewsTest, TileTapOpensThePageWithThatMinuteSelected) {
    pages[1] = rangePage({{"a", "2026-03-02T11:00:00Z"}, {"b", "2026-03-02T15:00:00Z"}});
    // This test needs the list as well as the calendar, since the opened page selects its minute
    // there; start makes the container that the view then uses.
    start(false);
    auto* view = show(new MeetingMinuteDayView(*container), QSize(1300, 800));
    ASSERT_TRUE(spinUntil([&] { return view->timeline() != nullptr; }));
    DayTimeline* timeline = view->timeline();
    // An empty slot does nothing.
    QTest::mouseClick(timeline->viewport(), Qt::LeftButton, {},
                      QPoint(DayTimeline::rulerWidth + 20, 5));
    // It is 10:00, so the view opened at 09:00 and the click near the top falls two hours before
    // the first tile.
    EXPECT_EQ(window->depth(), 1);
    // The 15:00 tile has to be scrolled into view to be clicked. The rectangles are read after
    // scrolling because their centre is then used as a point in the viewport.
    timeline->verticalScrollBar()->setValue(14 * DayTimeline::hourHeight);
    const QRect tile = timeline->tileRects()[1];
    QTest::mouseClick(timeline->viewport(), Qt::LeftButton, {}, tile.center());
    ASSERT_EQ(window->depth(), 2);
    auto* route = dynamic_cast<PageRoute*>(window->currentRoute());
    ASSERT_NE(route, nullptr);
    auto* page = qobject_cast<meeting_minute::MeetingMinutePage*>(route->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->initialMinuteId(), std::optional<QString>("b"));
    // The page is there at once, but the selection follows only when the list has loaded, so it is
    // waited for.
    EXPECT_TRUE(spinUntil([&] {
        return container->read(meetingMinuteSelectedIdProvider).state() ==
               std::optional<QString>("b");
    }));
    // Opening a minute must leave the calendar on the day it was showing.
    EXPECT_EQ(container->read(meetingMinuteCalendarProvider).state().selectedDate,
              QDate(2026, 3, 2));
}

TEST_F(MeetingMinuteCalendarViewsTest, WeekColumnsKeepTheirWidthAndMarkTheSelectedDay) {
    pages[1] = rangePage({{"a", "2026-03-03T09:00:00Z"},
                          {"b", "2026-03-03T08:00:00Z"},
                          {"c", "2026-03-05T12:00:00Z"}});
    // 5 March 2026 is a Thursday, the fourth column, which is where the marks below are expected.
    calendarState().selectDay(QDate(2026, 3, 5));
    calendarState().setView(MeetingMinuteCalendarView::week);
    // A column does not shrink below 110: at 700 the seven need 770 and the grid scrolls, while
    // 1400 divides into seven of 200 and fits.
    for (const auto& [width, column, scrolls] :
         {std::tuple{700, 110, true}, std::tuple{1400, 200, false}}) {
        SCOPED_TRACE(width);
        auto* view = show(new MeetingMinuteWeekView(calendar()), QSize(1500, 700));
        ASSERT_TRUE(spinUntil([&] { return view->grid() != nullptr; }));
        WeekGrid* grid = view->grid();
        // The width is forced on the grid itself, inside a wider window, so the expected columns
        // do not depend on the page's margins.
        grid->setFixedWidth(width);
        ASSERT_TRUE(spinUntil([&] { return grid->width() == width; }));
        EXPECT_EQ(grid->columnWidth(), column);
        EXPECT_EQ(grid->horizontalScrollBar()->maximum() > 0, scrolls);
        EXPECT_EQ(grid->widget()->width(), 7 * column);
        EXPECT_EQ(view->titleText(), "Week of Mar 2026");

        QStringList headings;
        QList<bool> marked;
        for (QWidget* heading : grid->headings()) {
            headings << static_cast<QLabel*>(heading)->text();
            // Headings are plain labels, and their selected state is readable only through this
            // property.
            marked << heading->property("selected").toBool();
        }
        EXPECT_EQ(headings,
                  (QStringList{"Mon 2", "Tue 3", "Wed 4", "Thu 5", "Fri 6", "Sat 7", "Sun 8"}));
        EXPECT_EQ(marked, (QList<bool>{false, false, false, true, false, false, false}));
        WeekColumns* columns = grid->dayColumns();
        QList<bool> tinted;
        QList<bool> dashed;
        for (int column = 0; column < 7; ++column) {
            tinted << columns->isSelected(column);
            dashed << columns->isEmptyDay(column);
            EXPECT_EQ(columns->columnRect(column).height(), columns->height());
        }
        EXPECT_EQ(tinted, (QList<bool>{false, false, false, true, false, false, false}));
        // A column is dashed when its day has no minutes, so only Tuesday and Thursday are not.
        EXPECT_EQ(dashed, (QList<bool>{true, false, true, false, true, true, true}));
        QStringList cards;
        for (int card = 0; card < columns->cardCount(); ++card) {
            cards << columns->cardMinute(card).id;
            const QRect box = columns->cardRect(card);
            EXPECT_TRUE(columns->columnRect(columns->cardColumn(card)).contains(box))
                << card << " lies within its day's column";
        }
        // The answer lists a at 09:00 before b at 08:00, so b coming first shows that the cards
        // are sorted. Cards are numbered through the whole week, day after day.
        EXPECT_EQ(cards, (QStringList{"b", "a", "c"})) << "in time order within a day";
        EXPECT_EQ(columns->cardColumn(0), 1);
        EXPECT_EQ(columns->cardColumn(2), 3);
        EXPECT_LT(columns->cardRect(0).bottom(), columns->cardRect(1).top())
            << "a day's cards stack without overlapping";
        // Only the window is dropped. The container stays, and with it the fetched week that the
        // next pass uses.
        window.reset();
    }
    EXPECT_EQ(rangeRequests(QDate(2026, 3, 2), QDate(2026, 3, 8)).size(), 1)
        << "the second view shared the first one's fetch";
}

TEST_F(MeetingMinuteCalendarViewsTest, WeekCardsOpenTheirMinuteOnATapAndNotBesideIt) {
    pages[1] = rangePage({{"a", "2026-03-03T09:00:00Z"}, {"b", "2026-03-03T10:00:00Z"}});
    calendarState().selectDay(QDate(2026, 3, 3));
    calendarState().setView(MeetingMinuteCalendarView::week);
    auto* view = show(new MeetingMinuteWeekView(calendar()), QSize(1400, 700));
    ASSERT_TRUE(spinUntil([&] { return view->grid() != nullptr; }));
    WeekColumns* columns = view->grid()->dayColumns();
    ASSERT_EQ(columns->cardCount(), 2);
    const QRect second = columns->cardRect(1);
    // Between the two cards, and pressed on one but released on the other: nothing opens.
    QTest::mouseClick(columns, Qt::LeftButton, {}, QPoint(second.center().x(), second.top() - 4));
    QTest::mousePress(columns, Qt::LeftButton, {}, columns->cardRect(0).center());
    QTest::mouseRelease(columns, Qt::LeftButton, {}, second.center());
    // A card opens only when press and release fall on the same one, so neither gesture may add a
    // route.
    EXPECT_EQ(window->depth(), 1);
    // The hit test gives the index of the card under a point, or -1 when there is none.
    EXPECT_EQ(columns->cardAt(second.center()), 1);
    EXPECT_EQ(columns->cardAt(QPoint(columns->columnRect(0).center().x(), second.center().y())), -1)
        << "the same height in another day's column";

    QTest::mouseClick(columns, Qt::LeftButton, {}, second.center());
    ASSERT_EQ(window->depth(), 2);
    auto* route = dynamic_cast<PageRoute*>(window->currentRoute());
    ASSERT_NE(route, nullptr);
    auto* page = qobject_cast<meeting_minute::MeetingMinutePage*>(route->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->initialMinuteId(), std::optional<QString>("b"));
}

// Screen readers see each painted minute on screen as a button named by its title,
// described by its date and time, whose press opens it.
TEST_F(MeetingMinuteCalendarViewsTest, PaintedMinutesAreButtonsThatOpenTheirMinute) {
    struct Case {
        MeetingMinuteCalendarView view;
        const char* name;
    } const cases[] = {
        {MeetingMinuteCalendarView::day, "day"},
        {MeetingMinuteCalendarView::week, "week"},
        {MeetingMinuteCalendarView::month, "month"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The minutes are ten minutes apart, so in the day view their tiles stand side by side and
        // the check covers hit testing across columns too.
        pages[1] = rangePage({{"a", "2026-03-02T11:00:00Z"}, {"b", "2026-03-02T11:10:00Z"}});
        // The calendar's own subscription goes before the container it belongs to is disposed. On
        // the first pass there is neither yet.
        subscriptions.clear();
        if (container) {
            container->dispose();
            container.reset();
        }
        calendarState().selectDay(QDate(2026, 3, 2));
        calendarState().setView(c.view);
        // The widget that paints the minutes, and so offers them to screen readers, is a different
        // one in each view.
        QWidget* painted = nullptr;
        switch (c.view) {
        case MeetingMinuteCalendarView::day: {
            auto* view = show(new MeetingMinuteDayView(calendar()));
            ASSERT_TRUE(spinUntil([&] { return view->timeline() != nullptr; }));
            painted = view->timeline();
            break;
        }
        case MeetingMinuteCalendarView::week: {
            auto* view = show(new MeetingMinuteWeekView(calendar()));
            ASSERT_TRUE(spinUntil([&] { return view->grid() != nullptr; }));
            painted = view->grid()->dayColumns();
            break;
        }
        case MeetingMinuteCalendarView::month: {
            auto* view = show(new MeetingMinuteMonthView(calendar()));
            ASSERT_TRUE(spinUntil([&] { return view->agenda() != nullptr; }));
            painted = view->agenda();
            break;
        }
        }
        // The minutes are painted and not widgets of their own, so their accessible children have
        // to come from the interface of the painting widget.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(painted);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->childCount(), 2);
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* item = list->child(i);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->role(), QAccessible::Button);
            EXPECT_FALSE(item->state().invisible);
            // Accessible rectangles are in screen coordinates, so the widget's area is mapped to
            // the screen before they are compared.
            EXPECT_TRUE(
                QRect(painted->mapToGlobal(QPoint(0, 0)), painted->size()).contains(item->rect()))
                << "on screen where it is painted";
            // The very same interface object is expected, so a child has to be kept and returned
            // again, not made anew at each query.
            EXPECT_EQ(list->childAt(item->rect().center().x(), item->rect().center().y()), item);
            names << item->text(QAccessible::Name);
        }
        EXPECT_EQ(names, (QStringList{"Minute a", "Minute b"}));
        QAccessibleInterface* second = list->child(1);
        EXPECT_EQ(second->text(QAccessible::Description), "2 Mar 2026 11:10 AM");
        QAccessibleActionInterface* action = second->actionInterface();
        ASSERT_NE(action, nullptr);
        ASSERT_EQ(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        // The press goes through the accessibility interface with no mouse involved, and must
        // still lead to the page a click opens.
        action->doAction(QAccessibleActionInterface::pressAction());
        ASSERT_EQ(window->depth(), 2);
        auto* route = dynamic_cast<PageRoute*>(window->currentRoute());
        ASSERT_NE(route, nullptr);
        auto* page = qobject_cast<meeting_minute::MeetingMinutePage*>(route->page());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->initialMinuteId(), std::optional<QString>("b"));
        window.reset();
    }
}

TEST_F(MeetingMinuteCalendarViewsTest, MonthListsOnlyDaysWithMinutesAndMarksToday) {
    calendarState().setView(MeetingMinuteCalendarView::month);
    auto* view = show(new MeetingMinuteMonthView(calendar()));
    // An empty month never gets an agenda, so the wait is for the end of loading and not for the
    // agenda.
    ASSERT_TRUE(spinUntil([&] { return settled(view->body()); }));
    EXPECT_NE(qobject_cast<MeetingMinuteEmptyState*>(view->body()->content()), nullptr);
    EXPECT_EQ(view->titleText(), "March 2026");
    window.reset();

    pages[1] = rangePage({{"a", "2026-03-01T09:00:00Z"},
                          {"b", "2026-03-02T09:00:00Z"},
                          {"c", "2026-03-02T13:00:00Z"},
                          {"d", "2026-03-31T23:30:00Z"}});
    // The empty March is still held by the container. Without this the second view would show it
    // again and never ask for the new page.
    calendar().invalidate(
        meetingMinuteRangeProvider(MeetingMinuteDateRange{QDate(2026, 3, 1), QDate(2026, 3, 31)}));
    view = show(new MeetingMinuteMonthView(calendar()));
    ASSERT_TRUE(spinUntil([&] { return view->agenda() != nullptr; }));
    Agenda* agenda = view->agenda();
    // Four minutes fall on three days, and days without any get no row.
    ASSERT_EQ(agenda->rowCount(), 3);
    EXPECT_EQ(agenda->rowDay(0), QDate(2026, 3, 1));
    EXPECT_FALSE(agenda->isTodayRow(0));
    EXPECT_TRUE(agenda->isTodayRow(1));
    EXPECT_EQ(agenda->dateBlockTexts(1), (QStringList{"2 Mar", "Mon", "Today"}));
    // Only today's block has a third line. The last minute, at 23:30 UTC, still counts to the 31st
    // because the zone is pinned to UTC.
    EXPECT_EQ(agenda->dateBlockTexts(2), (QStringList{"31 Mar", "Tue"}));
    // Row 1 holds two minutes and row 0 one, so its height has to follow its content.
    EXPECT_GT(agenda->rowRect(1).height(), agenda->rowRect(0).height());

    // A tap on a row's minute opens it.
    QTest::mouseClick(agenda->viewport(), Qt::LeftButton, {}, agenda->itemRect(1, 1).center());
    ASSERT_EQ(window->depth(), 2);
    auto* route = dynamic_cast<PageRoute*>(window->currentRoute());
    ASSERT_NE(route, nullptr);
    auto* page = qobject_cast<meeting_minute::MeetingMinutePage*>(route->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->initialMinuteId(), std::optional<QString>("c"));
}

TEST_F(MeetingMinuteCalendarViewsTest, ALostConnectionRetriesTheSameRange) {
    calendarState().setView(MeetingMinuteCalendarView::week);
    h.refuseConnections();
    auto* view = show(new MeetingMinuteWeekView(calendar()));
    const auto failed = [&] { return view->body()->shown() == AsyncValueWidget::Shown::error; };
    // The request layer retries a refused connection after drawn waits: run them out.
    for (int i = 0; i < 30 && !failed(); ++i) {
        // A round waits until a new delay has been drawn or the view has failed, then moves the
        // virtual clock on by that delay so the next attempt starts without real waiting. The
        // limit of 30 rounds turns a retry that never gives up into a failed check instead of a
        // hang.
        const std::size_t drawn = h.draws.size();
        spinUntil([&] { return h.draws.size() > drawn || failed(); });
        if (!failed() && !h.draws.empty()) {
            h.time.advance(h.draws.back());
        }
    }
    ASSERT_TRUE(failed());
    auto* disconnected = view->body()->findChild<DisconnectedView*>();
    ASSERT_NE(disconnected, nullptr);
    ASSERT_NE(disconnected->retryButton(), nullptr);

    pages[1] = rangePage({{"a", "2026-03-04T09:00:00Z"}});
    h.acceptConnections();
    // Counting from here leaves out whatever the failed attempts recorded, so the check sees only
    // what the button causes.
    const qsizetype before = rangeRequests(QDate(2026, 3, 2), QDate(2026, 3, 8)).size();
    QTest::mouseClick(disconnected->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return view->grid() != nullptr; }));
    EXPECT_EQ(rangeRequests(QDate(2026, 3, 2), QDate(2026, 3, 8)).size(), before + 1);
    EXPECT_EQ(view->grid()->dayColumns()->cardCount(), 1);
}

TEST_F(MeetingMinuteCalendarViewsTest, UnknownTimesAndLongTitlesNeverBreakTheViews) {
    // The phrase has 19 characters, so 530 repeats make a title of 10,070, far more than a card
    // can show.
    const QString longTitle = QStringLiteral("Quarterly planning ").repeated(530);
    QJsonObject page =
        rangePage({{"long", "2026-03-03T09:00:00Z"}, {"mm", "2026-03-03T10:00:00Z"}});
    QJsonArray rows = page.value("data").toArray();
    // JSON values are copied out, so the changed object must be put back into the array, and the
    // array into the page, for the new title to count.
    QJsonObject first = rows[0].toObject();
    first.insert("title", longTitle);
    rows[0] = first;
    QJsonObject second = rows[1].toObject();
    // Burmese combines several code points into one visible letter and puts few spaces between
    // words, which tests line breaking differently from the English title.
    second.insert("title", QStringLiteral("ဈေးကွက်ရှာဖွေရေး အစည်းအဝေး၊ နောက်လအတွက် အစီအစဉ်များ "
                                          "နှင့် ဘတ်ဂျက်ဆွေးနွေးချက်များ")
                               .repeated(20));
    rows[1] = second;
    page.insert("data", rows);
    pages[1] = page;
    calendarState().selectDay(QDate(2026, 3, 3));
    calendarState().setView(MeetingMinuteCalendarView::week);
    auto* view = show(new MeetingMinuteWeekView(calendar()));
    ASSERT_TRUE(spinUntil([&] { return view->grid() != nullptr; }));
    WeekColumns* columns = view->grid()->dayColumns();
    ASSERT_EQ(columns->cardCount(), 2);
    for (int card = 0; card < columns->cardCount(); ++card) {
        // A card shows at most three lines and ends a cut title with an ellipsis, so its height
        // stays bounded however long the title is.
        const QStringList lines = columns->cardTitleLines(card);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
        EXPECT_LT(columns->cardRect(card).height(), 200);
    }

    // A minute without a usable time sits on its own local day of 1970.
    const MeetingMinuteDays days = groupMinutesByDay(
        {MeetingMinuteModel::fromJson(QJsonObject{{"id", "x"}, {"meeting_at", "bad"}})});
    ASSERT_EQ(days.size(), 1);
    // A time that cannot be read falls back to the epoch. In UTC that is 1 January 1970; in a zone
    // behind UTC it would be the last day of 1969.
    EXPECT_EQ(days[0].day.year(), 1970);
    window.reset();
    // The agenda is built directly from the groups, without provider or backend, and takes the
    // current day as an argument.
    Agenda agenda(days, QDate(2026, 3, 2), {});
    agenda.resize(600, 400);
    agenda.show();
    EXPECT_EQ(agenda.rowCount(), 1);
    EXPECT_EQ(agenda.dateBlockTexts(0).first(), "1 Jan");
}

// A view once shown is kept: switching back shows it again; hidden, it follows no other day
// (no fetch for a view nobody sees) and catches up when shown.
TEST_F(MeetingMinuteCalendarViewsTest, SwitchingBackShowsTheKeptViewOnTheDayPickedMeanwhile) {
    pages[1] = rangePage({{"a", "2026-03-02T11:00:00Z"}});
    auto* page = show(new MeetingMinuteCalendarPage(calendar()), QSize(1300, 800));
    // The pointer is kept to show later that switching back returns this same widget and not an
    // equal new one.
    auto* day = qobject_cast<MeetingMinuteDayView*>(page->activeView());
    ASSERT_NE(day, nullptr);
    ASSERT_TRUE(spinUntil([&] { return day->timeline() != nullptr; }));

    calendarState().setView(MeetingMinuteCalendarView::week);
    auto* week = qobject_cast<MeetingMinuteWeekView*>(page->activeView());
    ASSERT_NE(week, nullptr);
    EXPECT_FALSE(day->isVisible());
    ASSERT_TRUE(spinUntil([&] { return week->grid() != nullptr; }));

    // Another week while the day view is hidden: only the week's range is fetched.
    pages[1] = rangePage({{"b", "2026-03-10T15:30:00Z"}});
    calendarState().selectDay(QDate(2026, 3, 10));
    // The request alone is not enough: the old grid stays until the answer is in, so the wait also
    // asks for a grid that starts on Monday the 9th.
    ASSERT_TRUE(spinUntil([&] {
        return rangeRequests(QDate(2026, 3, 9), QDate(2026, 3, 15)).size() == 1 &&
               week->grid() != nullptr && week->grid()->monday() == QDate(2026, 3, 9);
    }));
    spinUntil([] { return false; }, 50);
    // The hidden day view would ask for the 10th alone, so a request with that range would give it
    // away.
    EXPECT_TRUE(rangeRequests(QDate(2026, 3, 10), QDate(2026, 3, 10)).isEmpty());

    calendarState().setView(MeetingMinuteCalendarView::day);
    EXPECT_EQ(page->activeView(), day);
    EXPECT_FALSE(week->isVisible());
    // The heading follows the chosen day at once, while the time line has to wait for the day's
    // data.
    EXPECT_EQ(day->header()->dateText(), "Tuesday 10 March");
    ASSERT_TRUE(spinUntil([&] {
        return day->timeline() != nullptr && day->timeline()->date() == QDate(2026, 3, 10);
    }));
    EXPECT_EQ(rangeRequests(QDate(2026, 3, 10), QDate(2026, 3, 10)).size(), 1);
    // The 10th is not today, so the time line opens at its earliest minute, 15:30.
    EXPECT_EQ(day->timeline()->scrollTarget(), QTime(15, 30)) << "the new day's earliest minute";
    EXPECT_EQ(day->header()->countText(), "1 Meeting");

    // The week view, back again, is the same widget on the same grid.
    WeekGrid* grid = week->grid();
    calendarState().setView(MeetingMinuteCalendarView::week);
    EXPECT_EQ(page->activeView(), week);
    // The chosen day still lies in the week already shown, so there was no reason to build another
    // grid.
    EXPECT_EQ(week->grid(), grid);
}

// A day picked in the day view moves the same time line to that day, scrolled to the day's
// own target, with the tiles of its minutes.
TEST_F(MeetingMinuteCalendarViewsTest, PickingAnotherDayScrollsTheTimeLineToThatDaysTarget) {
    struct Case {
        const char* what;
        QDate day;
        QJsonObject page;
        QTime target;
        int tiles;
    } const cases[] = {
        {"a day with minutes", QDate(2026, 3, 3),
         rangePage({{"a", "2026-03-03T10:30:00Z"}, {"b", "2026-03-03T16:00:00Z"}}), QTime(10, 30),
         2},
        {"a day without minutes", QDate(2026, 3, 4), rangePage({}), QTime(9, 0), 0},
        {"today again", QDate(2026, 3, 2), rangePage({{"c", "2026-03-02T07:00:00Z"}}), QTime(9, 0),
         1},
        {"a day of another month", QDate(2026, 4, 20), rangePage({{"d", "2026-04-20T12:15:00Z"}}),
         QTime(12, 15), 1},
    };
    now(QTime(10, 0));
    // The view opens on today, so it starts with the data of the case that later returns to today;
    // the expectations then hold whether that range is fetched again or reused.
    pages[1] = cases[2].page;
    auto* view = show(new MeetingMinuteDayView(calendar()), QSize(900, 500));
    ASSERT_TRUE(spinUntil([&] { return view->timeline() != nullptr; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pages[1] = c.page;
        calendarState().selectDay(c.day);
        // The time line is reused, so the pointer is already set from the day before. Its date
        // shows that it has moved on, and the body's state that the new data is there.
        ASSERT_TRUE(spinUntil([&] {
            return view->timeline() != nullptr && view->timeline()->date() == c.day &&
                   view->body()->shown() == AsyncValueWidget::Shown::data;
        }));
        DayTimeline* timeline = view->timeline();
        // For today at 10:00 the target is 09:00 although its minute is at 07:00; the clock
        // decides there, not the data.
        EXPECT_EQ(timeline->scrollTarget(), c.target);
        EXPECT_EQ(timeline->verticalScrollBar()->value(),
                  (c.target.hour() * 60 + c.target.minute()) * DayTimeline::hourHeight / 60);
        EXPECT_EQ(timeline->tileRects().size(), c.tiles);
        EXPECT_EQ(view->header()->dateText(),
                  c.day.startOfDay().toString(QStringLiteral("dddd d MMMM")));
    }
}

// Another day of the same week moves the tint on the same grid; another week builds its own.
TEST_F(MeetingMinuteCalendarViewsTest, AnotherDayOfTheWeekMovesTheTintOnTheSameGrid) {
    pages[1] = rangePage({{"a", "2026-03-03T09:00:00Z"}});
    calendarState().selectDay(QDate(2026, 3, 3));
    calendarState().setView(MeetingMinuteCalendarView::week);
    auto* view = show(new MeetingMinuteWeekView(calendar()), QSize(1400, 700));
    ASSERT_TRUE(spinUntil([&] { return view->grid() != nullptr; }));
    WeekGrid* grid = view->grid();
    // Reads through the view each time because the grid is replaced when the week changes, and a
    // pointer kept from before would show the wrong one.
    const auto marks = [&] {
        QList<bool> headings;
        QList<bool> columns;
        for (int i = 0; i < 7; ++i) {
            headings << view->grid()->headings()[i]->property("selected").toBool();
            columns << view->grid()->dayColumns()->isSelected(i);
        }
        EXPECT_EQ(headings, columns) << "heading and column tinted together";
        return headings;
    };
    EXPECT_EQ(marks(), (QList<bool>{false, true, false, false, false, false, false}));
    // Saturday's colour is taken while it is not selected, as the reference for both the heading
    // that loses the tint and the one that gains it.
    const QColor plain = grid->headings()[5]->palette().color(QPalette::Window);

    calendarState().selectDay(QDate(2026, 3, 7));
    // There is no waiting here: the tint moves as soon as the day is chosen, since the week's data
    // is already shown.
    EXPECT_EQ(view->grid(), grid);
    EXPECT_EQ(marks(), (QList<bool>{false, false, false, false, false, true, false}));
    EXPECT_EQ(grid->headings()[1]->palette().color(QPalette::Window), plain);
    EXPECT_NE(grid->headings()[5]->palette().color(QPalette::Window), plain);
    EXPECT_EQ(grid->dayColumns()->cardCount(), 1);

    calendarState().selectDay(QDate(2026, 3, 11));
    // Wednesday the 11th is in the next week, so its grid has to be fetched and built before the
    // marks are read.
    ASSERT_TRUE(spinUntil(
        [&] { return view->grid() != nullptr && view->grid()->monday() == QDate(2026, 3, 9); }));
    EXPECT_EQ(marks(), (QList<bool>{false, false, true, false, false, false, false}));
    // Moving from the 3rd to the 7th stayed within the fetched week and must not have asked for it
    // again.
    EXPECT_EQ(rangeRequests(QDate(2026, 3, 2), QDate(2026, 3, 8)).size(), 1);
}

// A view built before a change of theme shows the new theme's colours when shown again,
// whether it was hidden or shown at the change.
TEST_F(MeetingMinuteCalendarViewsTest, AViewBuiltBeforeAThemeChangeTakesTheNewColours) {
    pages[1] = rangePage({{"a", "2026-03-02T09:00:00Z"}});
    for (const bool shownAtTheChange : {false, true}) {
        SCOPED_TRACE(shownAtTheChange ? "shown at the change" : "hidden at the change");
        // The previous pass ended in the dark theme, and the view has to be built under the light
        // one for the change to mean anything.
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        calendarState().setView(MeetingMinuteCalendarView::day);
        auto* page = show(new MeetingMinuteCalendarPage(calendar()), QSize(1300, 800));
        calendarState().setView(MeetingMinuteCalendarView::week);
        auto* week = qobject_cast<MeetingMinuteWeekView*>(page->activeView());
        ASSERT_TRUE(spinUntil([&] { return week->grid() != nullptr; }));
        // Going to the day view hides the week view, so it is out of sight when the theme changes.
        // In the other pass it is still showing.
        if (!shownAtTheChange) {
            calendarState().setView(MeetingMinuteCalendarView::day);
        }
        ThemeController::instance().setThemeMode(AppThemeMode::dark);
        // Leaving the week view and coming back makes both passes end the same way, with the kept
        // view being shown again.
        calendarState().setView(MeetingMinuteCalendarView::day);
        calendarState().setView(MeetingMinuteCalendarView::week);
        week = qobject_cast<MeetingMinuteWeekView*>(page->activeView());
        ASSERT_NE(week, nullptr);
        ASSERT_TRUE(spinUntil([&] { return week->grid() != nullptr; }));
        // Tuesday: not the selected day.
        const AppThemeData& dark = ThemeController::instance().theme();
        // The selected day, Monday, has a tint of its own, so the plain colours are read from
        // Tuesday's heading.
        QWidget* heading = week->grid()->headings()[1];
        EXPECT_EQ(heading->palette().color(QPalette::Window), appColors(dark).pageBg);
        EXPECT_EQ(heading->palette().color(QPalette::WindowText),
                  dark.colorScheme.onSurfaceVariant());
        window.reset();
    }
    // The theme controller is shared by the whole process, so light is restored for the tests that
    // follow.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}

// The panel's cached shadow paints what Qt's drop-shadow effect paints, at every size and in
// both themes.
TEST(MeetingMinuteCalendarPanelShadow, PaintsWhatTheDropShadowEffectPaints) {
    struct Case {
        AppThemeMode mode;
        QSize size;
    } const cases[] = {
        {AppThemeMode::light, QSize(298, 310)},
        {AppThemeMode::dark, QSize(298, 310)},
        {AppThemeMode::light, QSize(120, 64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        ThemeController::instance().setThemeMode(c.mode);
        // Puts a panel into a larger host, with its shadow painted either by the panel itself or
        // by Qt's effect. The host is returned and owns the panel, which is handed out through the
        // reference.
        const auto framed = [&](MeetingMinuteCalendarPanel*& panel, bool cached) {
            auto host = std::make_unique<QWidget>();
            // The extra 48 pixels leave 24 at either side, 20 above and 28 below the panel, so the
            // shadow has room and is not cut off at the host's edge.
            host->resize(c.size + QSize(48, 48));
            panel = new MeetingMinuteCalendarPanel(cached, 12, host.get());
            // The size it had first: the cached shadow follows a resize.
            panel->setGeometry(QRect(QPoint(24, 20), c.size / 2));
            host->show();
            // The panel is enlarged after it was shown, so a shadow cached at half the size would
            // no longer match.
            panel->resize(c.size);
            if (!cached) {
                auto* effect = new QGraphicsDropShadowEffect(panel);
                effect->setBlurRadius(16);
                effect->setOffset(0, 2);
                QColor color = ThemeController::instance().theme().colorScheme.primary;
                color.setAlphaF(0.10);
                effect->setColor(color);
                // The panel takes ownership of the effect, so nothing has to delete it.
                panel->setGraphicsEffect(effect);
            }
            return host;
        };
        const auto painted = [&](QWidget& host) {
            QImage frame(host.size(), QImage::Format_ARGB32_Premultiplied);
            // Both pictures start from the page's opaque background, so the translucent shadow
            // blends with the same colour in each.
            frame.fill(appColors(ThemeController::instance().theme()).pageBg);
            QPainter painter(&frame);
            // Only the children are drawn, which keeps the host's own background from painting
            // over the filled frame.
            host.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
            return frame;
        };
        MeetingMinuteCalendarPanel* cachedPanel = nullptr;
        MeetingMinuteCalendarPanel* effectPanel = nullptr;
        const auto cached = framed(cachedPanel, true);
        const auto effect = framed(effectPanel, false);
        ASSERT_TRUE(cachedPanel->hasShadow());
        const QImage ours = painted(*cached);
        const QImage reference = painted(*effect);
        // Six pixels under the middle of the panel the shadow must differ from the corner. Without
        // this check, two pictures with no shadow would count as equal.
        EXPECT_NE(ours.pixel(24 + c.size.width() / 2, 20 + c.size.height() + 6), ours.pixel(2, 2))
            << "a shadow shows under the panel";
        int differing = 0;
        for (int y = 0; y < ours.height(); ++y) {
            for (int x = 0; x < ours.width(); ++x) {
                // The comparison gives 0 or 1, so the sum is the number of pixels that differ, and
                // none may.
                differing += ours.pixel(x, y) != reference.pixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0);
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}

// A card's or tile's shape drawn with its middle as fills writes exactly the pixels
// drawPixmap writes: opaque and translucent fills and borders, narrow and wide shapes, under
// a translation and a clip, over a background that is not plain.
TEST(MeetingMinuteCalendarChrome, DrawsWhatDrawPixmapDraws) {
    struct Case {
        const char* what;
        QSize size;
        QColor fill;
        QColor border;
        bool stripe;
    } const cases[] = {
        {"day tile", QSize(300, 30), QColor(0xEB, 0xED, 0xFF), QColor(0x3D, 0x4B, 0xD8), true},
        {"week card", QSize(170, 74), QColor(0xEB, 0xED, 0xFF), QColor(0, 0, 0, 40), false},
        {"translucent fill", QSize(120, 40), QColor(20, 120, 200, 90), QColor(0, 0, 0), false},
        {"too narrow to slice", QSize(20, 30), QColor(0xEB, 0xED, 0xFF), QColor(0, 0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPixmap chrome(c.size);
        chrome.fill(Qt::transparent);
        {
            // The painter lives in its own block so that it has finished with the pixmap before
            // the pixmap is drawn elsewhere.
            QPainter painter(&chrome);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath shape;
            // The half-pixel inset centres the one-pixel border on whole pixels, so its straight
            // edges are not blurred over two.
            shape.addRoundedRect(
                QRectF(QPointF(0, 0), QSizeF(c.size)).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            painter.fillPath(shape, c.fill);
            if (c.stripe) {
                // Clipping to the shape keeps the square stripe inside the rounded corners. It is
                // switched off again so that the border is drawn whole.
                painter.setClipPath(shape);
                painter.fillRect(QRect(0, 0, 3, c.size.height()), c.border);
                painter.setClipping(false);
            }
            painter.strokePath(shape, QPen(c.border, 1));
        }
        // Draws the same pixmap on the same background, either through the chrome function or as
        // one piece, so that any difference comes from the slicing.
        const auto drawn = [&](bool sliced) {
            QImage frame(c.size + QSize(40, 40), QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < frame.height(); ++y) {
                for (int x = 0; x < frame.width(); ++x) {
                    // Red changes along x and green along y, so a piece that is shifted or blended
                    // twice leaves different pixels, which a plain background could hide.
                    frame.setPixel(x, y, qRgb(x * 3 % 256, y * 5 % 256, 128));
                }
            }
            QPainter painter(&frame);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(7, 5);
            // The clip is given after the translation and moves with it. For the 300-wide tile it
            // ends at 160 while the pixmap runs from 6 to 306, so the cut passes through the
            // middle part.
            painter.setClipRect(QRect(0, 0, c.size.width() / 2 + 10, c.size.height() + 20));
            if (sliced) {
                drawCalendarChrome(painter, QPoint(6, 9), chrome);
            } else {
                painter.drawPixmap(QPoint(6, 9), chrome);
            }
            return frame;
        };
        // The images are compared pixel by pixel with no tolerance, so rounding in the blending
        // has to agree as well.
        EXPECT_EQ(drawn(true), drawn(false));
    }
}

TEST_F(MeetingMinuteCalendarViewsTest, TheTimeZoneLabelsAreReadableAndWholeInBothLanguages) {
    struct Case {
        const char* name;
        MeetingMinuteCalendarView view;
        int pixelSize;
    };
    const Case cases[] = {
        {"week", MeetingMinuteCalendarView::week, 12},
        // The month header's label is set as the view's own captions (weekday, time).
        {"month", MeetingMinuteCalendarView::month, 11},
    };
    for (const Case& c : cases) {
        for (const bool myanmar : {false, true}) {
            calendarState().setView(c.view);
            // The cast gives both branches the same type, since the two views are different
            // classes.
            QWidget* view = c.view == MeetingMinuteCalendarView::week
                                ? static_cast<QWidget*>(new MeetingMinuteWeekView(calendar()))
                                : new MeetingMinuteMonthView(calendar());
            show(view);
            // The language is set after the view is on screen, so the label has to take it up
            // while live. The scope belongs to the window and goes with it.
            auto* scope = new AppLocalizationsScope(window.get());
            scope->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            // A change of language reaches the label and its layout through queued events, and
            // handling one can queue another, so the loop runs several times.
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::processEvents();
            }
            auto* zone = view->findChild<MeetingMinuteTimezoneLabel*>();
            ASSERT_NE(zone, nullptr) << c.name;
            auto* text = zone->findChild<QLabel*>();
            ASSERT_NE(text, nullptr) << c.name;
            const std::string where = std::string(c.name) + (myanmar ? " my" : " en");
            EXPECT_EQ(text->font().pixelSize(), c.pixelSize) << where;
            // The label must be at least as wide as its text; otherwise the end of the longer
            // translation would be cut off.
            EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(text->text())) << where;
            // The label sits in nested widgets, so its corner is mapped to the view before
            // checking that it lies within it.
            const QRect shown(text->mapTo(view, QPoint(0, 0)), text->size());
            EXPECT_TRUE(view->rect().contains(shown)) << where;
            window.reset();
        }
    }
}

TEST(MeetingMinuteTimezoneLabelText, ShowsTheLocalOffset) {
    // Minutes are written only when the offset has them, so Yangon gives +6:30 and Bangkok plain
    // +7. Zero is shown with a plus sign.
    struct Case {
        const char* zone;
        const char* text;
    } const cases[] = {
        {"Asia/Yangon", "All times GMT+6:30"},
        {"Asia/Bangkok", "All times GMT+7"},
        {"UTC", "All times GMT+0"},
        {"America/Sao_Paulo", "All times GMT-3"},
    };
    for (const Case& c : cases) {
        // The zone is pinned before the label is made, because the label takes its offset from the
        // local zone.
        const PinnedLocalZone zone(c.zone);
        MeetingMinuteTimezoneLabel label(12, true);
        EXPECT_EQ(label.text(), c.text) << c.zone;
    }
}

} // namespace

TEST_F(MeetingMinuteCalendarViewsTest, MiniCalendarDaysAreNamedAndTheArrowsWalkThem) {
    auto* page = show(new MeetingMinuteCalendarPage(calendar()), QSize(1300, 800));
    MeetingMinuteMiniCalendar* mini = page->miniCalendar();
    QList<DayCell*> cells = mini->cells();
    ASSERT_EQ(cells[7]->date(), QDate(2026, 3, 2));
    QAccessibleInterface* day = QAccessible::queryAccessibleInterface(cells[7]);
    EXPECT_EQ(day->role(), QAccessible::Button);
    // The name is the full date in the cell's own locale, since the bare number a cell shows would
    // not tell a listener the month.
    EXPECT_EQ(day->text(QAccessible::Name),
              cells[7]->locale().toString(QDate(2026, 3, 2), QLocale::LongFormat));
    EXPECT_TRUE(day->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(cells[8])->state().selected);
    // One Tab stop for the whole grid: the selected day.
    int stops = 0;
    for (DayCell* cell : cells) {
        // The remaining cells can still take the focus by arrow key, but Tab should pass the grid
        // in a single step.
        stops += (cell->focusPolicy() & Qt::TabFocus) ? 1 : 0;
    }
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(cells[7]->focusPolicy() & Qt::TabFocus);

    // Right, Down and Up move the keyboard; Enter picks the day it is on.
    cells[7]->setFocus();
    // Right moves by one day and Down by seven: from index 7 to 8 and then 15, which is from 2
    // March to 3 March and then 10 March.
    QTest::keyClick(cells[7], Qt::Key_Right);
    ASSERT_TRUE(cells[8]->hasFocus());
    QTest::keyClick(cells[8], Qt::Key_Down);
    ASSERT_TRUE(cells[15]->hasFocus());
    EXPECT_EQ(calendarState().state().selectedDate, QDate(2026, 3, 2)) << "moving picks nothing";
    QTest::keyClick(cells[15], Qt::Key_Return);
    EXPECT_EQ(calendarState().state().selectedDate, QDate(2026, 3, 10));
    // The Tab stop moves to the picked day. The same cell can be asked again because the 10th lies
    // in the grid already shown.
    EXPECT_TRUE(cells[15]->focusPolicy() & Qt::TabFocus);
    // Past the grid's first day the grid pages back to February.
    cells[0]->setFocus();
    // The first cell is 23 February, and Up goes back seven days to the 16th, which this grid does
    // not contain.
    QTest::keyClick(cells[0], Qt::Key_Up);
    EXPECT_EQ(mini->monthText(), "February 2026");
    // Paging changed the grid, so the cell is looked up by focus and not taken from the list read
    // for March. The focus must have followed to the new grid.
    QWidget* focused = QApplication::focusWidget();
    auto* cell = qobject_cast<DayCell*>(focused);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->date(), QDate(2026, 2, 16));
}
