#pragma once

#include "features/deposit/presentation/offered/payment_ledger_frame.h"

#include "features/deposit/domain/entities/paginated_deposits.h"

#include <QPointer>
#include <QWidget>

class AsyncValueWidget;
class CommonPaginationBar;
class DepositTransactionTable;
class ProviderContainer;

// The deposit page's ledger: the page of the applied filter, tab and page number as a table
// or cards, the pagination bar while there are rows at all, and the row actions. A new page
// replaces the old one in place, without a loading view.
class DepositLedgerBody : public QWidget {
    Q_OBJECT
public:
    explicit DepositLedgerBody(ProviderContainer& container, QWidget* parent = nullptr);

    AsyncValueWidget* view() const { return body_; }
    // Null before the first page.
    DepositTransactionTable* table() const;
    CommonPaginationBar* paginationBar() const;

    void download(const DepositTransaction& entry);
    void viewDetail(const DepositTransaction& entry);

private:
    QWidget* show(const PaginatedDepositTransactions& page);

    ProviderContainer& container_;
    AsyncValueWidget* body_;
    QPointer<QWidget> shown_;
    QPointer<DepositTransactionTable> table_;
    PaymentLedgerFrame frame_;
};
