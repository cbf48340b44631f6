/*
 * Connects a provider container to a fake HTTP backend, so that the real repositories and
 * datasources run against scripted replies. The route handlers read the fixture's fields when a
 * request is handled, which lets a test change a field between two requests. Builders give the
 * same card as server JSON and as a domain row, and `settle` ties a test to the number of list
 * fetches seen by the backend.
 */
#include "expense_approver_fixture.h"

#include "fake_http_responder.h"
#include "features/expense_approver/data/datasources/expenses_approver_remote_datasource.h"
#include "features/expense_approver/data/repositories/expenses_approver_repository_impl.h"
#include "features/expense_approver/presentation/expense_approver_providers.h"
#include "features/member/presentation/member_providers.h"
#include "features/organization_chart/data/datasources/organization_remote_datasource.h"
#include "features/organization_chart/data/repositories/organization_repository_impl.h"
#include "features/organization_chart/presentation/organization_providers.h"

namespace {

// The roster as the test sets it.
class ExpenseScriptedRoster : public CompanySelectMembersNotifier {
public:
    explicit ExpenseScriptedRoster(QList<CompanyMember>* rows) : rows_(rows) {}

protected:
    // The roster is copied when the provider builds, so a test has to fill it before anything
    // first reads the members.
    QCoro::Task<QList<CompanyMember>> build(Ref&) override {
        const QList<CompanyMember> rows = *rows_;
        co_return rows;
    }

private:
    QList<CompanyMember>* rows_;
};

QJsonArray expenseOptionsJson(const QStringList& ids) {
    QJsonArray options;
    for (const QString& id : ids) {
        options.append(QJsonObject{{"id", id}, {"name", QStringLiteral("Name ") + id}});
    }
    return options;
}

} // namespace

QJsonObject expenseCardJson(const QString& id, qint64 amount, qint64 sortOrder,
                            const QString& subjectType, const QStringList& subjectIds,
                            const QStringList& departmentIds) {
    return {{"id", id},
            {"subject_type", subjectType},
            {"subjects", expenseOptionsJson(subjectIds)},
            {"departments", expenseOptionsJson(departmentIds)},
            {"amount", amount},
            {"sort_order", sortOrder}};
}

// The row counterpart of `expenseCardJson`, with the same "Name p-1" pattern for p-1. Departments
// are not filled in; a test that needs them sets them itself.
ExpenseApproverRow expenseCard(const QString& id, qint64 amount, qint64 sortOrder,
                               const QStringList& subjectIds) {
    ExpenseApproverRow row;
    row.id = id;
    row.amount = amount;
    row.sortOrder = sortOrder;
    for (const QString& subject : subjectIds) {
        row.subjects.append({subject, QStringLiteral("Name ") + subject, std::nullopt});
    }
    return row;
}

QList<QPair<QString, QString>> expenseFormParts(const FakeHttpRequest& request) {
    QList<QPair<QString, QString>> parts;
    for (const FakeHttpPart& part : request.multipartParts()) {
        parts.append({part.name, QString::fromUtf8(part.body)});
    }
    return parts;
}

// The handlers and the roster factory capture `this`, so the world must stay at one address while
// requests can arrive.
ExpenseWorld::ExpenseWorld() {
    container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{
            expensesApproverRepositoryProvider.overrideWithValue(
                std::shared_ptr<ExpensesApproverRepository>(
                    std::make_shared<ExpensesApproverRepositoryImpl>(
                        std::make_shared<ExpensesApproverRemoteDatasource>(*h.service)))),
            organizationRepositoryProvider.overrideWithValue(
                std::shared_ptr<OrganizationRepository>(
                    std::make_shared<OrganizationRepositoryImpl>(
                        std::make_shared<OrganizationRemoteDatasource>(*h.service)))),
            companySelectMembersProvider.overrideWith(
                [this] { return std::make_unique<ExpenseScriptedRoster>(&roster); })},
        &h.time);
    // The query is ignored: a search or filter gets the same cards back, so tests of narrowing
    // look at the number of fetches.
    h.backend.on("GET", "/expense-approvers", [this](const FakeHttpRequest&) {
        return cardsReply
                   ? *cardsReply
                   : FakeHttpReply::json(200, QJsonObject{{"data", cards}, {"mode", "ladder"}});
    });
    h.backend.onDeferred(
        "GET", "/expense-approvers/pending-impact",
        [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
            if (holdImpact) {
                heldImpact = responder;
                return;
            }
            // The body is the same for every `impactStatus`; with 500 only the status tells the
            // caller that the check failed.
            responder->send(FakeHttpReply::json(
                impactStatus,
                QJsonObject{{"data", QJsonObject{{"requires_confirmation", impactRequired}}}}));
        });
    for (const char* action : {"archive", "restore"}) {
        h.backend.onDeferred(
            "POST", QStringLiteral("/expense-approvers/{id}/") + QLatin1String(action),
            [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                if (holdActions) {
                    heldAction = responder;
                    return;
                }
                // Only the id follows the request. The amount is 1 whatever the archived or
                // restored card had.
                responder->send(FakeHttpReply::json(
                    200, QJsonObject{{"data", expenseCardJson(request.param("id"), 1)}}));
            });
    }
}

ExpenseWorld::~ExpenseWorld() {
    // Disposed in the body, before the members go, because `cards` and the other fields declared
    // after the container are destroyed ahead of it.
    container->dispose();
}

qsizetype ExpenseWorld::fetches() const {
    return h.backend.requestsTo(QStringLiteral("/expense-approvers"), "GET").size();
}

bool ExpenseWorld::settle(qsizetype count) {
    // Both conditions are needed: a request is counted before its reply is in, and a list that has
    // not begun to refetch is not loading either.
    const bool done = spinUntil([&] {
        return fetches() >= count &&
               !container->read(expenseApproverCardsProvider).state().isLoading();
    });
    // The condition is never true, so this spins its whole limit and gives an unexpected extra
    // fetch time to be counted before the caller compares `fetches()`.
    spinUntil([] { return false; }, 20);
    return done;
}
