#pragma once

#include "features/deposit/presentation/offered/payment_ledger_frame.h"

#include <QPointer>
#include <QWidget>

class AsyncValueWidget;
class CommonPaginationBar;
class ProviderContainer;
class TokenTransactionTable;
struct TokenLedgerView;

// The token ledger: the page of the applied filter, tab and page number as a table or cards,
// the pagination bar while there are rows at all, and the two row actions, which are not
// there yet. A new page replaces the old one in place, without a loading view.
class PurchaseTokenLedgerBody : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseTokenLedgerBody(ProviderContainer& container, QWidget* parent = nullptr);

    AsyncValueWidget* view() const { return body_; }
    // Null before the first page.
    TokenTransactionTable* table() const;
    CommonPaginationBar* paginationBar() const;

private:
    QWidget* show(const TokenLedgerView& page);

    ProviderContainer& container_;
    AsyncValueWidget* body_;
    QPointer<QWidget> shown_;
    QPointer<TokenTransactionTable> table_;
    PaymentLedgerFrame frame_;
};
