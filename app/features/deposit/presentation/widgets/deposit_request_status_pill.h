#pragma once

#include "features/deposit/domain/entities/deposit_types.h"
#include "features/deposit/presentation/offered/deposit_pill.h"

// "Pending" in amber, "Approved" in green, "Rejected" in red.
class DepositRequestStatusPill : public DepositPill {
    Q_OBJECT
public:
    explicit DepositRequestStatusPill(DepositRequestStatus status, QWidget* parent = nullptr);

    static QString labelOf(const QWidget* context, DepositRequestStatus status);
};
