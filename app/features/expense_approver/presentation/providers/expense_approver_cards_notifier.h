#pragma once

#include "features/expense_approver/domain/entities/expense_approver_row.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// The cards of the query, fetched again on every change of the query or the company.
class ExpenseApproverCardsNotifier : public AsyncNotifier<QList<ExpenseApproverRow>> {
public:
    // Drops the cards of `id` from a loaded list.
    void remove(const QString& id);
    // A card the form saved: placed in ceiling order in a loaded, unnarrowed Active list; left
    // out of an unnarrowed Archived list; otherwise the list is fetched again.
    void applySaved(const ExpenseApproverRow& saved);

    // Higher amounts first; among equal amounts the lower sort order.
    static bool byCeiling(const ExpenseApproverRow& a, const ExpenseApproverRow& b);

protected:
    QCoro::Task<QList<ExpenseApproverRow>> build(Ref& ref) override;
};
