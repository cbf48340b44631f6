/*
 * Checks how the month grid is laid out, how the picker dialog answers, and which chips the date
 * range row shows. The dialog tests run in a shown Navigator that the fixture builds anew for each
 * test. The dialog is started as a coroutine held in a TaskResult; clicks then drive it, and the
 * result is read once the task is done. Texts and the first weekday depend on QLocale's
 * process-wide default, so it is set before widgets are built and put back to C afterwards.
 */
#include "features/conversation/presentation/report/widgets/report_date_range_row.h"
#include "features/conversation/presentation/report/widgets/report_date_time_picker_dialog.h"
#include "features/conversation/presentation/report/widgets/report_schedule_chip.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations_scope.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QDate reportDay(int month, int day) {
    return QDate(2026, month, day);
}

class ReportPickerDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // US English makes the week start on Sunday and gives the English month names that the
        // dialog assertions compare with.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Navigator::setAnimationsEnabled(false);
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        navigator->setHome(new QLabel(QStringLiteral("home")));
        new AppLocalizationsScope(navigator.get());
        navigator->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    }
    void TearDown() override {
        // Destroying the navigator may leave objects queued through deleteLater. They are flushed
        // here because processEvents does not deliver DeferredDelete events by itself.
        navigator.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QLocale::setDefault(QLocale::c());
    }

    // Looked up afresh on each call, so it gives null when no dialog is open and no pointer
    // outlives a closed one.
    ReportDateTimePickerDialog* dialog() {
        QCoreApplication::processEvents();
        return navigator->findChild<ReportDateTimePickerDialog*>();
    }

    // QPoint(0, 0) counts as null and stands for a day without a cell. A disabled day still has a
    // centre, so it can be tapped to show that nothing happens. A failed ASSERT leaves this
    // helper, not the calling test.
    void tapDay(const QDate& day) {
        ReportCalendarGrid* grid = dialog()->calendar();
        const QPoint centre = grid->cellCentre(day);
        ASSERT_FALSE(centre.isNull());
        QTest::mouseClick(grid, Qt::LeftButton, {}, centre);
    }

    ProviderContainer container;
    std::unique_ptr<Navigator> navigator;
};

} // namespace

TEST(ReportCalendarLayout, LeadingCellsAndRowsFollowTheFirstWeekday) {
    struct Case {
        const char* name;
        QDate month;
        Qt::DayOfWeek first;
        int offset;
        int rows;
    };
    // The offset is the number of cells before the 1st, and the rows are offset plus days, divided
    // by seven and rounded up. March 2026 starts on a Sunday: Monday first gives 6 + 31 = 37
    // cells, hence 6 rows.
    for (const Case& c : std::vector<Case>{
             {"February 2026 starts on Sunday, Sunday first", QDate(2026, 2, 1), Qt::Sunday, 0, 4},
             {"the same month, Monday first", QDate(2026, 2, 1), Qt::Monday, 6, 5},
             {"March 2026, Monday first", QDate(2026, 3, 1), Qt::Monday, 6, 6},
             {"leap February 2024 from Thursday", QDate(2024, 2, 1), Qt::Sunday, 4, 5},
             {"February 2021 starts on Monday, Monday first", QDate(2021, 2, 1), Qt::Monday, 0, 4},
         }) {
        const ReportCalendarLayout layout = ReportCalendarLayout::of(c.month, c.first);
        EXPECT_EQ(layout.offset, c.offset) << c.name;
        EXPECT_EQ(layout.rows, c.rows) << c.name;
        // With offset 6, March 2026 starts its grid on 23 February, a Monday.
        EXPECT_EQ(layout.firstCell, c.month.addDays(-c.offset)) << c.name;
    }
}

TEST_F(ReportPickerDialogTest, BoundMutesEarlierDaysAndOkReturnsThePickedMoment) {
    const ReportMoment bound{reportDay(3, 10), QTime(14, 0)};
    // No value is passed in, so the dialog takes its opening month, March, from the bound. The
    // task stays pending until a button closes the dialog.
    TaskResult<std::optional<ReportDateTimePickerResult>> result(
        showReportDateTimePicker(navigator.get(), container, std::nullopt, bound));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->dateValue()->text(), "Select date");
    EXPECT_EQ(dialog()->timeValue()->text(), "Add Time");
    EXPECT_EQ(dialog()->monthMenuButton()->text().left(3), "Mar");
    EXPECT_EQ(dialog()->weekdayLabels().first()->text(), "S");
    EXPECT_FALSE(dialog()->okButton()->isEnabled());
    EXPECT_FALSE(dialog()->calendar()->isCellEnabled(reportDay(3, 9)));
    tapDay(reportDay(3, 9));
    EXPECT_EQ(dialog()->dateValue()->text(), "Select date");
    tapDay(reportDay(3, 10));
    EXPECT_EQ(dialog()->dateValue()->text(), "10 Mar 2026");
    EXPECT_TRUE(dialog()->okButton()->isEnabled()) << "the bound's day without a time";

    // The picked day stays highlighted in a leading cell of the next month, inert.
    QTest::mouseClick(dialog()->nextMonthButton(), Qt::LeftButton);
    EXPECT_EQ(dialog()->monthMenuButton()->text().left(3), "Apr");
    // 31 March lies after the bound, so it is being outside the shown month that disables it here.
    EXPECT_FALSE(dialog()->calendar()->isCellEnabled(reportDay(3, 31)));

    QTest::mouseClick(dialog()->okButton(), Qt::LeftButton);
    ASSERT_TRUE(result.isDone());
    ASSERT_TRUE(result.get().has_value());
    // The outer optional tells whether the dialog was answered; the inner value is the moment,
    // here a day without a time.
    EXPECT_EQ(result.get()->value, (ReportMoment{reportDay(3, 10), std::nullopt}));
}

TEST_F(ReportPickerDialogTest, ClearGivesAnUnsetValueAndCancelGivesNothing) {
    struct Case {
        const char* name;
        // A function rather than a button pointer, since each case opens its own dialog.
        std::function<QPushButton*(ReportDateTimePickerDialog*)> button;
        bool answered;
    };
    for (const Case& c : std::vector<Case>{
             {"Clear", [](auto* d) { return d->clearButton(); }, true},
             {"Cancel", [](auto* d) { return d->cancelButton(); }, false},
         }) {
        TaskResult<std::optional<ReportDateTimePickerResult>> result(showReportDateTimePicker(
            navigator.get(), container, ReportMoment{reportDay(5, 2), QTime(9, 5)}, std::nullopt));
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->timeValue()->text(), "09:05") << c.name;
        QTest::mouseClick(c.button(dialog()), Qt::LeftButton);
        // Removes the closed dialog at once, so that dialog() in the next case cannot find the old
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(result.isDone()) << c.name;
        EXPECT_EQ(result.get().has_value(), c.answered) << c.name;
        // After Cancel the result is empty and must not be dereferenced.
        if (c.answered) {
            EXPECT_EQ(result.get()->value, std::nullopt) << c.name;
        }
    }
}

TEST(ReportDateRangeRowTest, EndsChipsPlaceholdersAndClearButtons) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const ReportMoment to{reportDay(3, 11), QTime(9, 5)};
    const auto noop = [] {};
    struct Case {
        const char* name;
        ReportDateRangeRow::Params params;
        std::optional<QString> fromText; // none: no From end
        std::optional<QString> toText;
        bool fromClear;
        bool toClear;
    };
    // Pick callbacks make an end editable, so it shows a placeholder when empty. Without them an
    // end lacking a moment gets no chip. A clear button needs a moment as well as its callback,
    // and compact shortens the placeholders but not a set date.
    const std::vector<Case> cases = {
        {"editable, desktop, empty",
         {.onPickFrom = noop, .onPickTo = noop, .onClearFrom = noop, .onClearTo = noop},
         "Start Date/Time",
         "End Date/Time",
         false,
         false},
        {"editable, compact, only To",
         {.to = to,
          .onPickFrom = noop,
          .onPickTo = noop,
          .onClearFrom = noop,
          .onClearTo = noop,
          .compact = true},
         "Start Date",
         "11 Mar 2026, 09:05",
         false,
         true},
        {"read-only with only From",
         {.from = ReportMoment{reportDay(3, 10), std::nullopt}},
         "10 Mar 2026",
         std::nullopt,
         false,
         false},
    };
    for (const Case& c : cases) {
        ReportDateRangeRow row(c.params);
        // A missing chip becomes nullopt, which keeps it apart from a chip with empty text.
        EXPECT_EQ(row.fromChip() ? std::optional(row.fromChip()->text()) : std::nullopt, c.fromText)
            << c.name;
        EXPECT_EQ(row.toChip() ? std::optional(row.toChip()->text()) : std::nullopt, c.toText)
            << c.name;
        EXPECT_EQ(row.fromChip() && row.fromChip()->clearButton(), c.fromClear) << c.name;
        EXPECT_EQ(row.toChip() && row.toChip()->clearButton(), c.toClear) << c.name;
    }
    ReportDateRangeRow empty({});
    EXPECT_TRUE(empty.isHidden());

    int picks = 0;
    int clears = 0;
    ReportDateRangeRow row(
        {.to = to, .onPickTo = [&] { ++picks; }, .onClearTo = [&] { ++clears; }});
    row.resize(600, 40);
    row.show();
    QTest::mouseClick(row.toChip()->clearButton(), Qt::LeftButton);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(picks, 0) << "the cross runs only the clear action";
    // Aims near the top left corner instead of the default centre, to hit the chip itself and not
    // its cross.
    QTest::mouseClick(row.toChip(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(picks, 1);
    QLocale::setDefault(QLocale::c());
}
