/*
 * Checks the deposit data layer at three levels: turning server JSON into entities, sending and
 * reading HTTP calls through the remote datasource, and grouping amounts for display. The model
 * and formatter tests call their functions directly with plain values. The datasource tests
 * register an answer on the harness backend, run a coroutine to its end, then look at the request
 * the backend recorded or at the returned result. Where a call is meant to reach the backend, its
 * answer has to be registered first.
 */
#include "api_harness.h"

#include "core/network/exception_handler.h"
#include "features/deposit/data/datasources/deposit_remote_datasource.h"
#include "features/deposit/data/models/deposit_models.h"
#include "utils/format/price_formatter.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <functional>

namespace {

// Gives each test its own harness and a datasource built on that harness's service. finish and the
// fields are public because a case table holds callbacks that take a DepositDataTest&: a test body
// belongs to a derived class, and C++ does not let it reach protected members through a reference
// to the base.
class DepositDataTest : public ::testing::Test {
protected:
    void SetUp() override { source = std::make_shared<DepositRemoteDatasource>(*h.service); }

public:
    // Hands back a copy of the finished value, so T has to be copyable.
    template <class T> T finish(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 15000);
        if (!result) {
            // Thrown rather than asserted: a fatal gtest assertion needs a function returning
            // void, and this one returns T. The exception ends the test before a missing value
            // could be read.
            throw std::runtime_error("the call did not finish");
        }
        return *result;
    }

public:
    // Declared before source, so it is destroyed after the datasource that was built from its
    // service.
    ApiHarness h;
    std::shared_ptr<DepositRemoteDatasource> source;
};

// Lays extra over a valid expense row. insert replaces the value of a key that is already there,
// so row({{"id", 7}}) has a numeric id and keeps the other three defaults. A key can be changed
// this way but not taken out.
QJsonObject row(const QJsonObject& extra) {
    QJsonObject json{{"id", "t1"},
                     {"entry_type", "expense"},
                     {"amount", 10},
                     {"created_at", "2026-03-02T10:00:00Z"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        json.insert(it.key(), it.value());
    }
    return json;
}

QString somethingWrong() {
    return QString::fromLatin1(ExceptionHandler::somethingWentWrong);
}

} // namespace

// Fractions are cut towards zero, not rounded: 2500.99 gives 2500 and -20.5 gives -20, not -21.
// Text that is no number, empty text, null and undefined all count as 0. The last case is 2^53 +
// 1, which a double cannot hold; a route through double would return 9007199254740992 and fail.
TEST(DepositModelsTest, AmountsAreWholeKyats) {
    const struct {
        QJsonValue value;
        qint64 expected;
    } cases[] = {
        {2500, 2500},
        {QString("2500.00"), 2500},
        {2500.99, 2500},
        {-20.5, -20},
        // Group separators are dropped before parsing; the cut at "." stays.
        {QString("1,000"), 1000},
        {QString("1,500.75"), 1500},
        {QString("  2000 "), 2000},
        {QString(""), 0},
        {QJsonValue(), 0},
        {QJsonValue(QJsonValue::Undefined), 0},
        {QString("lots"), 0},
        {QJsonValue(qint64(9007199254740993)), 9007199254740993},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toVariant().toString().toStdString());
        EXPECT_EQ(DepositModels::wholeKs(c.value), c.expected);
    }
}

TEST(DepositModelsTest, LedgerRowsAndRequestsReadAsTheServerSendsThem) {
    // An admin grant is a top-up that offers no receipt.
    const DepositTransaction grant = DepositModels::transactionToEntity(
        row({{"entry_type", "admin_grant"}, {"source_id", "g1"}}));
    // admin_grant and topup share one type, so the source id is what tells them apart. The grant's
    // "g1" is dropped here, while the top-up below keeps "d9".
    EXPECT_EQ(grant.type, DepositTransactionType::topUp);
    EXPECT_FALSE(grant.sourceId);
    const DepositTransaction topUp =
        DepositModels::transactionToEntity(row({{"entry_type", "topup"}, {"source_id", "d9"}}));
    EXPECT_EQ(topUp.type, DepositTransactionType::topUp);
    EXPECT_EQ(topUp.sourceId, QString("d9"));
    // QDateTime compares moments, so the check holds in whatever time zone the machine runs.
    EXPECT_EQ(*topUp.createdAt,
              QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()).toLocalTime());
    // A row without a time keeps none, rather than the time it was read.
    QJsonObject undated = row({{"entry_type", "refund"}});
    // row() puts created_at in by default, so the key has to be removed afterwards.
    undated.remove("created_at");
    const DepositTransaction other = DepositModels::transactionToEntity(undated);
    // "refund" is not a type the model knows, and it falls back to expense.
    EXPECT_EQ(other.type, DepositTransactionType::expense);
    EXPECT_FALSE(other.createdAt);
    // Text that does not parse as a time is treated like a missing one.
    EXPECT_FALSE(DepositModels::transactionToEntity(row({{"created_at", "soon"}})).createdAt);

    // Three odd values in one request: an unknown status reads as pending, a bank given as plain
    // text yields no name, and a reason of spaces counts as no reason.
    const DepositRequest cancelled = DepositModels::requestToEntity(
        {{"id", "r1"}, {"status", "cancelled"}, {"bank", "KBZ"}, {"reject_reason", "   "}});
    EXPECT_EQ(cancelled.status, DepositRequestStatus::pendingVerification);
    EXPECT_EQ(cancelled.bankName, QString());
    EXPECT_FALSE(cancelled.rejectReason);
    EXPECT_EQ(DepositModels::requestToEntity({{"id", "r2"}}).status,
              DepositRequestStatus::pendingVerification);
    const DepositRequest rejected =
        DepositModels::requestToEntity({{"id", "r3"},
                                        {"status", "rejected"},
                                        {"bank", QJsonObject{{"name", "AYA Bank"}}},
                                        {"reject_reason", "Blurred"},
                                        {"transfer_date", "2026-03-01"},
                                        {"approved_at", 17}});
    EXPECT_EQ(rejected.status, DepositRequestStatus::rejected);
    EXPECT_EQ(rejected.bankName, QString("AYA Bank"));
    EXPECT_EQ(rejected.rejectReason, QString("Blurred"));
    EXPECT_EQ(rejected.transferDate->date(), QDate(2026, 3, 1));
    // A number where a time text belongs is ignored, and the rest of the request still reads.
    EXPECT_FALSE(rejected.approvedAt);
}

// Pins the wire format of the calls. The results are thrown away; what matters is the method,
// path, query and body that reached the backend.
TEST_F(DepositDataTest, SendsEachCallAsTheServerExpects) {
    struct Case {
        const char* name;
        std::function<void()> call;
        QByteArray method;
        QString path;
        QString query;
        QJsonValue body;
    };
    // These answers hold just enough for the calls to finish. The {id} route also serves the
    // concrete path "/deposit/requests/dep-4".
    h.backend.onJson("GET", "/deposit/balance", 200, QJsonObject{{"balance", 1}});
    h.backend.onJson("GET", "/deposit/transactions", 200, QJsonObject{{"data", QJsonArray()}});
    h.backend.onJson("GET", "/deposit/requests", 200, QJsonObject{{"data", QJsonArray()}});
    h.backend.onJson("GET", "/deposit/requests/{id}", 200, QJsonObject{{"data", QJsonObject()}});
    h.backend.onJson("POST", "/deposit", 201, QJsonObject{{"data", QJsonObject{{"id", "n"}}}});
    // Undefined marks a case that must send no body, which JSON null could not do without being
    // mistaken for a value.
    const QJsonValue noBody(QJsonValue::Undefined);
    const Case cases[] = {
        {"balance", [&] { finish(source->getBalance()); }, "GET", "/deposit/balance", "", noBody},
        {"no tab is every row; a blank search is not sent",
         [&] { finish(source->getTransactions(1, std::nullopt, "   ", {}, {})); }, "GET",
         "/deposit/transactions", "page=1&per_page=6&type=all", noBody},
        {"a tab, a trimmed search and both dates",
         [&] {
             // Page 3 with each filter set. The search loses its outer spaces but keeps the inner
             // one, and the expected query lists its keys alphabetically. Comparing the whole
             // string means an extra or a missing parameter fails too.
             finish(source->getTransactions(3, DepositTransactionType::expense, " AI tokens ",
                                            QDate(2026, 1, 5), QDate(2026, 2, 28)));
         },
         "GET", "/deposit/transactions",
         "end_date=2026-02-28&page=3&per_page=6&search=AI "
         "tokens&start_date=2026-01-05&type=expense",
         noBody},
        {"top-ups only",
         [&] { finish(source->getTransactions(1, DepositTransactionType::topUp, {}, {}, {})); },
         "GET", "/deposit/transactions", "page=1&per_page=6&type=topup", noBody},
        {"requests by status",
         [&] { finish(source->getRequests(2, DepositRequestStatus::pendingVerification)); }, "GET",
         "/deposit/requests", "page=2&per_page=10&status=pending_verification", noBody},
        {"one request", [&] { finish(source->getRequest("dep-4")); }, "GET",
         "/deposit/requests/dep-4", "", noBody},
        {"a top-up",
         [&] {
             // Bank and slip are neighbouring arguments of the same type, so swapping them would
             // still compile; the body check below catches it.
             finish(
                 source->createBankTransferDeposit(25000, "bank-kbz", "up-7", QDate(2026, 3, 2)));
         },
         "POST", "/deposit", "",
         QJsonObject{{"amount", 25000},
                     {"bank_id", "bank-kbz"},
                     {"transfer_date", "2026-03-02"},
                     {"slip", "up-7"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case recorded, so the count of one belongs to this call alone.
        h.backend.clearRequests();
        c.call();
        // Fatal, because last() must not be called on an empty list. It also catches a call that
        // is sent twice.
        ASSERT_EQ(h.backend.requests().size(), 1);
        const FakeHttpRequest request = h.backend.requests().last();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.rawPath, c.path);
        // Decoded, so the space in "AI tokens" compares as a space and not as its escape.
        EXPECT_EQ(request.query.toString(QUrl::FullyDecoded), c.query);
        if (c.body.isUndefined()) {
            EXPECT_TRUE(request.body.isEmpty());
        } else {
            EXPECT_EQ(request.json(), c.body);
        }
    }
}

// Each case sets one answer and states the error it must give; a null expected means success. The
// reads turn down 201, 202 or 204 although these are 2xx codes, while creating takes both 200 and
// 201 but not 204. A wrong shape under a 200 still fails, with 200 in the message.
TEST_F(DepositDataTest, AcceptsOnlyEachCallsStatusesAndShapes) {
    struct Case {
        const char* name;
        QByteArray method;
        QString path;
        int status;
        QJsonValue body;
        std::function<std::optional<QString>(DepositDataTest&)> call;
        QString expected;
    };
    const auto balance = [](DepositDataTest& t) {
        return t.finish(t.source->getBalance()).error();
    };
    const auto ledger = [](DepositDataTest& t) {
        return t.finish(t.source->getTransactions(1, std::nullopt, {}, {}, {})).error();
    };
    const auto requests = [](DepositDataTest& t) {
        return t.finish(t.source->getRequests(1, DepositRequestStatus::approved)).error();
    };
    const auto one = [](DepositDataTest& t) {
        return t.finish(t.source->getRequest("r1")).error();
    };
    const auto create = [](DepositDataTest& t) {
        return t.finish(t.source->createBankTransferDeposit(5000, "b", "s", QDate(2026, 1, 1)))
            .error();
    };
    // Used both wrapped in "data" and bare, since creating accepts either form.
    const QJsonObject request{{"id", "r1"}};
    const Case cases[] = {
        {"balance 201", "GET", "/deposit/balance", 201, QJsonObject{{"balance", 3}}, balance,
         "Failed to load balance (201)"},
        {"balance without an object", "GET", "/deposit/balance", 200, QJsonArray{1}, balance,
         "Failed to load balance (200)"},
        {"ledger 202", "GET", "/deposit/transactions", 202, QJsonArray(), ledger,
         "Failed to load transactions (202)"},
        {"a numeric id fails the whole page", "GET", "/deposit/transactions", 200,
         QJsonObject{{"data", QJsonArray{row({}), row({{"id", 7}})}}}, ledger, somethingWrong()},
        {"requests 204", "GET", "/deposit/requests", 204, QJsonValue(), requests,
         "Failed to load deposits (204)"},
        {"one request 201", "GET", "/deposit/requests/r1", 201, QJsonObject{{"data", request}}, one,
         "Failed to load deposit (201)"},
        {"created 204", "POST", "/deposit", 204, QJsonValue(), create,
         "Failed to create deposit (204)"},
        {"a refusal keeps the server's key", "POST", "/deposit", 422,
         QJsonObject{{"message", "deposit_slip_not_claimable"}}, create,
         "deposit_slip_not_claimable"},
        {"created 201", "POST", "/deposit", 201, QJsonObject{{"data", request}}, create, {}},
        {"created 200 without data", "POST", "/deposit", 200, request, create, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases share a path, so the table relies on the newest answer taking over from
        // the one before.
        h.backend.onJson(c.method, c.path, c.status, c.body);
        const std::optional<QString> error = c.call(*this);
        // Tests for null, not for empty text, so a success case must leave expected as {}. The
        // streamed text is evaluated when the check fails, which is when error holds a value.
        if (c.expected.isNull()) {
            EXPECT_FALSE(error) << error->toStdString();
        } else {
            // The fallback text makes an unexpected success readable in the failure output.
            EXPECT_EQ(error.value_or("(success)"), c.expected);
        }
    }
}

// No answer is registered here, and the empty request log shows that the id is checked before
// anything is sent.
TEST_F(DepositDataTest, AnEmptyRequestIdFailsThatCallWithoutSending) {
    const Result<DepositRequest> result = finish(source->getRequest(QString()));
    EXPECT_TRUE(result.isFailure());
    EXPECT_TRUE(h.backend.requests().isEmpty());
}

// Entries that are not objects are skipped, unlike an object with a numeric id, which fails its
// page.
TEST_F(DepositDataTest, ListPagesSkipRowsThatAreNotObjects) {
    // A bare list: no paging figures, so the page is the requested one and the last.
    h.backend.onJson("GET", "/deposit/transactions", 200,
                     QJsonArray{row({{"id", "a"}}), 5, "text", row({{"id", "b"}})});
    const PaginatedDepositTransactions bare =
        finish(source->getTransactions(2, std::nullopt, {}, {}, {})).valueOrThrow();
    ASSERT_EQ(bare.items.size(), 2);
    EXPECT_EQ(bare.items[1].id, QString("b"));
    EXPECT_EQ(bare.meta.currentPage, 2);
    EXPECT_EQ(bare.meta.lastPage, 2);
    // The total counts the four raw entries, although two of them became items.
    EXPECT_EQ(bare.meta.total, 4);
    EXPECT_FALSE(bare.meta.hasNextPage());

    h.backend.onJson(
        "GET", "/deposit/requests", 200,
        QJsonObject{
            {"data", QJsonArray{QJsonObject{{"id", "r"}}, QJsonValue()}},
            {"meta",
             QJsonObject{{"current_page", 1}, {"last_page", 3}, {"per_page", 10}, {"total", 25}}}});
    const PaginatedDepositRequests paged =
        finish(source->getRequests(1, DepositRequestStatus::rejected)).valueOrThrow();
    ASSERT_EQ(paged.items.size(), 1);
    EXPECT_EQ(paged.meta.lastPage, 3);
    EXPECT_EQ(paged.meta.total, 25);
    // Page 1 of 3, taken from the server's own meta figures.
    EXPECT_TRUE(paged.meta.hasNextPage());
}

// The fraction is cut before grouping, so 1500.75 shows as 1,500 and not 1,501. The minus sign
// takes no part in the grouping: -2500 becomes -2,500.
TEST(DepositAmountTextTest, WholeKyatsAreGroupedInThrees) {
    const struct {
        double amount;
        const char* text;
    } cases[] = {
        {0, "0"},          {999, "999"},       {1000, "1,000"}, {10000000, "10,000,000"},
        {-2500, "-2,500"}, {1500.75, "1,500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PriceFormatter::groupedWhole(c.amount), QString::fromLatin1(c.text));
    }
}
