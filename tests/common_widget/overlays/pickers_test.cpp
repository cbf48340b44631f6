/*
 * Drives the date and time fields and their dialogs as a user would, by clicks, keys and typed
 * text inside a 1280 by 800 navigator. A field opens its dialog as a modal route, which dialog()
 * finds through the current route, and a confirmed choice comes back through the field's callback.
 * The time picker is also opened directly through CalendarUtil, where the answer arrives as the
 * result of a task. A route depth of 1 means that no dialog is open over the home page.
 */
#include "common_widget/pickers/calendar_util.h"
#include "common_widget/pickers/common_date_picker.h"
#include "common_widget/pickers/common_time_picker.h"
#include "common_widget/pickers/time_picker_dial.h"
#include "common_widget/pickers/time_picker_dialog.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "shared/date_picker/custom_date_picker.h"

#include "framework/async/coro.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PickersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Navigator::setAnimationsEnabled(false);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(1280, 800);
        home_ = new QWidget;
        // The layout must exist before add() is called, because add() puts its field into
        // home_->layout().
        new QVBoxLayout(home_);
        navigator_->setHome(home_);
        scope_ = new AppLocalizationsScope(navigator_.get());
        navigator_->show();
    }

    template <class T> T* add(T* field) {
        home_->layout()->addWidget(field);
        field->show();
        // Lets the pending layout run, so that the field has its real size before a test reads its
        // height or clicks a position in it.
        QApplication::processEvents();
        return field;
    }

    // Gives null both when the current route is not modal and when its content is another type, so
    // tests check the pointer before they use it.
    template <class T> T* dialog() const {
        auto* route = qobject_cast<ModalRoute*>(navigator_->currentRoute());
        return route ? qobject_cast<T*>(route->content()) : nullptr;
    }

    // The icon sits inside the field and is no widget of its own, so the click goes to the field
    // at the icon's centre and the field decides what it means.
    static void tapIcon(PickerField* field) {
        QTest::mouseClick(field, Qt::LeftButton, {}, field->iconRect().center());
    }

    std::unique_ptr<Navigator> navigator_;
    QWidget* home_ = nullptr;
    AppLocalizationsScope* scope_ = nullptr;
};

// The same icon has two jobs: without a value it opens the dialog, with a value and a clear
// callback it calls that callback and opens nothing.
TEST_F(PickersTest, TheDateFieldShowsItsValueAndClearsWithoutOpeningTheDialog) {
    int cleared = 0;
    std::optional<QDate> changed;
    auto* field = add(new CommonDatePicker(QStringLiteral("Start date")));
    field->setOnClear([&cleared] { ++cleared; });
    field->setOnChanged([&changed](QDate date) { changed = date; });
    EXPECT_EQ(field->height(), 40); // desktop-size window
    EXPECT_EQ(field->shownText(), QStringLiteral("Start date"));

    tapIcon(field); // no value: the calendar icon opens the dialog like the field
    EXPECT_EQ(cleared, 0);
    ASSERT_NE(dialog<CustomDatePickerDialog>(), nullptr);
    // Cancelling must close the route and leave onChanged uncalled, so the optional stays empty.
    QTest::mouseClick(dialog<CustomDatePickerDialog>()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(navigator_->depth(), 1);
    EXPECT_FALSE(changed);

    field->setValue(QDate(2024, 3, 5));
    // Both languages must show the same day-month-year text with Western digits, unlike the time
    // field, whose text follows the language.
    for (const AppLocale& locale : {AppLocale::english(), AppLocale::myanmar()}) {
        scope_->setLocale(locale);
        EXPECT_EQ(field->shownText(), QStringLiteral("05-03-2024"))
            << locale.languageCode.toStdString();
    }
    scope_->setLocale(AppLocale::english());

    tapIcon(field);
    // A clear tap reports to the callback but leaves the field's value in place: the dialog opened
    // next still starts on 5 March. Emptying the field is up to the owner.
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(navigator_->depth(), 1);

    // x 20 is near the left end, away from the icon, so this click opens the dialog even though
    // the field has a value.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(20, field->height() / 2));
    auto* picker = dialog<CustomDatePickerDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->calendar()->selectedDate(), QDate(2024, 3, 5));
    picker->calendar()->setSelectedDate(QDate(2024, 3, 9));
    QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(changed, QDate(2024, 3, 9));
}

TEST_F(PickersTest, TheTimeFieldShowsTheTwelveHourClockInTheInterfaceLanguage) {
    auto* field = add(new CommonTimePicker(QStringLiteral("Time")));
    field->setValue(QTime(9, 5));
    EXPECT_EQ(field->shownText(), QStringLiteral("9:05 AM"));
    scope_->setLocale(AppLocale::myanmar());
    const QString myanmar = field->shownText();
    EXPECT_NE(myanmar, QStringLiteral("9:05 AM"));
    // The expected text is built with QLocale instead of being written out, so it follows the
    // locale data of the Qt in use.
    EXPECT_EQ(myanmar, QLocale(QLocale::Burmese, QLocale::Myanmar)
                           .toString(QTime(9, 5), QStringLiteral("h:mm AP")));

    // The dialog's own labels stay English.
    field->openPicker();
    auto* picker = dialog<TimePickerDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->confirmButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(picker->amButton()->text(), QStringLiteral("AM"));
    EXPECT_FALSE(picker->use24HourFormat());
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    scope_->setLocale(AppLocale::english());
}

// A value alone does not turn the icon into a clear button; the callback has to be set too.
TEST_F(PickersTest, TheTimeFieldsClearIconClearsOnlyWithOnClear) {
    std::optional<QTime> changed;
    auto* field = add(new CommonTimePicker(QStringLiteral("Time")));
    field->setOnChanged([&changed](QTime time) { changed = time; });
    field->setValue(QTime(14, 30));

    tapIcon(field); // no onClear: a tap like any other
    auto* picker = dialog<TimePickerDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->time(), QTime(14, 30));
    EXPECT_TRUE(picker->isPm());
    QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
    // Nothing was altered in the dialog, yet OK still reports the time: onChanged follows a
    // confirmation, not a difference in value.
    EXPECT_EQ(changed, QTime(14, 30));
    EXPECT_EQ(navigator_->depth(), 1);

    int cleared = 0;
    field->setOnClear([&cleared] { ++cleared; });
    tapIcon(field);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(navigator_->depth(), 1);
}

TEST_F(PickersTest, TheTimePickerStartsAtMidnightOnTheTwentyFourHourClockByDefault) {
    // The dialog has to be open as soon as this call returns, since it is looked up right after
    // without running the event loop. TaskResult holds the answer until the dialog closes.
    TaskResult<std::optional<QTime>> picked(
        CalendarUtil::showCustomTimePicker(home_, std::nullopt));
    auto* picker = dialog<TimePickerDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->time(), QTime(0, 0));
    EXPECT_TRUE(picker->use24HourFormat());
    // The 24-hour clock has no AM and PM buttons, so the accessor gives null; check it before
    // clicking.
    EXPECT_EQ(picker->amButton(), nullptr);
    EXPECT_EQ(picker->hourSegment()->text(), QStringLiteral("00"));
    EXPECT_EQ(picker->titleLabel()->text(), QStringLiteral("Select time"));

    // Hour on the dial (inner ring: 13–23), then the dial moves on to the minutes.
    TimePickerDial* dial = picker->dial();
    QTest::mouseClick(dial, Qt::LeftButton, {}, dial->positionOf(17).toPoint());
    EXPECT_EQ(picker->time().hour(), 17);
    EXPECT_FALSE(picker->selectingHour());
    // The position has to be asked for after the hour is picked, because the dial now shows
    // minutes and 25 has no place among the hours.
    QTest::mouseClick(dial, Qt::LeftButton, {}, dial->positionOf(25).toPoint());
    EXPECT_EQ(picker->time(), QTime(17, 25));
    QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(picked.isDone());
    EXPECT_EQ(picked.get(), QTime(17, 25));

    // Dismissed: nothing.
    TaskResult<std::optional<QTime>> dismissed(
        CalendarUtil::showCustomTimePicker(home_, QTime(8, 0)));
    // Escape finishes the task with an empty optional, which keeps a dismissal distinct from a
    // chosen midnight.
    QTest::keyClick(dialog<TimePickerDialog>(), Qt::Key_Escape);
    ASSERT_TRUE(dismissed.isDone());
    EXPECT_FALSE(dismissed.get().has_value());
}

TEST_F(PickersTest, TypedTimesAreCheckedBeforeTheyAreTaken) {
    // Opens in typing mode on the 12-hour clock, which the last argument selects; that is why the
    // PM button exists here and why an hour of 0 is refused.
    TaskResult<std::optional<QTime>> picked(CalendarUtil::showCustomTimePicker(
        home_, QTime(9, 0), TimePickerEntryMode::input, QStringLiteral("Reminder"), false));
    auto* picker = dialog<TimePickerDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->titleLabel()->text(), QStringLiteral("Reminder"));
    EXPECT_EQ(picker->hourField()->text(), QStringLiteral("9"));
    // Each typed field is named by its caption for screen readers.
    EXPECT_EQ(picker->hourField()->accessibleName(), QStringLiteral("Hour"));
    EXPECT_EQ(picker->minuteField()->accessibleName(), QStringLiteral("Minute"));

    picker->hourField()->setText(QStringLiteral("0")); // not on the 12-hour clock
    QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
    // A refused entry must leave the task unfinished and the dialog open with its error showing,
    // so the user can correct the text.
    EXPECT_FALSE(picked.isDone());
    EXPECT_TRUE(picker->errorLabel()->isVisible());

    picker->hourField()->setText(QStringLiteral("7"));
    picker->minuteField()->setText(QStringLiteral("30"));
    QTest::mouseClick(picker->pmButton(), Qt::LeftButton);
    QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(picked.isDone());
    // 7:30 with PM becomes 7 + 12 = 19 hours.
    EXPECT_EQ(picked.get(), QTime(19, 30));
}

} // namespace
