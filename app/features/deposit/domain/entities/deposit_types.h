#pragma once

#include <QString>

#include <optional>

// The kinds of ledger row and the states of a top-up request, with their wire values.
enum class DepositTransactionType { topUp, expense };
enum class DepositRequestStatus { pendingVerification, approved, rejected };

namespace deposit_wire {

// "topup" or "expense": the `type` query parameter.
QString transactionType(DepositTransactionType type);
// "pending_verification", "approved" or "rejected".
QString requestStatus(DepositRequestStatus status);
// Anything the server does not name as settled is still pending.
DepositRequestStatus requestStatusFrom(const QString& wire);

} // namespace deposit_wire
