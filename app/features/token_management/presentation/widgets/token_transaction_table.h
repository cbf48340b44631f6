#pragma once

#include "features/deposit/presentation/offered/deposit_transaction_table.h"
#include "features/deposit/presentation/offered/deposit_type_pill.h"
#include "features/token_management/domain/entities/token_transaction.h"

#include <QList>
#include <QString>

#include <functional>

// "-48,000 Tk", "+100,000 Tk": the sign of the type, the grouped whole amount and "Tk".
QString formatTokenAmount(const QWidget* context, const TokenTransaction& row);

// "Top up" in green or "Expense" in red: the deposit ledger's pill of the same type.
class TokenTypePill : public DepositTypePill {
public:
    explicit TokenTypePill(TokenTransactionType type, QWidget* parent = nullptr);
};

// One page of the token ledger: the deposit ledger's table (or cards) over the token rows,
// with the unit "Tk". Both row actions get the token row back.
class TokenTransactionTable : public DepositTransactionTable {
public:
    using RowAction = std::function<void(const TokenTransaction&)>;

    TokenTransactionTable(QList<TokenTransaction> rows, int firstNumber, bool filtered,
                          RowAction onDownload, RowAction onView, QWidget* parent = nullptr);

    void setRows(QList<TokenTransaction> rows, int firstNumber, bool filtered);
    const QList<TokenTransaction>& rows() const { return rows_; }

    // The ledger row as the deposit table shows it: signed by its type, a receipt action.
    static DepositTransaction asLedgerEntry(const TokenTransaction& row);

private:
    QList<TokenTransaction> rows_;
};
