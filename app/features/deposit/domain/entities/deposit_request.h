/*
 * Holds the plain value type of a top-up request, which DepositModels::requestToEntity fills and
 * which compares member by member.
 */
#pragma once

#include "features/deposit/domain/entities/deposit_types.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One bank-transfer top-up request; amounts in whole kyats, times local.
struct DepositRequest {
    QString id;
    QString invoiceNo;
    qint64 amount = 0;
    DepositRequestStatus status = DepositRequestStatus::pendingVerification;
    QString bankName;
    std::optional<QDateTime> transferDate;
    // The reader turns blank text into an absent value for this field, slipUrl and rejectReason.
    std::optional<QString> transactionNo;
    std::optional<QString> slipUrl;
    std::optional<QString> rejectReason;
    std::optional<QDateTime> approvedAt;
    std::optional<QDateTime> createdAt;

    bool operator==(const DepositRequest&) const = default;
};
