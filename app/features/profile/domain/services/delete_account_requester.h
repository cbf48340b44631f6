#pragma once

#include "core/types/result.h"

#include <QCoroTask>
#include <QString>

// Asks the server to delete the signed-in user's account. The account-deleted page is shown
// only after a request succeeds; the backend offers no such request yet, so the one
// implementation answers that deletion is not available.
class DeleteAccountRequester {
public:
    virtual ~DeleteAccountRequester() = default;
    virtual QCoro::Task<Result<void>> requestDeletion(QString userName) = 0;
};
