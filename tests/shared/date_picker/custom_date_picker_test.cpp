/*
 * Drives the date picker through a real Navigator: a test opens it over a home widget, finds the
 * dialog on the top route, clicks or types, then waits for the task's answer. That answer is a
 * date when the user confirms and nothing when they cancel or dismiss. Time zone and clock are
 * fixed by the fixture, so today is 10 June 2024 in each run and the expected bounds do not drift.
 */
#include "shared/date_picker/custom_date_picker.h"
#include "utils/format/date_time_context.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

class CustomDatePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::setAnimationsEnabled(false);
        DateTimeContext::setTimeZone(zone);
        DateTimeContext::setTimeSource(&clock);
        navigator.resize(1280, 800);
        navigator.setHome(home);
        navigator.show();
    }
    // DateTimeContext holds settings shared by the whole process and was given the address of a
    // fixture member. TearDown runs before the members are destroyed, so clearing it here keeps
    // later tests from reaching a clock that is gone.
    void TearDown() override {
        DateTimeContext::setTimeZone(std::nullopt);
        DateTimeContext::setTimeSource(nullptr);
    }

    // The picker of the route on top (closed ones may linger until deleted).
    CustomDatePickerDialog* dialog() const {
        Route* top = navigator.currentRoute();
        return top && top->view() ? top->view()->findChild<CustomDatePickerDialog*>() : nullptr;
    }

    // Runs the event loop for up to five seconds, because the task can complete only while events
    // are handled. A timeout also returns nullopt, the same value as a cancelled picker, so
    // ADD_FAILURE is what tells the two apart.
    std::optional<QDate> finish(TaskResult<std::optional<QDate>>& result) {
        if (!asyncdetail::spinEventLoopUntil([&] { return result.isDone(); }, 5000)) {
            ADD_FAILURE() << "the picker did not close";
            return std::nullopt;
        }
        return result.get();
    }

    QTimeZone zone{"Asia/Yangon"};
    // 10 June 2024, 08:00 in Yangon (+06:30).
    VirtualTimeSource clock{QDateTime(QDate(2024, 6, 10), QTime(1, 30), QTimeZone::utc())};
    Navigator navigator;
    QWidget* home = new QWidget;
};

TEST_F(CustomDatePickerTest, ReturnsTheDateTheUserConfirms) {
    TaskResult<std::optional<QDate>> result(
        showCustomDatePicker(home, QDateTime(QDate(2024, 6, 1), QTime(20, 0), QTimeZone::utc())));
    CustomDatePickerDialog* picker = dialog();
    ASSERT_NE(picker, nullptr);
    // 20:00 UTC is already the next morning in Yangon.
    EXPECT_EQ(picker->calendar()->selectedDate(), QDate(2024, 6, 2));
    EXPECT_EQ(picker->size(), QSize(450, 500));
    EXPECT_EQ(picker->cancelButton()->text(), QStringLiteral("No proceed"));
    EXPECT_EQ(picker->confirmButton()->text(), QStringLiteral("Ok"));

    picker->calendar()->setSelectedDate(QDate(2024, 7, 4));
    QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);

    EXPECT_EQ(finish(result), QDate(2024, 7, 4));
    // Only the home route is left, so the picker's route was removed and not just hidden.
    EXPECT_EQ(navigator.depth(), 1);
}

TEST_F(CustomDatePickerTest, CancellingOrDismissingGivesNothing) {
    TaskResult<std::optional<QDate>> cancelled(showCustomDatePicker(home));
    ASSERT_NE(dialog(), nullptr);
    QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(finish(cancelled), std::nullopt);

    TaskResult<std::optional<QDate>> dismissed(showCustomDatePicker(home));
    ASSERT_NE(dialog(), nullptr);
    // The key goes to the calendar, a child of the dialog, so Escape has to work from there and
    // not only when the dialog itself receives it.
    QTest::keyClick(dialog()->calendar(), Qt::Key_Escape);
    EXPECT_EQ(finish(dismissed), std::nullopt);
    EXPECT_EQ(navigator.depth(), 1);
}

TEST_F(CustomDatePickerTest, TheFlagsAndMinDateBoundTheDays) {
    // Must agree with the fixture's clock, since the rows below use it as the bound when past or
    // future days are switched off.
    const QDate today(2024, 6, 10);
    const struct {
        const char* name;
        std::optional<QDateTime> date;
        // An earliest day that also moves the starting selection: in the "end of a range" row the
        // date is 1 May but the minimum is 20 May, so 20 May is selected.
        std::optional<QDateTime> minDate;
        bool back;
        // When false, the last day is today, unless the minimum lies later. In the last row today
        // is 10 June and the minimum 1 July, so the upper bound moves up to 1 July and exactly one
        // day can be chosen.
        bool front;
        QDate first;
        QDate last;
        QDate initial;
    } cases[] = {
        {"everything", {}, {}, true, true, QDate(1920, 1, 1), QDate(2101, 1, 1), today},
        {"no past", {}, {}, false, true, today, QDate(2101, 1, 1), today},
        {"no future", {}, {}, true, false, QDate(1920, 1, 1), today, today},
        {"end of a range", QDateTime(QDate(2024, 5, 1), QTime(12, 0), QTimeZone::utc()),
         QDateTime(QDate(2024, 5, 20), QTime(12, 0), QTimeZone::utc()), true, true,
         QDate(2024, 5, 20), QDate(2101, 1, 1), QDate(2024, 5, 20)},
        {"start after today without future",
         {},
         QDateTime(QDate(2024, 7, 1), QTime(12, 0), QTimeZone::utc()),
         true,
         false,
         QDate(2024, 7, 1),
         QDate(2024, 7, 1),
         QDate(2024, 7, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskResult<std::optional<QDate>> result(
            showCustomDatePicker(home, c.date, c.minDate, c.back, c.front));
        CustomDatePickerDialog* picker = dialog();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->calendar()->minimumDate(), c.first);
        EXPECT_EQ(picker->calendar()->maximumDate(), c.last);
        EXPECT_EQ(picker->calendar()->selectedDate(), c.initial);
        // Each picker is closed and awaited before the next row, so that dialog() finds the new
        // one on top and no route piles up.
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        finish(result);
    }
}

TEST_F(CustomDatePickerTest, ASmallWindowGetsAShorterDialog) {
    navigator.resize(1280, 400);
    TaskResult<std::optional<QDate>> result(showCustomDatePicker(home));
    ASSERT_NE(dialog(), nullptr);
    // In the fixture's 800 pixel window the dialog is 500 high; at 400 that would not fit, so it
    // shrinks to 360.
    EXPECT_EQ(dialog()->height(), 360);
    QTest::mouseClick(dialog()->cancelButton(), Qt::LeftButton);
    finish(result);
}

} // namespace
