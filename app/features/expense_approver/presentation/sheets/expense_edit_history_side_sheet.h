#pragma once

#include "features/expense_approver/domain/entities/expense_approver_row.h"
#include "features/expense_approver/domain/entities/expense_change_log_entry.h"
#include "framework/state/async_value.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_family.h"
#include "framework/state/provider_subscription.h"
#include "framework/state/value_notifier.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class AsyncValueWidget;
class ExpenseDateFilter;
class ExpenseHistoryCard;
class ExpenseSheetHeader;
class ProviderContainer;

// The range the history sheet narrows to; both start empty at each opening.
extern const NotifierProvider<ValueNotifier<std::optional<QDate>>> expenseHistoryStartProvider;
extern const NotifierProvider<ValueNotifier<std::optional<QDate>>> expenseHistoryEndProvider;

// A card's history narrowed to the range, without a new request when the range changes.
extern const ProviderFamily<AsyncValue<QList<ExpenseChangeLogEntry>>, ExpenseApproverRow>
    expenseVisibleChangeLogProvider;

namespace expense_history_rules {
// Undated entries always stay; the end day counts up to 23:59:59 local time.
QList<ExpenseChangeLogEntry> withinRange(const QList<ExpenseChangeLogEntry>& entries,
                                         std::optional<QDate> start, std::optional<QDate> end);
} // namespace expense_history_rules

// The edit history of one card: two date filters over its merged change log.
class ExpenseEditHistorySideSheet : public QWidget {
    Q_OBJECT
public:
    ExpenseEditHistorySideSheet(ProviderContainer& container, ExpenseApproverRow row,
                                QWidget* parent = nullptr);
    ~ExpenseEditHistorySideSheet() override;

    ExpenseSheetHeader* header() const { return header_; }
    ExpenseDateFilter* startFilter() const { return start_; }
    ExpenseDateFilter* endFilter() const { return end_; }
    AsyncValueWidget* list() const { return list_; }
    QList<ExpenseHistoryCard*> cards() const { return cards_; }

private:
    QWidget* buildEntries(const QList<ExpenseChangeLogEntry>& entries);

    ProviderContainer& container_;
    ExpenseApproverRow row_;
    ProviderSubscription startSub_;
    ProviderSubscription endSub_;
    ExpenseSheetHeader* header_;
    ExpenseDateFilter* start_;
    ExpenseDateFilter* end_;
    AsyncValueWidget* list_;
    QList<ExpenseHistoryCard*> cards_;
};

// Opens the history from the right: 520 wide on a desktop-sized window, else the window's width.
QCoro::Task<void> showExpenseEditHistorySideSheet(ProviderContainer& container, QWidget* context,
                                                  ExpenseApproverRow row);
