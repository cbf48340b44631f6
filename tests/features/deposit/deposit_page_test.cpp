/*
 * Tests the deposit money page with its balance card, ledger, filter bar, receipt downloads and
 * side sheets. The backend handlers answer from the fixture's balance, rows and requests at the
 * moment a request comes in, so a test changes the server's data by assigning these and then
 * opening a page or invalidating a provider. Tests act on widgets or notifiers, wait with until()
 * for a request or a shown result, and then check the widgets, the provider state and the queries
 * sent. The policy text test at the end needs none of this.
 */
#include "deposit_wallet_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/tables/common_data_table.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/views/async_value_widget.h"
#include "core/socket/families/deposit_socket_provider.h"
#include "fake_http_responder.h"
#include "features/deposit/presentation/offered/deposit_date_field.h"
#include "features/deposit/presentation/offered/deposit_detail_line.h"
#include "features/deposit/presentation/offered/deposit_filter_bar.h"
#include "features/deposit/presentation/offered/deposit_row_action_button.h"
#include "features/deposit/presentation/offered/deposit_transaction_table.h"
#include "features/deposit/presentation/pages/deposit_money_page.h"
#include "features/deposit/presentation/widgets/deposit_balance_card.h"
#include "features/deposit/presentation/widgets/deposit_ledger_body.h"
#include "features/deposit/presentation/widgets/deposit_policy_side_sheet.h"
#include "features/deposit/presentation/widgets/deposit_request_detail_sheet.h"
#include "features/deposit/presentation/widgets/deposit_requests_side_sheet.h"
#include "features/deposit/presentation/widgets/deposit_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"

#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrlQuery>

namespace {

// Builds a ledger entry as the backend sends it, with the amount as a decimal string: 5000 becomes
// "5000.00" and -100 becomes "-100.00". Without a source the source_id key is left out altogether,
// and such a row offers no receipt.
QJsonObject ledgerRow(int n, const char* type, qint64 amount, const QString& source = {}) {
    QJsonObject row{{"id", QStringLiteral("txn-%1").arg(n)},
                    {"entry_type", type},
                    {"description", QStringLiteral("Row %1").arg(n)},
                    {"amount", QString::number(amount) + QStringLiteral(".00")},
                    {"created_at", "2026-03-02T04:30:00Z"}};
    if (!source.isEmpty()) {
        row.insert("source_id", source);
    }
    return row;
}

// One page of `all`, `perPage` a page, as the server pages it.
QJsonObject pageOf(const QJsonArray& all, int page, int perPage) {
    // Rounds up, with one page as the least: 15 rows at 6 a page give (15 + 5) / 6 = 3, while no
    // rows give 5 / 6 = 0, raised to 1.
    const int last = std::max(1, int((all.size() + perPage - 1) / perPage));
    QJsonArray rows;
    // Page 3 of 15 rows at 6 a page runs from index 12 to min(15, 18), so it holds three rows. A
    // page past the end starts beyond the limit and comes back with no rows.
    for (int i = (page - 1) * perPage; i < std::min<int>(all.size(), page * perPage); ++i) {
        rows.append(all[i]);
    }
    return QJsonObject{{"data", rows},
                       {"meta", DepositWalletTest::meta(page, last, perPage, int(all.size()))}};
}

// A request without a page number yields an empty string, which toInt() turns into 0, so it is
// read as page 1.
int queryPage(const FakeHttpRequest& request) {
    return std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
}

// Serves the balance, the ledger and the requests from members that a test can fill before or
// after the page opens. The helpers look up widgets and providers anew at each call, so they
// follow a page or container that was replaced during the test.
class DepositPageTest : public DepositWalletTest {
protected:
    void SetUp() override {
        DepositWalletTest::SetUp();
        // The handler captures this and reads balance when a request arrives. A new value
        // therefore shows after the next fetch, not on assignment.
        h.backend.on("GET", "/deposit/balance", [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(
                200, QJsonObject{{"data", QJsonObject{{"balance", QString::number(balance)}}}});
        });
        // The ledger is served 6 rows a page and the requests 10, and the page numbers expected in
        // the tests rest on these sizes.
        h.backend.on("GET", "/deposit/transactions", [this](const FakeHttpRequest& request) {
            return FakeHttpReply::json(200, pageOf(rows, queryPage(request), 6));
        });
        // The requests are stored by status. A status with no entry gives an undefined value and
        // so an empty array, which is answered as an ordinary empty page and not as an error.
        h.backend.on("GET", "/deposit/requests", [this](const FakeHttpRequest& request) {
            const QString status = request.query.queryItemValue(QStringLiteral("status"));
            return FakeHttpReply::json(
                200, pageOf(requests.value(status).toArray(), queryPage(request), 10));
        });
    }

    // Replaces the home route with a new page and returns once the ledger shows data. The balance
    // is not waited for, so tests that read it need their own until(). The page uses the current
    // container, so makeContainer() has to come first.
    DepositMoneyPage* openPage(bool embedded = true) {
        page = new DepositMoneyPage(*container, embedded);
        navigator->setHome(page, QStringLiteral("deposit"));
        // EXPECT is used because gtest's ASSERT macros return without a value and do not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(until(
            [&] { return page->ledger()->view()->shown() == AsyncValueWidget::Shown::data; }));
        return page;
    }
    DepositTransactionTable* table() { return page->ledger()->table(); }
    DepositListNotifier& list() { return container->read(depositListProvider); }
    // Counts the ledger requests made so far, including the one from opening the page, so tests
    // compare with an earlier count or add up from 1.
    qsizetype ledgerFetches() const { return h.backend.requestsTo("/deposit/transactions").size(); }
    // Finds the last widget of the given type under the navigator, or null if there is none. A
    // closed sheet is still found until it has been deleted, so waiting for null means waiting for
    // its destruction.
    template <class W> W* sheetContent() {
        const QList<W*> found = navigator->findChildren<W*>();
        return found.isEmpty() ? nullptr : found.last();
    }

public:
    qint64 balance = 50000;
    QJsonArray rows;
    QJsonObject requests;
    // Becomes null by itself when the page is deleted, for example after a new home has replaced
    // it.
    QPointer<DepositMoneyPage> page;
};

} // namespace

TEST_F(DepositPageTest, AddDepositNeedsItsPermissionWhileRequestsAndPolicyStayOpen) {
    // The two sets differ in create_subscription alone, so that permission must decide whether the
    // add button exists.
    const struct {
        QSet<QString> permissions;
        bool add;
    } cases[] = {{{"view_subscription", "create_subscription"}, true},
                 {{"view_subscription"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.add);
        // A new container for each round, so the page is built with that round's permissions and
        // not with those cached by the last one.
        makeContainer(c.permissions);
        setCompany(QStringLiteral("c1"));
        openPage();
        EXPECT_EQ(page->balanceCard()->addButton() != nullptr, c.add);
        EXPECT_EQ(page->balanceCard()->companyLabel()->text(), QStringLiteral("Acme Trading"));
        page->openPolicy();
        ASSERT_TRUE(until([&] { return sheetContent<DepositPolicySideSheet>() != nullptr; }));
        // The policy sheet is closed with its own button and the requests sheet through the
        // navigator, so both ways out are covered.
        sheetContent<DepositPolicySideSheet>()->closeButton()->click();
        ASSERT_TRUE(until([&] { return sheetContent<DepositPolicySideSheet>() == nullptr; }));
        page->requestsButton()->click();
        ASSERT_TRUE(until([&] { return sheetContent<DepositRequestsSideSheet>() != nullptr; }));
        navigator->pop();
        ASSERT_TRUE(until([&] { return sheetContent<DepositRequestsSideSheet>() == nullptr; }));
    }
    // With the permission the button pushes the checkout.
    ASSERT_TRUE(page->balanceCard()->addButton() == nullptr);
    // The last round left a page without the button, so a new container with the permission and a
    // new page are needed.
    makeContainer({"view_subscription", "create_subscription"});
    openPage();
    page->balanceCard()->addButton()->click();
    EXPECT_EQ(navigator->currentRoute()->name(), QStringLiteral("deposit/checkout"));
}

TEST_F(DepositPageTest, TheEmptyLedgerSaysWhetherAFilterEmptiedIt) {
    openPage();
    ASSERT_TRUE(table()->emptyLabel());
    EXPECT_EQ(table()->emptyLabel()->text(), QStringLiteral("No transactions yet"));
    // isVisibleTo() asks whether the bar would be visible if the page were, so the answer does not
    // depend on the window itself being shown.
    EXPECT_FALSE(page->ledger()->paginationBar()->isVisibleTo(page));

    page->tabs()->setIndex(2);
    // Opening the page was the first fetch and the tab change is the second.
    ASSERT_TRUE(until([&] { return ledgerFetches() == 2; }));
    // The label has the same text before and after this fetch, so the text cannot show that the
    // reply has arrived. The loading state can.
    ASSERT_TRUE(
        until([&] { return !container->read(depositTransactionsProvider).state().isLoading(); }));
    EXPECT_EQ(table()->emptyLabel()->text(), QStringLiteral("No transactions yet"))
        << "a tab is no filter";

    QLineEdit* field = page->filterBar()->searchField()->lineEdit();
    QTest::keyClicks(field, QStringLiteral("zzz"));
    // Return applies the typed text as a filter and causes the third fetch. After that reply the
    // empty label must blame the filter.
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(until([&] { return ledgerFetches() == 3; }));
    ASSERT_TRUE(until([&] {
        return table()->emptyLabel() &&
               table()->emptyLabel()->text() == QStringLiteral("No transactions match your filter");
    }));
}

TEST_F(DepositPageTest, RowsAreNumberedAcrossPagesAndSignedWhateverTheirColour) {
    // Fifteen rows make three pages of 6, 6 and 3.
    for (int i = 1; i <= 15; ++i) {
        rows.append(ledgerRow(i, i % 2 ? "topup" : "expense", 1000 * i));
    }
    openPage();
    ASSERT_TRUE(table()->table());
    EXPECT_EQ(table()->firstNumber(), 1);
    EXPECT_TRUE(page->ledger()->paginationBar()->isVisibleTo(page));
    list().selectPage(3);
    // Numbering carries on across pages: two full pages come before the third, so its first row is
    // 2 * 6 + 1 = 13.
    ASSERT_TRUE(until([&] { return table()->firstNumber() == 13; }));
    EXPECT_EQ(table()->entries().size(), 3);
    EXPECT_EQ(table()->entries().first().description, QStringLiteral("Row 13"));
    EXPECT_EQ(page->ledger()->paginationBar()->currentPage(), 3);

    const struct {
        qint64 amount;
        const char* shown;
    } amounts[] = {{50000, "+50,000 Ks"}, {-1200, "-1,200 Ks"}, {0, "+0 Ks"}};
    for (const auto& c : amounts) {
        // Only the amount is set, so the sign has to come from it and not from the kind of entry.
        // Zero counts as positive and gets a plus.
        DepositTransaction entry;
        entry.amount = c.amount;
        EXPECT_EQ(formatDepositAmount(page, entry), QString::fromLatin1(c.shown));
    }
}

TEST_F(DepositPageTest, EveryRowOfTheRequestBeingReceiptedSpinsAndOnlyThose) {
    // Rows 1 and 3 belong to the same request R, row 4 to S, and row 2 has no source. This gives
    // three download buttons beside four detail buttons.
    rows = {ledgerRow(1, "topup", 5000, "R"), ledgerRow(2, "expense", -100),
            ledgerRow(3, "topup", 7000, "R"), ledgerRow(4, "topup", 9000, "S")};
    // The request fetch is held, so the receipt stays in the making.
    h.backend.onDeferred("GET", "/deposit/requests/R",
                         [](const FakeHttpRequest&, FakeHttpResponder*) {});
    // At this width the table shows its rows as cards, where the buttons are looked up. The size
    // is set before the page opens.
    navigator->resize(600, 900);
    openPage();
    ASSERT_TRUE(table()->cards());
    // Looks the buttons up at each call, as pointers kept from before a tap could be stale if the
    // cards were rebuilt.
    const auto downloads = [&] {
        return table()->cards()->findChildren<DepositRowActionButton*>(
            QStringLiteral("depositRowDownload"));
    };
    EXPECT_EQ(downloads().size(), 3) << "the expense has no receipt";
    EXPECT_EQ(table()
                  ->cards()
                  ->findChildren<DepositRowActionButton*>(QStringLiteral("depositRowView"))
                  .size(),
              4);
    // The tap is on row 1, but the busy state goes by request id, so row 3 spins as well while the
    // row of S stays idle.
    downloads().first()->tap();
    ASSERT_TRUE(until([&] { return !h.backend.requestsTo("/deposit/requests/R").isEmpty(); }));
    QStringList busy;
    for (DepositRowActionButton* button : downloads()) {
        busy << (button->isBusy() ? "busy" : "idle");
    }
    EXPECT_EQ(busy, (QStringList{"busy", "busy", "idle"}));
    // A tap on the other request's row waits for the first receipt.
    downloads().last()->tap();
    // The state holds a single downloading id. If the second tap started a download, S would
    // replace R and the spinners would move to the wrong rows.
    EXPECT_EQ(container->read(depositReceiptDownloadProvider).state().downloadingId,
              QStringLiteral("R"));
}

TEST_F(DepositPageTest, ABalanceUpdateRefetchesWithTheOldAmountStillShown) {
    rows = {ledgerRow(1, "topup", 5000, "R")};
    setCompany(QStringLiteral("c1"));
    openPage();
    // The balance is not covered by the wait in openPage(), so it gets its own. The old amount
    // must be on screen before the update for the later comparison to mean anything.
    ASSERT_TRUE(until([&] { return page->balanceCard()->amountText() == "50,000"; }));
    EXPECT_EQ(page->watchedCompanyId(), QStringLiteral("c1"));
    // The page keeps the company's channel provider alive, which is how live updates reach it.
    EXPECT_TRUE(container->exists(depositSocketProvider(QStringLiteral("c1"))));

    // Holds the open request so that the time between refetch and reply can be examined. The
    // QPointer becomes null if the responder is destroyed in the meantime.
    QPointer<FakeHttpResponder> held;
    h.backend.onDeferred(
        "GET", "/deposit/balance",
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held = responder; });
    const qsizetype ledgerBefore = ledgerFetches();
    // What the channel's BalanceUpdated runs.
    DepositSocketHandlers(*container).onBalanceUpdated(QJsonObject{{"balance", 75000}});
    ASSERT_TRUE(until([&] { return held != nullptr; }));
    // One balance update refetches both the balance and the ledger.
    ASSERT_TRUE(until([&] { return ledgerFetches() == ledgerBefore + 1; }));
    // The event already carried 75000, yet the card still reads 50,000: the event only triggers a
    // fetch, and the amount comes from the backend's reply.
    EXPECT_EQ(page->balanceCard()->amountText(), QStringLiteral("50,000"));
    // The card stays in its data state during the refetch and does not fall back to a loading
    // view.
    EXPECT_EQ(page->balanceCard()->amountView()->shown(), AsyncValueWidget::Shown::data);
    held->send(FakeHttpReply::json(200, QJsonObject{{"data", QJsonObject{{"balance", "75000"}}}}));
    ASSERT_TRUE(until([&] { return page->balanceCard()->amountText() == "75,000"; }));
}

TEST_F(DepositPageTest, WithoutACompanyIdNoChannelIsKeptButTheRestLoads) {
    for (const std::optional<QString>& id :
         {std::optional<QString>(), std::optional<QString>("")}) {
        // Each round gets its own container, so that a channel provider left from the round before
        // cannot affect the exists() check.
        makeContainer({"view_subscription"});
        setCompany(id, QString());
        rows = {ledgerRow(1, "topup", 5000)};
        openPage();
        EXPECT_TRUE(page->watchedCompanyId().isEmpty());
        EXPECT_FALSE(container->exists(depositSocketProvider(QString())));
        EXPECT_EQ(page->balanceCard()->companyLabel()->text(), QStringLiteral("-"));
        // The ledger and the balance do not depend on the channel and load all the same.
        EXPECT_EQ(table()->entries().size(), 1);
        ASSERT_TRUE(until([&] { return page->balanceCard()->amountText() == "50,000"; }));
    }
}

TEST_F(DepositPageTest, ReceiptOutcomesShowOnceAsToasts) {
    rows = {ledgerRow(1, "topup", 5000, "R")};
    serveRequest(request("R", "approved"));
    QTemporaryDir dir;
    openPage();
    // A copy of the entry, so it stays usable whatever happens to the table's own list during the
    // downloads.
    const DepositTransaction entry = table()->entries().first();
    // The location is the answer of the save dialog. A path in the temporary folder succeeds, no
    // path means that the user dismissed the dialog and hears nothing, and a path in a folder that
    // was not created makes the writing fail.
    const struct {
        std::optional<QString> location;
        QStringList toasts;
    } cases[] = {
        {dir.filePath("r.pdf"), {"Receipt saved"}},
        {std::nullopt, {}},
        {dir.filePath("missing/r.pdf"), {"Couldn't create the receipt PDF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.value_or("(dismissed)").toStdString());
        toasts.shown.clear();
        dialog->location = c.location;
        page->ledger()->download(entry);
        // Waits for the download to end and not for a toast, because the dismissed case shows
        // none.
        ASSERT_TRUE(until([&] {
            return !container->read(depositReceiptDownloadProvider).state().downloadingId;
        }));
        EXPECT_EQ(toasts.texts(), c.toasts);
        // The 2 s de-duplication of the same text is not what is tested here.
        h.time.advance(3000);
    }
    // A page opened again repeats no old toast.
    toasts.shown.clear();
    // The container is the same, so the state of the last download is still there. A new page must
    // react to changes and not replay the outcome it finds.
    openPage();
    EXPECT_TRUE(toasts.texts().isEmpty());
}

TEST_F(DepositPageTest, TheFilterBarOffersSearchThenResetAndSendsOnlyWhatChanged) {
    openPage();
    DepositFilterBar* bar = page->filterBar();
    QLineEdit* field = bar->searchField()->lineEdit();
    EXPECT_FALSE(bar->searchButton());
    EXPECT_FALSE(bar->resetButton());

    QTest::keyClicks(field, QStringLiteral("   "));
    EXPECT_FALSE(bar->searchButton()) << "blanks are no query";
    EXPECT_FALSE(bar->resetButton());

    field->clear();
    QTest::keyClicks(field, QStringLiteral("tokens"));
    ASSERT_TRUE(bar->searchButton());
    const qsizetype before = ledgerFetches();
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(until([&] { return ledgerFetches() == before + 1; }));
    // The wait above ends as soon as the first request is seen. These 100 ms, with a condition
    // that never holds, give a second one time to appear before the count is checked.
    spinUntil([] { return false; }, 100);
    EXPECT_EQ(ledgerFetches(), before + 1) << "Enter twice sends one request";
    EXPECT_TRUE(h.backend.requestsTo("/deposit/transactions")
                    .last()
                    .query.queryItemValue(QStringLiteral("search"))
                    .contains(QStringLiteral("tokens")));
    // Once the typed text has been applied there is nothing new to search for, so the search
    // button gives way to the reset button.
    EXPECT_FALSE(bar->searchButton());
    ASSERT_TRUE(bar->resetButton());

    field->clear();
    EXPECT_TRUE(bar->resetButton()) << "an emptied field leaves the applied filter";

    // Changing the tab fetches again and keeps the applied filter, so the reset that follows has
    // both a tab and a filter to deal with.
    page->tabs()->setIndex(1);
    ASSERT_TRUE(until([&] { return ledgerFetches() == before + 2; }));
    // Reset empties the field, the draft and the applied filter and fetches once more, with the
    // search key gone from the query. The tab is not part of the filter and is left as it was.
    bar->resetButton()->click();
    ASSERT_TRUE(until([&] { return ledgerFetches() == before + 3; }));
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(list().state().applied.isEmpty());
    EXPECT_TRUE(list().state().draft.isEmpty());
    EXPECT_EQ(list().state().tab, DepositTransactionType::topUp) << "the tab stays";
    EXPECT_FALSE(h.backend.requestsTo("/deposit/transactions")
                     .last()
                     .query.hasQueryItem(QStringLiteral("search")));
    EXPECT_FALSE(bar->resetButton());
    EXPECT_FALSE(bar->searchButton());

    // Only an end date is a draft to search; the end picker starts at the draft's start.
    list().editEndDate(QDate(2026, 3, 9));
    EXPECT_EQ(bar->endField()->shownText(), QStringLiteral("09 Mar 2026"));
    EXPECT_TRUE(bar->searchButton());
    // The start date was not touched, so its field still shows its placeholder.
    EXPECT_EQ(bar->startField()->shownText(), QStringLiteral("Start Date"));
    list().editStartDate(QDate(2026, 3, 1));
    // The start date limits the end picker, so a range that ends before it begins cannot be picked
    // there.
    EXPECT_EQ(bar->endField()->earliest(), QDate(2026, 3, 1));

    // The cross clears a date without opening the picker.
    list().editStartDate(QDate(2026, 3, 1));
    DepositDateField* start = bar->startField();
    // The click is aimed at the middle of the cross, in the field's own coordinates, because a
    // click elsewhere on the field is meant for the picker.
    QTest::mouseClick(start, Qt::LeftButton, {}, start->clearRect().center());
    EXPECT_FALSE(list().state().draft.startDate);
    EXPECT_EQ(navigator->currentRoute()->name(), QStringLiteral("deposit"));
}

TEST_F(DepositPageTest, TheRequestsSheetPagesByStatusAndStartsAgainOnPending) {
    QJsonArray approved;
    for (int i = 0; i < 25; ++i) {
        // The Latin-1 buffer is a temporary that lives until the end of this full expression, so
        // the pointer is valid during the call to request() and not after it.
        approved.append(request(QStringLiteral("a%1").arg(i).toLatin1().constData(), "approved"));
    }
    requests.insert("approved", approved);
    requests.insert("rejected", QJsonArray{request("r1", "rejected")});
    openPage();
    page->openRequests();
    ASSERT_TRUE(until([&] { return sheetContent<DepositRequestsSideSheet>() != nullptr; }));
    DepositRequestsSideSheet* sheet = sheetContent<DepositRequestsSideSheet>();
    ASSERT_TRUE(until([&] { return sheet->body()->shown() == AsyncValueWidget::Shown::data; }));
    // The marker may be the content widget itself, which findChild does not consider, so its
    // object name is checked too.
    EXPECT_TRUE(sheet->body()->content()->findChild<QLabel*>(QStringLiteral("depositNoRequests")) ||
                sheet->body()->content()->objectName() == QStringLiteral("depositNoRequests"));
    const auto lastQuery = [&] { return h.backend.requestsTo("/deposit/requests").last().query; };
    // The sheet opens on the pending tab, for which this test stored no requests.
    EXPECT_EQ(lastQuery().queryItemValue("status"), QStringLiteral("pending_verification"));

    sheet->tabs()->setIndex(1);
    ASSERT_TRUE(until([&] { return lastQuery().queryItemValue("status") == "approved"; }));
    container->read(depositRequestsQueryProvider).selectPage(3);
    ASSERT_TRUE(until([&] { return lastQuery().queryItemValue("page") == "3"; }));
    // The request for page 3 being sent does not mean that its rows are on screen. The bar's page
    // number shows that the new content has been built.
    ASSERT_TRUE(until([&] {
        auto* bar = sheet->body()->content()->findChild<CommonPaginationBar*>();
        return bar && bar->currentPage() == 3;
    }));
    // Approved cards offer the receipt beside the detail.
    EXPECT_EQ(sheet->body()
                  ->content()
                  ->findChildren<DepositRowActionButton*>(QStringLiteral("depositRequestDownload"))
                  .size(),
              5);

    sheet->tabs()->setIndex(2);
    ASSERT_TRUE(until([&] { return lastQuery().queryItemValue("status") == "rejected"; }));
    // Changing the status goes back to page 1. Keeping page 3 would ask for a page that the single
    // rejected request does not have.
    EXPECT_EQ(lastQuery().queryItemValue("page"), QStringLiteral("1"));
    ASSERT_TRUE(until([&] {
        return sheet->body()
                   ->content()
                   ->findChildren<QWidget*>(QStringLiteral("depositRequestCard"))
                   .size() == 1;
    }));
    EXPECT_FALSE(sheet->body()->content()->findChild<CommonPaginationBar*>())
        << "one page has no bar";
    EXPECT_TRUE(
        sheet->body()
            ->content()
            ->findChildren<DepositRowActionButton*>(QStringLiteral("depositRequestDownload"))
            .isEmpty());

    navigator->pop();
    ASSERT_TRUE(until([&] { return sheetContent<DepositRequestsSideSheet>() == nullptr; }));
    // The sheet must really be destroyed, not just popped, for its watch on the query provider to
    // end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The query goes with its last watcher, on the container's clock.
    h.time.advance(0);
    ASSERT_TRUE(until([&] { return !container->exists(depositRequestsQueryProvider); }));
    page->openRequests();
    ASSERT_TRUE(until([&] { return sheetContent<DepositRequestsSideSheet>() != nullptr; }));
    EXPECT_EQ(sheetContent<DepositRequestsSideSheet>()->tabs()->index(), 0);
    // The query was recreated with its defaults, so the rejected tab chosen before closing has
    // been forgotten.
    EXPECT_EQ(container->read(depositRequestsQueryProvider).state(), DepositRequestsQuery{});
    // Until the reopened sheet sends its request, the last query in the log is still the one from
    // the rejected tab.
    ASSERT_TRUE(
        until([&] { return lastQuery().queryItemValue("status") == "pending_verification"; }));
    EXPECT_EQ(lastQuery().queryItemValue("page"), QStringLiteral("1"));
}

TEST_F(DepositPageTest, TheRequestDetailShowsOnlyTheLinesARequestHas) {
    // Four lines appear in all three cases. An approved request adds its approval date and a
    // rejected one its reason. The slip image depends on a stored slip address, and the receipt
    // button on the approved status.
    const struct {
        const char* id;
        const char* status;
        QJsonObject extra;
        QStringList labels;
        bool slip;
        bool download;
    } cases[] = {
        {"p",
         "pending_verification",
         {{"invoice_no", ""}},
         {"Bank", "Transfer date", "Transaction No.", "Request Date"},
         false,
         false},
        {"a",
         "approved",
         {{"approved_at", "2026-03-03T05:00:00Z"},
          {"transaction_no", "TXN-9"},
          {"slip_url", "file:///etc/passwd"}},
         {"Bank", "Transfer date", "Transaction No.", "Request Date", "Approved Date"},
         true,
         true},
        {"r",
         "rejected",
         {{"reject_reason", "Blurred slip"}, {"transfer_date", QJsonValue()}},
         {"Bank", "Transfer date", "Transaction No.", "Request Date", "Reject Reason"},
         false,
         false},
    };
    openPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        serveRequest(request(c.id, c.status, c.extra));
        auto* detail = new DepositRequestDetailSheet(*container, QString::fromLatin1(c.id), page);
        // The sheet is built directly on the page and not pushed as a route. It needs a size and
        // show(), as isVisible() further down is true only if its ancestors are visible as well.
        detail->resize(460, 800);
        detail->show();
        ASSERT_TRUE(
            until([&] { return detail->body()->shown() == AsyncValueWidget::Shown::data; }));
        QStringList labels;
        QStringList values;
        // Labels and values are gathered in the order in which the lines are found, so the
        // comparison checks their order too and the indexes below refer to c.labels.
        for (DepositDetailLine* line : detail->findChildren<DepositDetailLine*>()) {
            labels << line->labelText()->text();
            values << line->valueText()->text();
        }
        EXPECT_EQ(labels, c.labels);
        auto* invoice = detail->findChild<QLabel*>(QStringLiteral("depositDetailInvoice"));
        EXPECT_EQ(invoice->text(), c.extra.contains("invoice_no") ? QStringLiteral("-")
                                                                  : QStringLiteral("INV-") + c.id);
        // These basic lines stay when their value is missing and show "-", unlike the approval
        // date and the reject reason, which are left out.
        if (QString::fromLatin1(c.id) == "p") {
            EXPECT_EQ(values[2], QStringLiteral("-")) << "no transaction number";
        }
        if (QString::fromLatin1(c.id) == "r") {
            EXPECT_EQ(values[1], QStringLiteral("-")) << "no transfer date";
        }
        auto* slip = detail->findChild<CommonCachedImage*>();
        EXPECT_EQ(slip != nullptr, c.slip);
        if (slip) {
            // A stored path goes to the content host, never to the disk.
            EXPECT_FALSE(slip->fullUrl().startsWith(QStringLiteral("file:")));
            EXPECT_EQ(slip->decodeWidthPx(), 900);
            // Loading the slip ends in failure here, and the sheet must then show its placeholder
            // for a broken image.
            ASSERT_TRUE(until([&] { return slip->phase() == CommonCachedImage::Phase::failed; }));
            EXPECT_TRUE(
                detail->findChild<QWidget*>(QStringLiteral("depositSlipBroken"))->isVisible());
        }
        EXPECT_EQ(detail->findChild<CommonButton*>(QStringLiteral("depositDetailDownload")) !=
                      nullptr,
                  c.download);
        // Deleted at once, so that the sheets of earlier rounds do not pile up on the page.
        delete detail;
    }
}

TEST_F(DepositPageTest, TheBalanceCardShrinksLongAmountsAndShowsCoinsFromItsWidth) {
    const struct {
        qint64 balance;
        const char* shown;
    } cases[] = {{0, "0"}, {1234567, "1,234,567"}, {-2500, "-2,500"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The balance is changed before the provider is invalidated, since the refetch reads the
        // member. In the other order it could still deliver the old amount.
        balance = c.balance;
        container->invalidate(depositBalanceProvider);
        // The card stands alone on home, without the page. A null first callback means that there
        // is no add action, and so no button.
        DepositBalanceCard card(
            *container, nullptr, [] {}, home);
        card.resize(900, 180);
        card.show();
        ASSERT_TRUE(until([&] { return card.amountText() == QString::fromLatin1(c.shown); }));
        // Short amounts keep the normal size, even with 900 px to fill: the fitting can only make
        // the text smaller.
        EXPECT_EQ(card.amountPixelSize(), DepositBalanceCard::amountSize) << "never enlarged";
        EXPECT_FALSE(card.addButton());
        EXPECT_EQ(card.infoButton()->toolTip(),
                  QStringLiteral("Deposit Balance Usage & Policy Information"));
    }
    // Fifteen digits with their separators are too wide for the 400 px card at the normal size.
    balance = 987654321987654;
    container->invalidate(depositBalanceProvider);
    DepositBalanceCard card(
        *container, [] {}, [] {}, home);
    card.resize(400, 180);
    card.show();
    ASSERT_TRUE(until([&] { return card.amountText() == "987,654,321,987,654"; }));
    // Runs the event loop for a moment, so that layout work queued by the new text is done before
    // the size is read.
    QTest::qWait(10);
    EXPECT_LT(card.amountPixelSize(), DepositBalanceCard::amountSize) << "shrunk, not clipped";
    EXPECT_GT(card.amountPixelSize(), 0);
    // The coins appear from 760 px on, with the limit included: 759 hides them and 760 shows them,
    // straight after the resize.
    card.resize(759, 180);
    EXPECT_FALSE(card.showsCoins());
    card.resize(760, 180);
    EXPECT_TRUE(card.showsCoins());
}

TEST_F(DepositPageTest, AsAFullPageItHasItsAppBarAndWiderPadding) {
    // The other tests use the embedded form, which is the default of openPage().
    openPage(false);
    auto* bar = page->findChild<CommonAppBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(page->findChild<QLabel*>(QStringLiteral("depositMoneyHeading"))->text() ==
                QStringLiteral("Add Deposit"));
    // Opens a second page in place of the first. The page member now refers to the embedded one,
    // which must not bring an app bar of its own.
    openPage(true);
    EXPECT_FALSE(page->findChild<CommonAppBar*>());
}

// Needs no fixture, as the text classes can be created without a container or a backend.
TEST(DepositPolicyTexts, TheTitleAndTwoBulletTitlesStayEnglishInMyanmar) {
    const AppLocalizationsEn en;
    const AppLocalizationsMy my;
    // The title is compared between the two languages, so a change to the English title must be
    // made in the Myanmar texts as well. The two bullet titles below are compared with fixed
    // wording.
    EXPECT_EQ(my.depositTexts().deposit_policy_title(), en.depositTexts().deposit_policy_title());
    EXPECT_EQ(my.depositTexts().deposit_policy_ads_title(),
              QStringLiteral("ADS Token for Social Business Page:"));
    EXPECT_EQ(my.depositTexts().deposit_policy_external_title(),
              QStringLiteral("External SMS & New Users SMS:"));
    // The counter-check: this title is translated, which proves that the Myanmar class does not
    // simply return the English texts.
    EXPECT_NE(my.depositTexts().deposit_policy_sms_title(),
              en.depositTexts().deposit_policy_sms_title());
}
