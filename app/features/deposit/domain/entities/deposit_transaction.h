#pragma once

#include "features/deposit/domain/entities/deposit_types.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One row of the company ledger; amounts in whole kyats.
struct DepositTransaction {
    QString id;
    QString description;
    // Absent when the server sent no readable time: shown as "-", never as the time it was read.
    std::optional<QDateTime> createdAt;
    DepositTransactionType type = DepositTransactionType::expense;
    qint64 amount = 0;
    // Only a "topup" row keeps it: the receipt is built from it.
    std::optional<QString> sourceId;

    bool operator==(const DepositTransaction&) const = default;
};
