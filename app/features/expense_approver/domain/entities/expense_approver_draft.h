#pragma once

#include "features/expense_approver/domain/entities/expense_approver_enums.h"
#include "features/expense_approver/domain/entities/expense_approver_request.h"

#include <QHashFunctions>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>

struct ExpenseApproverRow;

// The editable values of a card in the form.
struct ExpenseApproverDraft {
    ApproverSubjectType subjectType = ApproverSubjectType::position;
    QStringList refIds;
    QStringList departmentIds;
    std::optional<qint64> amount;

    // The card's values, its ids in row order.
    static ExpenseApproverDraft fromRow(const ExpenseApproverRow& row);

    struct Changes {
        std::optional<ApproverSubjectType> subjectType;
        std::optional<QStringList> refIds;
        std::optional<QStringList> departmentIds;
        // Yields the new amount, which may be none.
        std::function<std::optional<qint64>()> amount;
    };
    ExpenseApproverDraft copyWith(const Changes& changes) const;

    // No amount is sent as 0.
    ExpenseApproverRequest toRequest() const;

    // The id lists compare as multisets: the same ids as often, in any order.
    bool operator==(const ExpenseApproverDraft& other) const;
};

std::size_t qHash(const ExpenseApproverDraft& draft, std::size_t seed = 0) noexcept;
