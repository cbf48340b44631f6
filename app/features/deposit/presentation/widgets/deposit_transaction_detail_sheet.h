#pragma once

#include "features/deposit/domain/entities/deposit_transaction.h"

#include <QCoroFwd>
#include <QWidget>

// "View Detail" of a ledger entry without a request behind it: its description and type,
// its date and its signed amount.
class DepositTransactionDetailSheet : public QWidget {
    Q_OBJECT
public:
    explicit DepositTransactionDetailSheet(DepositTransaction entry, QWidget* parent = nullptr);

    static QCoro::Task<void> open(QWidget* context, DepositTransaction entry);

    const DepositTransaction& entry() const { return entry_; }

private:
    DepositTransaction entry_;
};
