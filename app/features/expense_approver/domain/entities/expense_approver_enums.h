#pragma once

#include <QString>

// The enumerations of the expense approver cards. Each value travels as its own name; a
// reader falls back to a fixed default for a missing or unknown text.

// Which cards a list shows; also the order of the page's tabs.
enum class ExpenseApproverStatus { active, archived };

// Whether a card's approvers are positions or persons.
enum class ApproverSubjectType { position, person };

// How the company resolves the ladder of cards; read with the list, shown nowhere.
enum class ExpenseResolutionMode { ladder, ceiling };

// What a change does to ticket requests already in progress: `recompute` applies it to
// them, `keep` does not, `none` means nothing was asked and is never sent.
enum class ApplyToPending { none, recompute, keep };

namespace expense_enums {
QString key(ExpenseApproverStatus value);
QString key(ApproverSubjectType value);
QString key(ExpenseResolutionMode value);
QString key(ApplyToPending value);

// "ApplyToPending.keep" and the like, for log lines.
QString toString(ExpenseApproverStatus value);
QString toString(ApproverSubjectType value);
QString toString(ExpenseResolutionMode value);
QString toString(ApplyToPending value);

// The value whose key equals `text`, else the enumeration's default: `active`, `position`,
// `ladder` and `none`.
template <class E> E fromKey(const QString& text);
template <> ExpenseApproverStatus fromKey<ExpenseApproverStatus>(const QString& text);
template <> ApproverSubjectType fromKey<ApproverSubjectType>(const QString& text);
template <> ExpenseResolutionMode fromKey<ExpenseResolutionMode>(const QString& text);
template <> ApplyToPending fromKey<ApplyToPending>(const QString& text);
} // namespace expense_enums
