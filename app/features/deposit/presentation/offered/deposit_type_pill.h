/*
 * Shows a transaction type as a pill, with static helpers for callers that paint the same label
 * and colours themselves.
 */
#pragma once

#include "features/deposit/domain/entities/deposit_types.h"
#include "features/deposit/presentation/offered/deposit_pill.h"

// "Top up" in green or "Expense" in red.
class DepositTypePill : public DepositPill {
    Q_OBJECT
public:
    explicit DepositTypePill(DepositTransactionType type, QWidget* parent = nullptr);

    static QString labelOf(const QWidget* context, DepositTransactionType type);
    static QColor backgroundOf(DepositTransactionType type);
    static QColor textOf(DepositTransactionType type);
};
