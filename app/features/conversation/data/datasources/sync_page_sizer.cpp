/*
 * Keeps a reduced page limit per conversation that halves on each receive time-out and lapses once
 * its hold has passed.
 */
#include "features/conversation/data/datasources/sync_page_sizer.h"

#include "base_repositories/api/http_request_error.h"
#include "framework/async/time_source.h"

#include <algorithm>

SyncPageSizer::SyncPageSizer(TimeSource& time) : time_(time) {
}

const SyncPageSizer::Shrink* SyncPageSizer::activeShrink(const QString& slug) {
    const auto it = shrinks_.constFind(slug);
    if (it == shrinks_.cend()) {
        return nullptr;
    }
    if (it->until > time_.now()) {
        return &*it;
    }
    // Expired records are dropped only when their slug is next looked up.
    shrinks_.remove(slug);
    return nullptr;
}

int SyncPageSizer::limitFor(const QString& slug) {
    const Shrink* shrink = activeShrink(slug);
    return std::min(shrink ? shrink->limit : defaultLimit, defaultLimit);
}

void SyncPageSizer::reportFailure(const QString& slug, std::exception_ptr error) {
    if (!error) {
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const HttpRequestError& requestError) {
        if (requestError.kind() != HttpErrorKind::ReceiveTimeout) {
            return;
        }
    } catch (...) {
        return;
    }
    const Shrink* shrink = activeShrink(slug);
    // Copied out first, as the insert below may overwrite the record.
    const int current = shrink ? shrink->limit : defaultLimit;
    // Repeated time-outs give 50, 25 and then 15, since 12 is under the minimum. Each one starts
    // the hold afresh.
    shrinks_.insert(slug,
                    Shrink{std::max(current / 2, minimumLimit), time_.now().addSecs(holdSeconds)});
}
