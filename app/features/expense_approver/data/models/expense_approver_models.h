#pragma once

#include "features/expense_approver/domain/entities/expense_approver_row.h"
#include "features/expense_approver/domain/entities/expense_approver_table.h"
#include "features/expense_approver/domain/entities/expense_change_log_entry.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// Lenient readers of the expense approver replies: a missing or mistyped key takes its
// default, nothing throws.
namespace expense_approver_models {
ExpenseApproverOption optionFromJson(const QJsonObject& json);
ExpenseApproverRow rowFromJson(const QJsonObject& json);
// The rows of any list shape; `mode` from the top level of an object reply. A reply that
// is no list (text that did not decode, a null "data") throws JsonShapeError.
ExpenseApproverTable tableFromJson(const QJsonValue& body);
QList<ExpenseApproverOption> optionsFromJson(const QJsonValue& body);
// A missing or null `requires_confirmation` means confirmation is required.
ExpensePendingImpact pendingImpactFromJson(const QJsonObject& json);
ExpenseChangeLogEntry changeLogEntryFromJson(const QJsonObject& json);
PaginatedChangeLog changeLogFromJson(const QJsonValue& body);
} // namespace expense_approver_models

// An amount as the server may write it: null gives none; numbers truncate toward zero; any
// other value is read as the text of a number (integer or decimal) and truncated; text that
// is no number gives none.
std::optional<qint64> expenseAmountFromJson(const QJsonValue& value);
