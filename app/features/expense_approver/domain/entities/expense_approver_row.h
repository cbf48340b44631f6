#pragma once

#include "features/expense_approver/domain/entities/expense_approver_enums.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

// One person, position or department as the server lists it.
struct ExpenseApproverOption {
    QString id;
    QString name;
    // Persons carry one.
    std::optional<QString> email;

    bool operator==(const ExpenseApproverOption&) const = default;
};

std::size_t qHash(const ExpenseApproverOption& option, std::size_t seed = 0) noexcept;

// One expense approver card: who approves, for which departments, up to which amount.
struct ExpenseApproverRow {
    QString id;
    ApproverSubjectType subjectType = ApproverSubjectType::position;
    // In server order.
    QList<ExpenseApproverOption> subjects;
    // Empty means every department.
    QList<ExpenseApproverOption> departments;
    // The limit in whole kyat.
    qint64 amount = 0;
    // The server's order among cards of equal amount.
    qint64 sortOrder = 0;

    // Both lists compare element by element, in order.
    bool operator==(const ExpenseApproverRow&) const = default;

    // "ExpenseApproverRow(id: c-1, type: person, amount: 500000)".
    QString toString() const;
};

std::size_t qHash(const ExpenseApproverRow& row, std::size_t seed = 0) noexcept;

// Providers keyed by an optional row hash it through std::hash.
template <> struct std::hash<ExpenseApproverRow> {
    std::size_t operator()(const ExpenseApproverRow& row) const noexcept { return qHash(row); }
};
