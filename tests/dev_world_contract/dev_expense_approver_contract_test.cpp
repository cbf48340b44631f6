/*
 * Drives the app's expense approver repository over HTTP against a seeded dev backend and checks
 * that both sides agree on order, counts and error codes. A small world struct seeds the backend,
 * signs a user in and offers a card reader and a debug switch. The one test then takes a single
 * new card through create, duplicate, raise, archive and restore. Its steps share that card and
 * that backend, so each relies on the state the earlier ones left and the order matters.
 */
#include "api_harness.h"

#include "dev_accounts.h"
#include "dev_world.h"
#include "fake_http_request.h"
#include "features/expense_approver/data/datasources/expenses_approver_remote_datasource.h"
#include "features/expense_approver/data/repositories/expenses_approver_repository_impl.h"
#include "test_dirs.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

namespace {

// The seeded world with Shwe Pyi's owner signed in; the app's own expense approver client.
struct ExpenseContractWorld {
    // gtest's ASSERT macros cannot be used in a constructor, so a user who is not found is
    // recorded with EXPECT and the sign-in is skipped.
    ExpenseContractWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user =
            accounts.userWith({QStringLiteral("email"), "aungminthu@shwepyitrading.com.mm"});
        EXPECT_NE(user, nullptr);
        if (user) {
            h.tokens->setToken(accounts.signIn(*user, QStringLiteral("expense-device"),
                                               QStringLiteral("desktop"), QStringLiteral("Desk")));
        }
    }

    QList<ExpenseApproverRow> cards(ExpenseApproverStatus status) {
        // A failed read is recorded as a test failure and gives an empty list, so check the size
        // before calling first() or last() on it.
        auto result = runTask(repository.getCards(std::nullopt, QString(), status));
        EXPECT_TRUE(result && result->isSuccess());
        return result && result->isSuccess() ? result->data()->rows : QList<ExpenseApproverRow>();
    }

    // The loopback switch of tickets in progress.
    void setTicketsInProgress(bool inProgress) {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(h.url("/debug/expense-approvers")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = manager.post(
            request, QJsonDocument(QJsonObject{{"requires_confirmation", inProgress}}).toJson());
        // post returns at once; without this wait the status attribute would still be unset and
        // read as 0.
        spinUntil([reply] { return reply->isFinished(); });
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        reply->deleteLater();
    }

    TestDirs dirs;
    ApiHarness h;
    // Built from h.service, so h must stay declared above it: members are initialised in
    // declaration order.
    ExpensesApproverRepositoryImpl repository{
        std::make_shared<ExpensesApproverRemoteDatasource>(*h.service)};
};

} // namespace

TEST(DevExpenseApproverContract, TheSeededCardsReadInCeilingOrderAndWritesChangeThem) {
    ExpenseContractWorld world;
    const QList<ExpenseApproverRow> active = world.cards(ExpenseApproverStatus::active);
    // Also guards the first() and last() calls below. Cards come highest ceiling first, from
    // 5000000 down to 100000.
    ASSERT_EQ(active.size(), 6);
    EXPECT_EQ(active.first().amount, 5000000);
    EXPECT_TRUE(active.first().departments.isEmpty()) << "one card for all departments";
    EXPECT_EQ(active.last().amount, 100000);
    EXPECT_EQ(world.cards(ExpenseApproverStatus::archived).size(), 2);

    auto positions = runTask(world.repository.getPositions());
    ASSERT_TRUE(positions && positions->isSuccess());
    EXPECT_EQ(positions->data()->size(), 8);

    auto history = runTask(world.repository.getChangeLog(active.first().subjects.first().id));
    ASSERT_TRUE(history && history->isSuccess());
    EXPECT_FALSE(history->data()->entries.isEmpty());

    const ExpenseApproverRequest request{ApproverSubjectType::position, {"pos-5"}, {"d8"}, 750000};
    auto created = runTask(world.repository.createCard(request));
    ASSERT_TRUE(created && created->isSuccess());
    EXPECT_EQ(created->data()->amount, 750000);
    // The identical request again: the call finishes, but the subject already has its card, so an
    // error code comes back instead of a second one.
    auto twice = runTask(world.repository.createCard(request));
    ASSERT_TRUE(twice.has_value());
    EXPECT_EQ(twice->error(), "expense_approver_subject_duplicated");

    world.setTicketsInProgress(true);
    auto impact = runTask(world.repository.getPendingImpact());
    ASSERT_TRUE(impact && impact->isSuccess());
    EXPECT_TRUE(impact->data()->requiresConfirmation);
    ExpenseApproverRequest raised = request;
    raised.amount = 800000;
    // With tickets in progress, a raise sent with none is refused until the caller says what
    // happens to them; the same raise sent with keep goes through.
    auto unanswered =
        runTask(world.repository.updateCard(created->data()->id, raised, ApplyToPending::none));
    EXPECT_EQ(unanswered->error(), "work_request_pending_impact_confirmation_required");
    auto kept =
        runTask(world.repository.updateCard(created->data()->id, raised, ApplyToPending::keep));
    ASSERT_TRUE(kept && kept->isSuccess());
    EXPECT_EQ(kept->data()->amount, 800000);

    auto archived =
        runTask(world.repository.archiveCard(created->data()->id, ApplyToPending::recompute));
    ASSERT_TRUE(archived && archived->isSuccess());
    EXPECT_EQ(world.cards(ExpenseApproverStatus::archived).size(), 3);
    auto restored =
        runTask(world.repository.restoreCard(created->data()->id, ApplyToPending::recompute));
    ASSERT_TRUE(restored && restored->isSuccess());
    // Six seeded cards plus the created one. Archiving had moved it across, making three archived,
    // and restoring brings it back.
    EXPECT_EQ(world.cards(ExpenseApproverStatus::active).size(), 7);
}
