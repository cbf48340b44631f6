/*
 * Translates the ledger and request enums to the server's words, and request states back again.
 * Each of the three states survives the round trip.
 */
#include "features/deposit/domain/entities/deposit_types.h"

namespace deposit_wire {

QString transactionType(DepositTransactionType type) {
    return type == DepositTransactionType::topUp ? QStringLiteral("topup")
                                                 : QStringLiteral("expense");
}

QString requestStatus(DepositRequestStatus status) {
    // Without a default, a compiler can warn about a state that is not handled; such a state would
    // go out as "pending_verification".
    switch (status) {
    case DepositRequestStatus::approved:
        return QStringLiteral("approved");
    case DepositRequestStatus::rejected:
        return QStringLiteral("rejected");
    case DepositRequestStatus::pendingVerification:
        break;
    }
    return QStringLiteral("pending_verification");
}

DepositRequestStatus requestStatusFrom(const QString& wire) {
    // Case counts here: "Approved" would read as pending.
    if (wire == QLatin1String("approved")) {
        return DepositRequestStatus::approved;
    }
    if (wire == QLatin1String("rejected")) {
        return DepositRequestStatus::rejected;
    }
    return DepositRequestStatus::pendingVerification;
}

} // namespace deposit_wire
