/*
 * Settles a result once, storing it before waiters are signalled.
 */
#include "features/attachment/data/services/download_job_result.h"

void DownloadJobResult::complete(bool saved) {
    if (done_) {
        return;
    }
    done_ = true;
    value_ = saved;
    emit completed(saved);
}
