/*
 * Checks the company list page from the request it sends to the widgets it shows. A test calls
 * start(), scripts the reply with serveList() and opens the page; the HTTP exchange then runs in
 * real time, while the search delay and the connection retries run on the virtual clock in
 * h_.time. For that reason tests advance the clock to release a timer and then spin the event loop
 * until the reply has been drawn. The backend's request log grows through a test, so the expected
 * counts are running totals that include the first load.
 */
#include "company_pages_harness.h"

#include "common_widget/common_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/permission/permission_gate.h"
#include "common_widget/pickers/common_date_picker.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/tables/table_rows_model.h"
#include "common_widget/views/disconnected_view.h"
#include "common_widget/views/no_data_widget.h"
#include "features/company/presentation/company_list/company_info_side_sheet.h"
#include "features/company/presentation/company_list/company_list_page_providers.h"
#include "features/company/presentation/company_list/company_list_settings_page.h"
#include "features/company/presentation/company_list/company_role_badge.h"
#include "utils/format/util_date_time_parser.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Reads one row as plain strings, one per column. A column without a cell gives an empty string,
// so the list keeps its length and positions still match the columns.
QStringList rowTexts(ReusableTable* table, int row) {
    QStringList texts;
    TableRowsModel* rows = table->view()->rows();
    for (int column = 0; column < rows->columnCount(); ++column) {
        const TableCell* cell = rows->cell(row, column);
        texts << (cell ? cell->text : QString());
    }
    return texts;
}

// Gathers the text of the labels at any depth below root; root's own text is not included.
QStringList labelTexts(const QWidget* root) {
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

} // namespace

class CompanyListPageTest : public CompanyPagesTest {
protected:
    // Needs start() first, because the page is built on the container and handed to the navigator.
    // It returns after settle(), which does not wait for the HTTP reply, so a test must still wait
    // for the content it expects.
    CompanyListSettingsPage* open(bool inSettingsPanel = true) {
        page_ = new CompanyListSettingsPage(*container_, inSettingsPanel);
        navigator_->setHome(page_);
        settle();
        return page_;
    }
    void waitForTable() {
        waitFor([this] { return page_->table() != nullptr; }, "the company table");
    }
    // Waits for request `count` and for the list it brings to be shown.
    void waitForRequest(int count) {
        // The backend logs a request before the page has handled the reply, so the second wait is
        // what makes the widgets worth checking. The test is "at least count", so a surplus
        // request does not fail here.
        waitFor([&] { return listRequests().size() >= count; }, "a list request");
        waitFor([this] { return !page_->refreshButton()->isLoading(); }, "the list");
    }
    void typeSearch(const QString& text) {
        QTest::keyClicks(page_->searchField()->lineEdit(), text);
    }

    // Set by open(); the wait and typing helpers dereference it, so they must come after that
    // call.
    CompanyListSettingsPage* page_ = nullptr;
};

TEST_F(CompanyListPageTest, DesktopTableShowsTheCompaniesTheUserBelongsTo) {
    start();
    serveList(QStringLiteral("company_list.json"));
    open();
    waitForTable();

    ASSERT_EQ(listRequests().size(), 1);
    EXPECT_TRUE(listRequests().first().query.isEmpty()) << "no filter, no query keys";
    ReusableTable* table = page_->table();
    // The expected date goes through the same formatter as the page, so the check follows the
    // app's date format instead of fixing one here.
    const QString created =
        UtilDateTimeParser::formatDate(QDateTime::fromString("2026-03-05T08:30:00Z", Qt::ISODate));
    EXPECT_EQ(rowTexts(table, 0),
              (QStringList{"1", created, "Acme Trading", "Aung Aung", "12", "OWNER", ""}));
    EXPECT_EQ(rowTexts(table, 1),
              (QStringList{"2", "-", "Beta Logistics", "Su Su", "4", "STAFF", ""}));
    // The third company has no values for these fields, and each gap is shown as a dash. The first
    // column is the row number counted from 1, so row index 2 reads "3".
    EXPECT_EQ(rowTexts(table, 2), (QStringList{"3", "-", "-", "-", "-", "-", ""}));
    EXPECT_TRUE(labelTexts(page_).contains("Company List"));
    EXPECT_EQ(page_->searchField()->hintText(), "Search");
    // The default permissions of start() include switch_company, which is what opens this gate.
    ASSERT_TRUE(page_->switchGate()->isGranted());

    // The row's action opens the information sheet of that company.
    const TableCell* action = table->view()->rows()->cell(1, 6);
    // Column 6 is the last one. Its text is empty in the rows above because it carries an action
    // instead, and row index 1 is the second company, hence c-2 below.
    ASSERT_TRUE(action && action->actions.size() == 1);
    EXPECT_EQ(action->actions.first().iconPath, "assets/svgs/search.svg");
    action->actions.first().onTap();
    settle();
    auto* sheet = navigator_->findChild<CompanyInfoSideSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->company().id, "c-2");
}

TEST_F(CompanyListPageTest, RoleBadgesHighlightManagersOwnersAndAdmins) {
    struct Case {
        std::optional<QString> role;
        QString text;
        bool highlighted;
    };
    // The role is matched without regard to case. "staff" gets a badge without the highlight,
    // while an empty and an absent role both become a dash and count as plain.
    const Case cases[] = {
        {"owner", "OWNER", true},   {"OWNER", "OWNER", true},  {"Manager", "MANAGER", true},
        {"admin", "ADMIN", true},   {"staff", "STAFF", false}, {"", "-", false},
        {std::nullopt, "-", false},
    };
    for (const Case& c : cases) {
        CompanyRoleBadge badge(c.role);
        EXPECT_EQ(badge.text(), c.text) << c.role.value_or("(none)").toStdString();
        EXPECT_EQ(badge.isHighlighted(), c.highlighted) << c.text.toStdString();
        EXPECT_EQ(badge.isPlain(), c.text == "-");
    }
    // Unlike the badge, which is all capitals, this helper raises only the first letter.
    EXPECT_EQ(formatCompanyRoleName(QStringLiteral("manager")), "Manager");
}

TEST_F(CompanyListPageTest, SearchIsDebouncedTrimmedAndSentOnlyWhenItChanges) {
    start();
    serveList(QStringLiteral("company_list.json"));
    open();
    waitForTable();

    // The second burst comes 300 ms after the first. With a timer that did not restart, the search
    // would go out 100 ms later; instead nothing is sent at 399 ms after the last key, and the
    // 400th releases it.
    typeSearch(QStringLiteral(" Be"));
    h_.time.advance(300);
    typeSearch(QStringLiteral("ta "));
    h_.time.advance(399);
    settle();
    EXPECT_EQ(listRequests().size(), 1) << "the wait restarts with each keystroke";
    h_.time.advance(1);
    waitForRequest(2);
    EXPECT_EQ(listRequests().last().query.queryItemValue("search"), "Beta");
    EXPECT_EQ(page_->searchField()->text(), " Beta ") << "the field keeps what was typed";

    // The field now holds more blanks, but trimming still gives "Beta", which equals the last
    // search sent, so no third request may follow.
    typeSearch(QStringLiteral("  "));
    h_.time.advance(400);
    settle();
    // Virtual time does not move sockets. This short real wait gives an unwanted request the
    // chance to reach the backend before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(listRequests().size(), 2) << "only blanks around the word changed";

    // Clearing the field is a change from "Beta" to nothing, so it is sent, and the search key is
    // left out rather than sent empty.
    page_->searchField()->lineEdit()->selectAll();
    QTest::keyClick(page_->searchField()->lineEdit(), Qt::Key_Backspace);
    h_.time.advance(400);
    waitForRequest(3);
    EXPECT_FALSE(listRequests().last().query.hasQueryItem("search"));
}

TEST_F(CompanyListPageTest, DatesAreSentAsDaysAndRefreshClearsTheWholeFilter) {
    start();
    serveList(QStringLiteral("company_list.json"));
    open();
    waitForTable();
    auto& filter = container_->read(companyListFilterProvider);

    // A date change is sent without advancing the clock; only typed text waits for the 400 ms
    // delay.
    filter.setEndDate(QDate(2026, 3, 31));
    waitForRequest(2);
    QUrlQuery query = listRequests().last().query;
    EXPECT_EQ(query.queryItemValue("end_date"), "2026-03-31");
    EXPECT_FALSE(query.hasQueryItem("start_date"));
    EXPECT_FALSE(query.hasQueryItem("search"));
    EXPECT_EQ(page_->endDatePicker()->value(), QDate(2026, 3, 31));

    filter.setStartDate(QDate(2026, 1, 1));
    waitForRequest(3);
    typeSearch(QStringLiteral("Acme"));
    h_.time.advance(400);
    waitForRequest(4);
    // The filter accumulates: the search request still carries both dates set earlier.
    query = listRequests().last().query;
    EXPECT_EQ(query.queryItemValue("start_date"), "2026-01-01");
    EXPECT_EQ(query.queryItemValue("end_date"), "2026-03-31");
    EXPECT_EQ(query.queryItemValue("search"), "Acme");

    QTest::mouseClick(page_->refreshButton(), Qt::LeftButton);
    waitForRequest(5);
    EXPECT_TRUE(listRequests().last().query.isEmpty());
    EXPECT_TRUE(page_->searchField()->text().isEmpty());
    EXPECT_FALSE(page_->startDatePicker()->value().has_value());
    EXPECT_FALSE(page_->endDatePicker()->value().has_value());
    // Comparing with a default-constructed state covers the filter itself, beyond the three fields
    // on the page.
    EXPECT_EQ(container_->read(companyListFilterProvider).state(), CompanyListFilterState{});
}

TEST_F(CompanyListPageTest, FailuresShowTheErrorPanelOrTheDisconnectedView) {
    start();
    serveList(QStringLiteral("company_list_refused_403.json"), 403);
    open();
    // Content alone is not enough, since the page may show something while loading; the refresh
    // button tells when the reply has been handled.
    waitFor([this] { return page_->listContent() && !page_->refreshButton()->isLoading(); },
            "the error");
    auto* message = page_->findChild<QLabel*>(QStringLiteral("errorMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().startsWith("Failed to load companies: "))
        << message->text().toStdString();
    // The text must be longer than its prefix, so a reason has to follow the colon.
    EXPECT_GT(message->text().size(), QStringLiteral("Failed to load companies: ").size());

    h_.refuseConnections();
    QTest::mouseClick(page_->refreshButton(), Qt::LeftButton);
    // Connection faults are retried on the virtual clock before they are reported.
    waitFor(
        [this] {
            // The condition itself moves the clock to the next timer on each pass. Without that
            // the retry delays would never elapse and the wait would time out.
            h_.time.advanceToNextTimer();
            return page_->findChild<DisconnectedView*>() != nullptr;
        },
        "the disconnected view");

    // Both steps must precede the retry click: the connection has to be accepted again, and the
    // route still answers 403 until the list is served anew.
    h_.acceptConnections();
    serveList(QStringLiteral("company_list.json"));
    auto* view = page_->findChild<DisconnectedView*>();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->retryButton(), Qt::LeftButton);
    waitForTable();
}

TEST_F(CompanyListPageTest, WithoutATokenNothingIsRequestedAndNoDataIsShown) {
    // The session still has a user and a current company; only the token is absent. A list is
    // ready on the backend, so the empty view cannot be blamed on a missing reply.
    start({}, /*signedIn=*/false);
    serveList(QStringLiteral("company_list.json"));
    open();
    settle();
    auto* empty = qobject_cast<NoDataWidget*>(page_->listContent());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->message(), "No data here");
    EXPECT_TRUE(listRequests().isEmpty());
}

TEST_F(CompanyListPageTest, SmallWindowsShowCardsAndNoSwitchWithoutThePermission) {
    start({QStringLiteral("edit_company")});
    serveList(QStringLiteral("company_list_filtered.json"));
    // start() sizes the window to 1280 x 800, so the resize has to come after it, and before
    // open() so that the page is first laid out narrow.
    navigator_->resize(800, 700);
    open(/*inSettingsPanel=*/false);
    waitFor([this] { return !page_->cards().isEmpty(); }, "the company cards");

    EXPECT_FALSE(page_->isDesktopLayout());
    EXPECT_FALSE(page_->switchGate()->isGranted());
    // A denied gate has no content at all, as opposed to a hidden switch.
    EXPECT_EQ(page_->switchGate()->content(), nullptr);
    ASSERT_EQ(page_->cards().size(), 1);
    const QStringList texts = labelTexts(page_->cards().first());
    // The dash stands for a value the company does not have, as in the table.
    for (const char* text : {"Beta Logistics", "Su Su", "STAFF", "Members: 4", "-"}) {
        EXPECT_TRUE(texts.contains(text)) << text;
    }

    QTest::mouseClick(page_->cards().first(), Qt::LeftButton);
    settle();
    auto* sheet = navigator_->findChild<CompanyInfoSideSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->company().name, "Beta Logistics");
}
