#pragma once

#include <QString>

#include <optional>

enum class DepositOutcome { success, failed };

// The settlement of one top-up request, as the flow's result page shows it.
struct DepositReceipt {
    DepositOutcome outcome = DepositOutcome::success;
    qint64 amount = 0;
    QString bankName;
    std::optional<QString> rejectReason;

    bool operator==(const DepositReceipt&) const = default;
};
