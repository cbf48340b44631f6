/*
 * Announces cancellation once; repeated calls emit no further signal.
 */
#include "base_repositories/api/cancel_token.h"

void CancelToken::cancel() {
    if (cancelled_) {
        return;
    }
    cancelled_ = true;
    emit cancelled();
}
