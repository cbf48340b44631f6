#pragma once

#include "features/profile/domain/services/delete_account_requester.h"

// The backend has no account deletion request: every ask fails with the key
// "account_deletion_not_available", and nothing is sent.
class UnavailableDeleteAccountRequester final : public DeleteAccountRequester {
public:
    static constexpr char notAvailableKey[] = "account_deletion_not_available";

    QCoro::Task<Result<void>> requestDeletion(QString userName) override;
};
