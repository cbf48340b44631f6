/*
 * Refuses each deletion request at once with a fixed failure key.
 */
#include "features/profile/data/services/unavailable_delete_account_requester.h"

QCoro::Task<Result<void>> UnavailableDeleteAccountRequester::requestDeletion(QString) {
    co_return Failure{QString::fromLatin1(notAvailableKey)};
}
