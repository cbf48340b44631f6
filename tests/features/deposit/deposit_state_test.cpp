/*
 * Tests the deposit providers without any screen, by counting and reading the requests that reach
 * the fake backend. Watching a provider starts its first fetch; after that a notifier call, the
 * fake clock or a socket event may cause another. The tests wait for a reply to land before the
 * next step, so that each new request can be tied to one cause. Where nothing should be sent, they
 * process pending events first and then check that the count has not moved.
 */
#include "deposit_fixture.h"

#include "core/socket/families/deposit_socket_provider.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

// The meta block is the same whichever page was asked for. Its 30 rows make 5 pages at the
// ledger's 6 a page.
QJsonObject page(const QJsonArray& rows) {
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", 1}, {"last_page", 5}, {"total", 30}}}};
}

// Entries in `extra` are inserted last, so they can replace the standard fields as well as add new
// ones.
QJsonObject request(const char* id, const char* status, const QJsonObject& extra = {}) {
    QJsonObject json{{"id", id},
                     {"amount", 25000},
                     {"status", status},
                     {"bank", QJsonObject{{"name", "KBZ Bank"}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        json.insert(it.key(), it.value());
    }
    return json;
}

class DepositStateTest : public DepositFixture {
protected:
    void SetUp() override {
        DepositFixture::SetUp();
        h.backend.onJson("GET", "/deposit/transactions", 200, page({}));
        h.backend.onJson("GET", "/deposit/requests", 200, page({}));
        // The balance is a string with a thousands separator on purpose; the socket test expects
        // it to be read as 1500.
        h.backend.onJson("GET", "/deposit/balance", 200, QJsonObject{{"balance", "1,500"}});
    }

public:
    DepositListNotifier& list() { return container->read(depositListProvider); }
    // The ledger queries sent so far, as the server saw them.
    QStringList ledgerQueries() const {
        QStringList queries;
        for (const FakeHttpRequest& r : h.backend.requestsTo("/deposit/transactions")) {
            queries << r.query.toString(QUrl::FullyDecoded);
        }
        return queries;
    }
    qsizetype requestsTo(const QString& path) const { return h.backend.requestsTo(path).size(); }
    // Lets a fetch reach the server and its reply land.
    bool idle(qsizetype sent, const QString& path) {
        return until([&] { return requestsTo(path) >= sent; }) && until([&] {
                   return !container->read(depositTransactionsProvider).state().isLoading();
               });
    }
};

} // namespace

TEST_F(DepositStateTest, TheFilterBarReloadsTheLedgerOnlyWhenItShouldOnThePageItShould) {
    watch(depositTransactionsProvider);
    ASSERT_TRUE(idle(1, "/deposit/transactions"));
    list().selectPage(3);
    ASSERT_TRUE(idle(2, "/deposit/transactions"));

    // Drafts send nothing.
    list().editQuery("storage");
    list().editStartDate(QDate(2026, 2, 10));
    list().editEndDate(QDate(2026, 2, 20));
    // A start after the end clears the end; an end before the start is accepted.
    list().editStartDate(QDate(2026, 2, 25));
    // The start moved to 25 February, past the end on the 20th, so the end was dropped.
    EXPECT_FALSE(list().state().draft.endDate);
    list().editEndDate(QDate(2026, 2, 1));
    EXPECT_EQ(list().state().draft.endDate, QDate(2026, 2, 1));
    list().editEndDate(QDate(2026, 2, 28));
    // Page 3 is already the current page, so this must not load it again.
    list().selectPage(3);
    // Gives a fetch that was wrongly started the chance to show up before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsTo("/deposit/transactions"), 2);
    EXPECT_TRUE(list().state().canSearch());
    // Reset depends on the filters in use, not on the draft: it is off while the edits are unsent
    // and on once a search has applied them.
    EXPECT_FALSE(list().state().canReset());

    // A search from page 3 loads page 1 with the new filter; the same draft again does nothing.
    list().search();
    ASSERT_TRUE(idle(3, "/deposit/transactions"));
    // Spaces around the text do not count, so this draft equals the applied filter and the search
    // below sends nothing.
    list().editQuery(" storage ");
    EXPECT_FALSE(list().state().canSearch());
    list().search();
    // Another tab keeps the filters and starts at page 1; choosing the same tab again below sends
    // nothing.
    list().selectTab(DepositTransactionType::expense);
    ASSERT_TRUE(idle(4, "/deposit/transactions"));
    list().selectTab(DepositTransactionType::expense);
    list().selectPage(2);
    ASSERT_TRUE(idle(5, "/deposit/transactions"));
    // Reset keeps the tab and loads page 1 without filters.
    EXPECT_TRUE(list().state().canReset());
    list().reset();
    ASSERT_TRUE(idle(6, "/deposit/transactions"));
    QCoreApplication::processEvents();
    // Comparing the whole list also catches requests too many, which the >= in idle() would let
    // pass. The parameters are expected in alphabetical order.
    EXPECT_EQ(
        ledgerQueries(),
        (QStringList{
            "page=1&per_page=6&type=all",
            "page=3&per_page=6&type=all",
            "end_date=2026-02-28&page=1&per_page=6&search=storage&start_date=2026-02-25&type=all",
            "end_date=2026-02-28&page=1&per_page=6&search=storage&start_date=2026-02-25&"
            "type=expense",
            "end_date=2026-02-28&page=2&per_page=6&search=storage&start_date=2026-02-25&"
            "type=expense",
            "page=1&per_page=6&type=expense",
        }));
    EXPECT_EQ(list().state().tab, DepositTransactionType::expense);
}

TEST_F(DepositStateTest, TheRequestsQueryStartsPendingAndAnotherStatusStartsAtPageOne) {
    watch(depositRequestsProvider);
    ASSERT_TRUE(until([&] { return requestsTo("/deposit/requests") == 1; }));
    auto& query = container->read(depositRequestsQueryProvider);
    query.selectPage(2);
    ASSERT_TRUE(until([&] { return requestsTo("/deposit/requests") == 2; }));
    query.selectStatus(DepositRequestStatus::rejected);
    ASSERT_TRUE(until([&] { return requestsTo("/deposit/requests") == 3; }));
    // The status is already selected, so no fourth request may appear in the list below.
    query.selectStatus(DepositRequestStatus::rejected);
    QCoreApplication::processEvents();
    QStringList sent;
    for (const FakeHttpRequest& r : h.backend.requestsTo("/deposit/requests")) {
        sent << r.query.toString(QUrl::FullyDecoded);
    }
    EXPECT_EQ(sent, (QStringList{"page=1&per_page=10&status=pending_verification",
                                 "page=2&per_page=10&status=pending_verification",
                                 "page=1&per_page=10&status=rejected"}));
}

TEST_F(DepositStateTest, APendingRequestIsPolledEveryTenSecondsUntilItSettles) {
    h.backend.onJson("GET", "/deposit/requests/dep-9", 200,
                     QJsonObject{{"data", request("dep-9", "pending_verification")}});
    const auto fetches = [&] { return requestsTo("/deposit/requests/dep-9"); };
    const auto settlement = [&] {
        return container->read(depositRequestSettlementProvider("dep-9"));
    };
    watch(depositRequestSettlementProvider("dep-9"));
    // The request is counted before its reply has been handled, so the count alone would not show
    // that the value is ready.
    ASSERT_TRUE(until([&] { return fetches() == 1 && !settlement().isLoading(); }));
    // The load succeeded but the value is empty, which is how a request that is still pending
    // looks.
    EXPECT_FALSE(settlement().value());

    // Waits until the next poll is scheduled before moving the clock. Advancing too early would
    // pass over a timer that does not exist yet, and the later one would be due at another time.
    ASSERT_TRUE(waitForOnlyTimerDueIn(h.time, 10000));
    // One millisecond short of the interval must send nothing; the last millisecond then brings
    // the second fetch.
    h.time.advance(9999);
    QCoreApplication::processEvents();
    EXPECT_EQ(fetches(), 1);
    h.time.advance(1);
    ASSERT_TRUE(until([&] { return fetches() == 2 && !settlement().isLoading(); }));

    // A failed fetch is the error, and the poll goes on.
    h.backend.onJson("GET", "/deposit/requests/dep-9", 500, QJsonObject{{"message", "down"}});
    ASSERT_TRUE(waitForOnlyTimerDueIn(h.time, 10000));
    h.time.advance(10000);
    ASSERT_TRUE(until([&] { return fetches() == 3 && settlement().hasError(); }));
    EXPECT_EQ(settlement().error().message, QString("down"));

    h.backend.onJson(
        "GET", "/deposit/requests/dep-9", 200,
        QJsonObject{{"data", request("dep-9", "rejected", {{"reject_reason", "  "}})}});
    ASSERT_TRUE(waitForOnlyTimerDueIn(h.time, 10000));
    h.time.advance(10000);
    ASSERT_TRUE(until([&] { return fetches() == 4 && !settlement().isLoading(); }));
    ASSERT_TRUE(settlement().hasValue() && settlement().value());
    // A rejected request becomes a failed outcome, and a reject reason of spaces alone counts as
    // none. The amount and the bank name come from request().
    EXPECT_EQ(*settlement().value(),
              (DepositReceipt{DepositOutcome::failed, 25000, "KBZ Bank", std::nullopt}));

    // Settled: no more polls.
    h.time.advance(60000);
    QCoreApplication::processEvents();
    EXPECT_EQ(fetches(), 4);
}

TEST_F(DepositStateTest, PollingStopsWhenNobodyWatches) {
    h.backend.onJson("GET", "/deposit/requests/dep-9", 200,
                     QJsonObject{{"data", request("dep-9", "pending_verification")}});
    watch(depositRequestSettlementProvider("dep-9"));
    // Answered first: until then the request's own connect timer is also due in 10 s.
    ASSERT_TRUE(until([&] {
        return requestsTo("/deposit/requests/dep-9") == 1 &&
               !container->read(depositRequestSettlementProvider("dep-9")).isLoading();
    }));
    ASSERT_TRUE(waitForOnlyTimerDueIn(h.time, 10000));
    // Drops every subscription the test holds, which leaves the provider without a listener while
    // its poll timer is still pending.
    subscriptions.clear();
    // The auto-dispose delay, then well past the poll.
    h.time.advance(60000);
    QCoreApplication::processEvents();
    h.time.advance(60000);
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsTo("/deposit/requests/dep-9"), 1);
}

TEST_F(DepositStateTest, SocketEventsRefreshWhatTheyName) {
    h.backend.onJson("GET", "/deposit/requests/dep-9", 200,
                     QJsonObject{{"data", request("dep-9", "pending_verification")}});
    watch(depositRequestSettlementProvider("dep-9"));
    watch(depositRequestsProvider);
    watch(depositBalanceProvider);
    watch(depositTransactionsProvider);
    // All four first loads must be over before an event is sent, or a late one would be taken for
    // its effect.
    ASSERT_TRUE(until([&] {
        return requestsTo("/deposit/requests/dep-9") == 1 && requestsTo("/deposit/requests") == 1 &&
               requestsTo("/deposit/balance") == 1 && requestsTo("/deposit/transactions") == 1 &&
               container->read(depositBalanceProvider).state().hasValue() &&
               !container->read(depositRequestsProvider).state().isLoading() &&
               !container->read(depositTransactionsProvider).state().isLoading() &&
               !container->read(depositRequestSettlementProvider("dep-9")).isLoading();
    }));
    EXPECT_EQ(container->read(depositBalanceProvider).state().value(), 1500);
    DepositSocketHandlers handlers(*container);

    // The order is the waited request, the request list, the balance and the ledger; the expected
    // lists below use the same one.
    const auto counts = [&] {
        return QList<qsizetype>{requestsTo("/deposit/requests/dep-9"),
                                requestsTo("/deposit/requests"), requestsTo("/deposit/balance"),
                                requestsTo("/deposit/transactions")};
    };

    // Rejected without "data": only the request list.
    handlers.onDepositSettled(QJsonObject{{"reason", "x"}});
    ASSERT_TRUE(until([&] { return counts()[1] == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(counts(), (QList<qsizetype>{1, 2, 1, 1}));

    // An approval of the waited request moves it on at once, before the next poll.
    h.backend.onJson("GET", "/deposit/requests/dep-9", 200,
                     QJsonObject{{"data", request("dep-9", "approved")}});
    handlers.onDepositSettled(QJsonObject{{"data", QJsonObject{{"id", "dep-9"}}}});
    const auto settlement = [&] {
        return container->read(depositRequestSettlementProvider("dep-9"));
    };
    ASSERT_TRUE(until([&] { return settlement().hasValue() && settlement().value().has_value(); }));
    EXPECT_EQ(settlement().value()->outcome, DepositOutcome::success);
    // The approval fetched the waited request and the list once more each, and left the balance
    // and the ledger alone.
    EXPECT_EQ(counts(), (QList<qsizetype>{2, 3, 1, 1}));

    // A new balance means that the ledger has changed too, so both are fetched again while the two
    // request counts stay as they were.
    handlers.onBalanceUpdated(QJsonObject{{"balance", 26500}});
    ASSERT_TRUE(until([&] { return counts()[2] == 2 && counts()[3] == 2; }));
    EXPECT_EQ(counts(), (QList<qsizetype>{2, 3, 2, 2}));
}
