#pragma once

#include "features/expense_approver/domain/entities/expense_approver_row.h"
#include "features/expense_approver/domain/entities/expense_change_log_entry.h"
#include "features/expense_approver/presentation/state/expense_approver_query.h"
#include "framework/state/async_notifier.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <optional>

// The page's tab, search and approver filter.
class ExpenseApproverQueryNotifier : public Notifier<ExpenseApproverQuery> {
public:
    // Each changes the query only when the value differs, so nothing refetches for nothing.
    void selectTab(ExpenseApproverStatus status);
    void search(const QString& text);
    // None drops the filter.
    void filterByApprover(const std::optional<QString>& id);

protected:
    ExpenseApproverQuery build(Ref& ref) override;
};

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

// The page's question before an archive or restore: told whether tickets in progress are
// touched, it gives an answer, or none when the user cancels.
using ExpenseImpactQuestion =
    std::function<QCoro::Task<std::optional<ApplyToPending>>(bool impactRequired)>;

// Archives and restores one card at a time.
class ExpenseApproverActionNotifier : public Notifier<ExpenseApproverActionState> {
public:
    static constexpr char logName[] = "ExpenseApproverActionNotifier";

    QCoro::Task<void> archive(ExpenseApproverRow row, ExpenseImpactQuestion ask);
    QCoro::Task<void> restore(ExpenseApproverRow row, ExpenseImpactQuestion ask);
    // Keeps the busy card.
    void clearMessages();

protected:
    ExpenseApproverActionState build(Ref& ref) override;

private:
    QCoro::Task<void> run(bool archive, ExpenseApproverRow row, ExpenseImpactQuestion ask);
};

// The company's positions as approver options.
class ExpenseApproverPositionsNotifier : public AsyncNotifier<QList<ExpenseApproverOption>> {
protected:
    QCoro::Task<QList<ExpenseApproverOption>> build(Ref& ref) override;
};

// The company's active departments as options.
class ExpenseApproverDepartmentsNotifier : public AsyncNotifier<QList<ExpenseApproverOption>> {
protected:
    QCoro::Task<QList<ExpenseApproverOption>> build(Ref& ref) override;
};

// The merged change logs of a card's subjects, newest first, undated entries last.
class ExpenseChangeLogNotifier : public AsyncNotifier<QList<ExpenseChangeLogEntry>> {
public:
    explicit ExpenseChangeLogNotifier(ExpenseApproverRow row);

    // Later first; undated after every dated entry, in their order.
    static void sortNewestFirst(QList<ExpenseChangeLogEntry>& entries);

protected:
    QCoro::Task<QList<ExpenseChangeLogEntry>> build(Ref& ref) override;

private:
    ExpenseApproverRow row_;
};
