/*
 * Checks the schedule picker from its pure time arithmetic up to the whole dialog run inside a
 * navigator. The fixture replaces the clock, time zone and toast output with controlled ones, and
 * each dialog test opens the picker at a chosen "now". Opening returns a pending task: the test
 * works the dialog by clicks, keys and wheel indexes, closes it, and only then reads the task's
 * result. Cancelling or closing gives no value, while an accepted "Set" gives the composed time.
 */
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/schedule/schedule_calendar_grid.h"
#include "common_widget/schedule/schedule_picker_dialog.h"
#include "common_widget/schedule/schedule_time_wheel.h"
#include "l10n/app_localizations_scope.h"
#include "recording_toasts.h"
#include "shared/toast/app_toast.h"
#include "utils/format/date_time_context.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QTimeZone kScheduleZone(QByteArrayLiteral("Asia/Yangon"));

// Seconds default to zero because the times the dialog composes fall on whole minutes, so expected
// values can be written without them.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), kScheduleZone);
}

class SchedulePickerTest : public ::testing::Test {
protected:
    // Animations are off so that a dialog can be read right after opening and is gone right after
    // closing. The dialog's "now" and the toasts run on the same virtual clock, so advancing it
    // moves both.
    void SetUp() override {
        Navigator::setAnimationsEnabled(false);
        DateTimeContext::setTimeZone(kScheduleZone);
        DateTimeContext::setTimeSource(&clock_);
        AppToast::setOverlayService(&toasts_);
        AppToast::setTimeSource(&clock_);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(1280, 800);
        navigator_->setHome(new QWidget);
        new AppLocalizationsScope(navigator_.get());
        navigator_->show();
    }
    // The navigator goes first, while the services its widgets may use are still set. The global
    // setters were given raw pointers to clock_ and toasts_, so they must be cleared before those
    // members are destroyed.
    void TearDown() override {
        navigator_.reset();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
        DateTimeContext::setTimeSource(nullptr);
        DateTimeContext::setTimeZone(std::nullopt);
    }

    // Opens the dialog at `now`; the task completes when it closes.
    QCoro::Task<std::optional<QDateTime>> open(const QDateTime& now,
                                               std::optional<QDateTime> initial = std::nullopt) {
        // The clock has to be set before the dialog is built, because the preset time is worked
        // out from it.
        clock_.setNow(now);
        return SchedulePickerDialog::show(navigator_->currentRoute()->view(), initial);
    }
    // Null when the current route is not modal, or its content is not the picker. Comparing the
    // result with an earlier pointer therefore shows that the same dialog is still open.
    SchedulePickerDialog* dialog() const {
        auto* route = qobject_cast<ModalRoute*>(navigator_->currentRoute());
        return route ? qobject_cast<SchedulePickerDialog*>(route->content()) : nullptr;
    }
    // The day is looked up in the month on display, not the selected one, so the same number hits
    // another date after the month changes.
    static void tapDay(SchedulePickerDialog* d, int day) {
        QTest::mouseClick(d->calendar(), Qt::LeftButton, {}, d->calendar()->dayRect(day).center());
    }

    VirtualTimeSource clock_;
    RecordingToasts toasts_;
    std::unique_ptr<Navigator> navigator_;
};

// The result is strictly later than now: 10:30 gives 11:00, not 10:30 again. Seconds don't matter
// beyond that, as 14:30:20 also gives 15:00. From minute 30 on, the hour goes up, and the carry
// may run through day, month and year: 23:50 on 31 December gives 00:00 on 1 January.
TEST(SchedulePresetTest, TheNextHalfHourDropsSecondsAndRollsOverDaysMonthsAndYears) {
    DateTimeContext::setTimeZone(kScheduleZone);
    const std::pair<QDateTime, QDateTime> cases[] = {
        {at(2024, 5, 10, 10, 0), at(2024, 5, 10, 10, 30)},
        {at(2024, 5, 10, 10, 10), at(2024, 5, 10, 10, 30)},
        {at(2024, 5, 10, 10, 30), at(2024, 5, 10, 11, 0)},
        {at(2024, 5, 10, 10, 45), at(2024, 5, 10, 11, 0)},
        {at(2024, 5, 10, 14, 30, 20), at(2024, 5, 10, 15, 0)},
        {at(2024, 5, 10, 23, 45), at(2024, 5, 11, 0, 0)},
        {at(2024, 5, 31, 23, 45), at(2024, 6, 1, 0, 0)},
        {at(2024, 2, 29, 23, 59, 59), at(2024, 3, 1, 0, 0)},
        {at(2024, 12, 31, 23, 50), at(2025, 1, 1, 0, 0)},
    };
    for (const auto& [now, preset] : cases) {
        // Stray milliseconds are added to every input, so the check for zero milliseconds below is
        // a real one.
        const QDateTime next = SchedulePickerDialog::nearestNextHalfHour(now.addMSecs(123));
        EXPECT_EQ(next, preset) << now.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(next.time().second(), 0);
        EXPECT_EQ(next.time().msec(), 0);
    }
    // This test runs without the fixture, so it has to undo the global zone itself.
    DateTimeContext::setTimeZone(std::nullopt);
}

// The edges are the two twelves: hour 0 is 12 AM and hour 12 is 12 PM. Each row is converted in
// both directions, so a slip in either one shows up.
TEST(SchedulePresetTest, TwelveHourClockConversionsGoBothWays) {
    struct Case {
        int hour24;
        int hour12;
        bool am;
    };
    const Case cases[] = {{0, 12, true},   {1, 1, true},   {11, 11, true},
                          {12, 12, false}, {13, 1, false}, {23, 11, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(SchedulePickerDialog::to12Hour(c.hour24), std::make_pair(c.hour12, c.am))
            << c.hour24;
        EXPECT_EQ(SchedulePickerDialog::to24Hour(c.hour12, c.am), c.hour24) << c.hour24;
    }
}

// The expected count matches Qt's dayOfWeek() modulo 7. Qt numbers Monday 1 to Sunday 7, so a
// month starting on Sunday gives 7 % 7 = 0 and one starting on Saturday gives 6.
TEST(SchedulePresetTest, LeadingCellsCountFromSundayAndMonthsHaveTheirDays) {
    struct Case {
        QDate first;
        int leading;
        int days;
    };
    const Case cases[] = {
        {QDate(2024, 9, 1), 0, 30}, // starts on a Sunday
        {QDate(2024, 6, 1), 6, 30}, // starts on a Saturday
        {QDate(2024, 1, 1), 1, 31}, // Monday
        {QDate(2024, 2, 1), 4, 29}, // leap February, a Thursday
        {QDate(2023, 2, 1), 3, 28}, // Wednesday
    };
    ScheduleCalendarGrid grid;
    grid.resize(340, 300);
    for (const Case& c : cases) {
        EXPECT_EQ(ScheduleCalendarGrid::leadingCells(c.first), c.leading)
            << c.first.toString().toStdString();
        grid.setMonth(c.first, c.first, c.first);
        EXPECT_TRUE(grid.dayRect(c.days).isValid());
        // A day the month doesn't have gets an invalid rectangle: in February 2024 day 29 is valid
        // and day 30 is not.
        EXPECT_FALSE(grid.dayRect(c.days + 1).isValid());
        // Day 1 sits in the column after the leading cells.
        EXPECT_EQ(grid.dayAt(grid.dayRect(1).center()), 1);
        // Day 1 touches the left edge only when no blank cells come before it.
        EXPECT_EQ(grid.dayRect(1).left() > 0, c.leading > 0);
    }
}

TEST_F(SchedulePickerTest,
       OpenedWithoutATimeItPresetsTheNextHalfHourAndOnAMonthsLastDayTheNextMonth) {
    // 14:30:20 is already past the half hour, so the preset is 15:00, shown as 3, 00, PM.
    auto pending = open(at(2024, 5, 10, 14, 30, 20));
    SchedulePickerDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->selectedDate(), QDate(2024, 5, 10));
    EXPECT_EQ(d->hour12(), 3);
    EXPECT_EQ(d->minute(), 0);
    EXPECT_FALSE(d->isAm());
    // The hour wheel starts at 01, so hour 3 sits at index 2.
    EXPECT_EQ(d->hourWheel()->currentIndex(), 2);
    EXPECT_EQ(d->monthLabel()->text(), QStringLiteral("May 2024"));
    EXPECT_EQ(d->weekdayLabels().first()->text(), QStringLiteral("Sun"));
    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    // The task is finished only once the dialog has closed, so the click has to come before
    // runTask.
    EXPECT_EQ(runTask(std::move(pending)).value(), std::nullopt);

    auto late = open(at(2024, 5, 31, 23, 45));
    d = dialog();
    // The calendar follows the preset and not the clock: 23:45 on 31 May moves to midnight on 1
    // June, so June is the month on display.
    EXPECT_EQ(d->visibleMonth(), QDate(2024, 6, 1));
    EXPECT_EQ(d->selectedDate(), QDate(2024, 6, 1));
    EXPECT_EQ(d->hour12(), 12);
    EXPECT_TRUE(d->isAm());
    QTest::mouseClick(d->setButton(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(late)).value(), std::optional(at(2024, 6, 1, 0, 0)));
}

TEST_F(SchedulePickerTest, AnInitialTimeKeepsItsMinuteOnTheTwelveHourClock) {
    const std::pair<QDateTime, std::tuple<int, int, bool>> cases[] = {
        {at(2024, 5, 11, 0, 15), {12, 15, true}},
        {at(2024, 5, 11, 12, 5), {12, 5, false}},
        {at(2024, 5, 11, 18, 7), {6, 7, false}},
    };
    for (const auto& [initial, expected] : cases) {
        auto pending = open(at(2024, 5, 10, 9, 0), initial);
        SchedulePickerDialog* d = dialog();
        EXPECT_EQ(d->hour12(), std::get<0>(expected));
        EXPECT_EQ(d->minute(), std::get<1>(expected));
        EXPECT_EQ(d->isAm(), std::get<2>(expected));
        // The minute wheel starts at 00, so index and minute are equal, unlike the hour wheel,
        // which is one off.
        EXPECT_EQ(d->minuteWheel()->currentIndex(), std::get<1>(expected));
        EXPECT_EQ(d->composedDateTime(), initial);
        QTest::mouseClick(d->closeCross(), Qt::LeftButton);
        // Closing gives no value even though an initial time was passed in; the initial time is
        // not handed back.
        EXPECT_EQ(runTask(std::move(pending)).value(), std::nullopt);
    }
}

TEST_F(SchedulePickerTest, APastOrCurrentMinuteIsRefusedWithAToastAndALaterDayIsAccepted) {
    const QString refusal = QStringLiteral("Scheduled time must be in the future");
    // An initial time in the past: shown selected, "Set" refuses it.
    auto pending = open(at(2024, 5, 10, 14, 30, 20), at(2024, 5, 9, 9, 0));
    SchedulePickerDialog* d = dialog();
    EXPECT_EQ(d->selectedDate(), QDate(2024, 5, 9));
    EXPECT_TRUE(d->calendar()->isPast(9));
    QTest::mouseClick(d->setButton(), Qt::LeftButton);
    EXPECT_EQ(toasts_.texts(ToastKind::error), QStringList{refusal});
    // A refusal leaves the same dialog open, so the user can correct the time.
    ASSERT_EQ(dialog(), d);

    // Today at the present minute: seconds are zero, so not after now.
    tapDay(d, 10);
    EXPECT_EQ(d->selectedDate(), QDate(2024, 5, 10));
    d->hourWheel()->setCurrentIndex(1); // 02
    d->minuteWheel()->setCurrentIndex(30);
    // The initial 09:00 was in the morning, so PM has to be chosen for hour 2 to mean 14.
    QTest::mouseClick(d->pmButton(), Qt::LeftButton);
    EXPECT_EQ(d->composedDateTime(), at(2024, 5, 10, 14, 30));
    // The clock moves to 14:30:22.5, still within the chosen minute, so the second refusal has the
    // same cause: 14:30:00 is not after now.
    clock_.advance(2500);
    AppToast::setOverlayService(&toasts_); // the first toast is gone
    QTest::mouseClick(d->setButton(), Qt::LeftButton);
    EXPECT_EQ(toasts_.texts(ToastKind::error).size(), 2);
    ASSERT_EQ(dialog(), d);

    // The same time tomorrow goes through, with zero seconds.
    tapDay(d, 11);
    QTest::mouseClick(d->setButton(), Qt::LeftButton);
    const std::optional<QDateTime> chosen = runTask(std::move(pending)).value();
    ASSERT_TRUE(chosen);
    // Only the day was tapped since the last refusal, so hour, minute and PM must have survived
    // the change of day.
    EXPECT_EQ(*chosen, at(2024, 5, 11, 14, 30));
    // Only the home route is left, so the dialog was really removed.
    EXPECT_EQ(navigator_->depth(), 1);
}

TEST_F(SchedulePickerTest, EarlierMonthsAreFadedAndUntappableAndATapOutsideDoesNotClose) {
    auto pending = open(at(2024, 5, 10, 8, 0));
    SchedulePickerDialog* d = dialog();
    QTest::mouseClick(d->previousMonthButton(), Qt::LeftButton);
    EXPECT_EQ(d->visibleMonth(), QDate(2024, 4, 1));
    EXPECT_EQ(d->monthLabel()->text(), QStringLiteral("April 2024"));
    for (int day = 1; day <= 30; ++day) {
        EXPECT_TRUE(d->calendar()->isPast(day)) << day;
    }
    tapDay(d, 20);
    // The tap on 20 April hits a valid cell, but the day is past and the selection from the preset
    // stays.
    EXPECT_EQ(d->selectedDate(), QDate(2024, 5, 10)); // unchanged

    // Past days of this month are untappable too; today and later are not.
    QTest::mouseClick(d->nextMonthButton(), Qt::LeftButton);
    tapDay(d, 9);
    EXPECT_EQ(d->selectedDate(), QDate(2024, 5, 10));
    QTest::mouseClick(d->nextMonthButton(), Qt::LeftButton);
    tapDay(d, 3);
    // Day 3 is below today's 10 but lies in June, so whole dates are compared and not day numbers.
    EXPECT_EQ(d->selectedDate(), QDate(2024, 6, 3));
    // Moving the month keeps the selected day.
    QTest::mouseClick(d->nextMonthButton(), Qt::LeftButton);
    // July is on display now while 3 June stays selected, so the visible month and the selection
    // are separate state.
    EXPECT_EQ(d->selectedDate(), QDate(2024, 6, 3));

    // The point near the corner of the route's view lies outside the dialog. Neither this click
    // nor Escape may close it.
    QTest::mouseClick(navigator_->currentRoute()->view(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(d, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(dialog(), d);

    // AM/PM: tapping the active one does nothing.
    EXPECT_TRUE(d->isAm());
    QTest::mouseClick(d->amButton(), Qt::LeftButton);
    EXPECT_TRUE(d->isAm());
    QTest::mouseClick(d->pmButton(), Qt::LeftButton);
    EXPECT_FALSE(d->isAm());
    // The preset was 08:30 AM; PM adds twelve hours and leaves the date alone.
    EXPECT_EQ(d->composedDateTime(), at(2024, 6, 3, 20, 30));
    QTest::mouseClick(d->setButton(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(pending)).value(), std::optional(at(2024, 6, 3, 20, 30)));
}

TEST_F(SchedulePickerTest, TheWheelsStepOneItemPerNotchAndStayWithinTheirValues) {
    auto pending = open(at(2024, 5, 10, 8, 0)); // preset 08:30 AM
    SchedulePickerDialog* d = dialog();
    ScheduleTimeWheel* minutes = d->minuteWheel();
    EXPECT_EQ(minutes->labels().first(), QStringLiteral("00"));
    EXPECT_EQ(minutes->labels().last(), QStringLiteral("59"));
    QTest::keyClick(minutes, Qt::Key_Down);
    EXPECT_EQ(d->minute(), 31);
    // An angle delta of 120 is one notch of a standard wheel, so this event carries three. A
    // positive delta goes to earlier values: 31 - 3 = 28.
    QWheelEvent up(QPointF(10, 10), minutes->mapToGlobal(QPointF(10, 10)), QPoint(),
                   QPoint(0, 120 * 3), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(minutes, &up);
    EXPECT_EQ(d->minute(), 28);
    // Index 40 is past the last of the twelve entries and ends on index 11, labelled 12.
    d->hourWheel()->setCurrentIndex(40);
    EXPECT_EQ(d->hour12(), 12);
    EXPECT_EQ(d->hourWheel()->labels().value(11), QStringLiteral("12"));
    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(runTask(std::move(pending)).value(), std::nullopt);
}

} // namespace
