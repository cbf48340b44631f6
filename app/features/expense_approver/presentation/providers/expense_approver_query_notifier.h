#pragma once

#include "features/expense_approver/domain/entities/expense_approver_enums.h"
#include "framework/state/notifier.h"

#include <QString>

#include <optional>

// What the card list shows: the tab, the search as typed and the approver filter.
struct ExpenseApproverQuery {
    ExpenseApproverStatus status = ExpenseApproverStatus::active;
    // Trimmed only when sent.
    QString search;
    // A position's or person's id.
    std::optional<QString> approverId;

    struct Changes {
        std::optional<ExpenseApproverStatus> status;
        std::optional<QString> search;
        std::optional<QString> approverId;
        // Drops the approver filter whatever `approverId` says.
        bool clearApprover = false;
    };
    ExpenseApproverQuery copyWith(const Changes& changes) const;

    // A blank search does not narrow.
    bool isNarrowed() const;

    bool operator==(const ExpenseApproverQuery&) const = default;
};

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
