/*
 * Drives the expense approver repository together with its real remote datasource against a fake
 * HTTP backend, so both the outgoing requests and the reading of the replies are checked. A test
 * scripts a reply with onJson, runs one repository call to its end with runTask, then looks at the
 * result and at the requests the backend recorded. Table cases build a fresh fixture in every
 * round, which is why a request count of one can be asserted. Failures are compared as message
 * keys, either fixed for the operation or taken from the server.
 */
#include "expense_approver_fixture.h"

#include "core/network/exception_handler.h"
#include "dev_log_capture.h"
#include "fake_http_responder.h"
#include "features/expense_approver/data/datasources/expenses_approver_remote_datasource.h"
#include "features/expense_approver/data/repositories/expenses_approver_repository_impl.h"

#include <gtest/gtest.h>

namespace {

using Items = QList<QPair<QString, QString>>;

// The order of the members matters: repository is built from h.service, so h has to be declared
// first and is destroyed last.
struct ExpenseRepositoryFixture {
    ApiHarness h;
    ExpensesApproverRepositoryImpl repository{
        std::make_shared<ExpensesApproverRemoteDatasource>(*h.service)};
};

// Sorts the decoded pairs by key and then value, so that a test does not depend on the order in
// which parameters were added. Expected lists must therefore be written in sorted order,
// approver_ref_id before status.
Items sortedQuery(const FakeHttpRequest& request) {
    Items items = request.query.queryItems(QUrl::FullyDecoded);
    std::sort(items.begin(), items.end());
    return items;
}

} // namespace

TEST(ExpensesApproverRepository, CardListQueryTrimsTheSearchAndLeavesOutWhatIsNotGiven) {
    struct Case {
        std::optional<QString> approver;
        QString search;
        ExpenseApproverStatus status;
        Items expected;
    } const cases[] = {
        {std::nullopt,
         QStringLiteral("   "),
         ExpenseApproverStatus::active,
         {{"status", "active"}}},
        {std::nullopt,
         QStringLiteral("  fin mgr "),
         ExpenseApproverStatus::archived,
         {{"search", "fin mgr"}, {"status", "archived"}}},
        {QStringLiteral("p-7"),
         QString(),
         ExpenseApproverStatus::active,
         {{"approver_ref_id", "p-7"}, {"status", "active"}}},
    };
    // A search of three blanks trims to nothing and the parameter is left out, while "  fin mgr "
    // goes out as "fin mgr" with its inner blank kept. The status is sent in each case, active
    // included.
    for (const Case& c : cases) {
        ExpenseRepositoryFixture f;
        // The cards sit two data levels deep, and the mode stands beside the outer one. The text
        // "stray" makes three items of which two rows remain, and having c-2 before c-1 would
        // expose a sort by id.
        f.h.backend.onJson(
            "GET", "/expense-approvers", 200,
            QJsonObject{{"mode", "ceiling"},
                        {"data", QJsonObject{{"data", QJsonArray{expenseCardJson("c-2", 1), "stray",
                                                                 expenseCardJson("c-1", 2)}}}}});
        const auto result = runTask(f.repository.getCards(c.approver, c.search, c.status));
        ASSERT_TRUE(result.has_value() && result->isSuccess());
        ASSERT_EQ(result->data()->rows.size(), 2) << "items that are no objects are skipped";
        EXPECT_EQ(result->data()->rows[0].id, "c-2") << "the reply's order";
        EXPECT_EQ(result->data()->mode, ExpenseResolutionMode::ceiling);
        const auto requests = f.h.backend.requestsTo("/expense-approvers", "GET");
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(sortedQuery(requests[0]), c.expected);
    }
}

// Only an explicit false lifts the confirmation; a missing or null flag reads as true, so an
// incomplete reply errs on the side of asking. The flag is found inside data as well as in a bare
// object.
TEST(ExpensesApproverRepository, PendingImpactIsRequiredUnlessTheServerSaysOtherwise) {
    struct Case {
        const char* what;
        QJsonValue body;
        bool required;
    } const cases[] = {
        {"no flag", QJsonObject{{"data", QJsonObject{}}}, true},
        {"null flag",
         QJsonObject{{"data", QJsonObject{{"requires_confirmation", QJsonValue::Null}}}}, true},
        {"false in data", QJsonObject{{"data", QJsonObject{{"requires_confirmation", false}}}},
         false},
        {"bare object", QJsonObject{{"requires_confirmation", false}}, false},
    };
    for (const Case& c : cases) {
        ExpenseRepositoryFixture f;
        f.h.backend.onJson("GET", "/expense-approvers/pending-impact", 200, c.body);
        const auto result = runTask(f.repository.getPendingImpact());
        ASSERT_TRUE(result.has_value() && result->isSuccess()) << c.what;
        EXPECT_EQ(result->data()->requiresConfirmation, c.required) << c.what;
    }
    // A reply that is an array instead of an object does not get the default of true: the call
    // fails with its fixed key although the status is 200.
    ExpenseRepositoryFixture f;
    f.h.backend.onJson("GET", "/expense-approvers/pending-impact", 200, QJsonArray{});
    EXPECT_EQ(runTask(f.repository.getPendingImpact())->error(), "failed_to_fetch_pending_impact");
}

// Status and body decide together. 200 and 201 count as success if a card can be read, wrapped in
// data or bare; 202 fails even with a complete card, and null data fails even with 200.
TEST(ExpensesApproverRepository, WritesSucceedOnlyWithACardAndOtherwiseGiveTheirFixedKey) {
    struct Case {
        const char* what;
        int status;
        QJsonValue body;
        std::optional<QString> error;
    } const cases[] = {
        {"201 with the card", 201, QJsonObject{{"data", expenseCardJson("c-9", 5)}}, std::nullopt},
        {"200 with a bare card", 200, expenseCardJson("c-9", 5), std::nullopt},
        {"200 with null data", 200, QJsonObject{{"data", QJsonValue::Null}},
         QStringLiteral("failed_to_create_expense_approver")},
        {"202", 202, QJsonObject{{"data", expenseCardJson("c-9", 5)}},
         QStringLiteral("failed_to_create_expense_approver")},
        {"a refusal carries the server's key", 422,
         QJsonObject{{"message", "expense_approver_subject_duplicated"}},
         QStringLiteral("expense_approver_subject_duplicated")},
    };
    for (const Case& c : cases) {
        ExpenseRepositoryFixture f;
        f.h.backend.onJson("POST", "/expense-approvers", c.status, c.body);
        const auto result = runTask(f.repository.createCard({}));
        ASSERT_TRUE(result.has_value()) << c.what;
        EXPECT_EQ(result->error(), c.error) << c.what;
        if (!c.error) {
            EXPECT_EQ(result->data()->id, "c-9") << c.what;
        }
    }

    // One fixture serves the five calls below because each has a path of its own. The replies are
    // unusable in different ways: null data, 204 without a body, a number in place of the card,
    // and 201 where positions are read.
    ExpenseRepositoryFixture f;
    f.h.backend.onJson("POST", "/expense-approvers/c-1/archive", 200,
                       QJsonObject{{"data", QJsonValue::Null}});
    f.h.backend.onJson("POST", "/expense-approvers/c-1/restore", 204, QJsonValue());
    f.h.backend.onJson("POST", "/expense-approvers/c-1", 200, QJsonObject{{"data", 5}});
    f.h.backend.onJson("GET", "/work-request-change-logs", 204, QJsonValue());
    f.h.backend.onJson("GET", "/expense-approvers/positions", 201, QJsonArray{});
    EXPECT_EQ(runTask(f.repository.archiveCard("c-1", ApplyToPending::none))->error(),
              "failed_to_archive_expense_approver");
    EXPECT_EQ(runTask(f.repository.restoreCard("c-1", ApplyToPending::none))->error(),
              "failed_to_restore_expense_approver");
    EXPECT_EQ(runTask(f.repository.updateCard("c-1", {}, ApplyToPending::none))->error(),
              "failed_to_update_expense_approver");
    EXPECT_EQ(runTask(f.repository.getChangeLog("p-1"))->error(), "failed_to_fetch_change_log");
    EXPECT_EQ(runTask(f.repository.getPositions())->error(),
              "failed_to_fetch_expense_approver_positions");
}

TEST(ExpensesApproverRepository, AnUpdateSendsItsFormInOrderWithTheAnswerLast) {
    // With u2 before u1 the test shows that ref_ids[0] and ref_ids[1] follow the order of the list
    // and are not sorted.
    const ExpenseApproverRequest request{ApproverSubjectType::person, {"u2", "u1"}, {"d9"}, 750000};
    const Items base{{"subject_type", "person"},
                     {"amount", "750000"},
                     {"ref_ids[0]", "u2"},
                     {"ref_ids[1]", "u1"},
                     {"department_ids[0]", "d9"}};
    struct Case {
        ApplyToPending answer;
        Items expected;
    } const cases[] = {
        {ApplyToPending::none, base},
        {ApplyToPending::keep, base + Items{{"apply_to_pending", "keep"}}},
        {ApplyToPending::recompute, base + Items{{"apply_to_pending", "recompute"}}},
    };
    for (const Case& c : cases) {
        ExpenseRepositoryFixture f;
        // The backend is scripted and searched with the decoded path "c 1", while rawPath keeps
        // the encoded form, where the blank is %20.
        f.h.backend.onJson("POST", "/expense-approvers/c 1", 200,
                           QJsonObject{{"data", expenseCardJson("c 1", 750000)}});
        ASSERT_TRUE(runTask(f.repository.updateCard("c 1", request, c.answer))->isSuccess());
        const auto requests = f.h.backend.requestsTo("/expense-approvers/c 1", "POST");
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].rawPath, "/expense-approvers/c%201") << "the id is encoded";
        EXPECT_EQ(expenseFormParts(requests[0]), c.expected);
    }

    ExpenseRepositoryFixture f;
    f.h.backend.onJson("POST", "/expense-approvers", 201,
                       QJsonObject{{"data", expenseCardJson("c-2", 1)}});
    f.h.backend.onJson("POST", "/expense-approvers/c-2/archive", 201,
                       QJsonObject{{"data", expenseCardJson("c-2", 1)}});
    ASSERT_TRUE(runTask(f.repository.createCard(request))->isSuccess());
    EXPECT_EQ(expenseFormParts(f.h.backend.requestsTo("/expense-approvers", "POST")[0]), base)
        << "a create never carries an answer";
    // An archive form consists of the answer alone, whereas an update puts it after the card's own
    // fields.
    ASSERT_TRUE(runTask(f.repository.archiveCard("c-2", ApplyToPending::keep))->isSuccess());
    EXPECT_EQ(expenseFormParts(f.h.backend.requestsTo("/expense-approvers/c-2/archive", "POST")[0]),
              Items({{"apply_to_pending", "keep"}}));
}

TEST(ExpensesApproverRepository, ChangeLogAsksForTheFirstPageOfOneSubject) {
    ExpenseRepositoryFixture f;
    // last_page is 4, yet a single request is expected: the call reads page 1 with 20 entries and
    // does not follow the other pages.
    f.h.backend.onJson(
        "GET", "/work-request-change-logs", 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "l-1"}, {"created_at", "not a time"}},
                                        QJsonObject{{"id", "l-2"}}}},
                    {"meta", QJsonObject{{"last_page", 4}}}});
    const auto result = runTask(f.repository.getChangeLog("u-3"));
    ASSERT_TRUE(result.has_value() && result->isSuccess());
    ASSERT_EQ(result->data()->entries.size(), 2);
    // An unreadable time costs the entry only its date; the entry itself stays in the list.
    EXPECT_EQ(result->data()->entries[0].createdAt, std::nullopt);
    const auto requests = f.h.backend.requestsTo("/work-request-change-logs", "GET");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(sortedQuery(requests[0]),
              Items({{"approver_ref_id", "u-3"}, {"page", "1"}, {"per_page", "20"}}));
}
