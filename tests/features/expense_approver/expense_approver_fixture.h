#pragma once

#include "api_harness.h"
#include "fake_http_responder.h"

#include "features/expense_approver/domain/entities/expense_approver_row.h"
#include "features/member/domain/entities/company_member.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <optional>

// A card as the server writes it.
QJsonObject expenseCardJson(const QString& id, qint64 amount, qint64 sortOrder = 0,
                            const QString& subjectType = QStringLiteral("position"),
                            const QStringList& subjectIds = {QStringLiteral("p-1")},
                            const QStringList& departmentIds = {});
ExpenseApproverRow expenseCard(const QString& id, qint64 amount, qint64 sortOrder = 0,
                               const QStringList& subjectIds = {QStringLiteral("p-1")});

// The fields of a multipart request, in order.
QList<QPair<QString, QString>> expenseFormParts(const FakeHttpRequest& request);

// A container whose expense repository talks to the fake backend on loopback, with a roster
// the test sets and the departments of "/departments". The backend keeps `cards` for the
// list, `impactRequired` for the pending impact, and answers every write with its card.
struct ExpenseWorld {
    ExpenseWorld();
    ~ExpenseWorld();

    qsizetype fetches() const;
    // Spins until `count` card fetches were answered and the list settled.
    bool settle(qsizetype count);

    ApiHarness h;
    QList<CompanyMember> roster;
    std::unique_ptr<ProviderContainer> container;
    QJsonArray cards;
    // Set: the list is answered with this instead of `cards`.
    std::optional<FakeHttpReply> cardsReply;
    bool impactRequired = false;
    int impactStatus = 200;
    // When set, the pending-impact check or the archive and restore wait here for the test.
    bool holdImpact = false;
    QPointer<FakeHttpResponder> heldImpact;
    bool holdActions = false;
    QPointer<FakeHttpResponder> heldAction;
};
