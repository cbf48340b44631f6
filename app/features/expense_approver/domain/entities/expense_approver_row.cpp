/*
 * Hashes options and rows and writes a row as short text. The hashes cover the same fields that
 * equality compares, so equal rows hash alike, which the providers keyed by a row depend on.
 */
#include "features/expense_approver/domain/entities/expense_approver_row.h"

std::size_t qHash(const ExpenseApproverOption& option, std::size_t seed) noexcept {
    // The presence of the email is hashed separately, since a missing email and an empty one
    // compare unequal.
    return qHashMulti(seed, option.id, option.name, option.email.has_value(),
                      option.email.value_or(QString()));
}

QString ExpenseApproverRow::toString() const {
    return QStringLiteral("ExpenseApproverRow(id: ") + id + QStringLiteral(", type: ") +
           expense_enums::key(subjectType) + QStringLiteral(", amount: ") +
           QString::number(amount) + QLatin1Char(')');
}

std::size_t qHash(const ExpenseApproverRow& row, std::size_t seed) noexcept {
    // qHashRange is order-sensitive, as the row's equality is.
    return qHashMulti(
        seed, row.id, int(row.subjectType), qHashRange(row.subjects.begin(), row.subjects.end()),
        qHashRange(row.departments.begin(), row.departments.end()), row.amount, row.sortOrder);
}
