/*
 * Runs the server-cache cleaners one after another, then invalidates the feature providers, drops
 * Qt's pixmap cache and raises the two refresh signals. The state serves as the busy flag around
 * all of it. Wiping comes before invalidating, so that a screen reloading at once does not pick up
 * the old cached data.
 */
#include "core/cleaners/clear_cache_notifier.h"

#include "core/cleaners/cache_refresh_signals.h"
#include "core/cleaners/cleaner_providers.h"
#include "core/cleaners/clear_cache_invalidations.h"

#include <QPixmapCache>

#include <exception>
#include <memory>

namespace {

void run(const ClearCacheInvalidations::Invalidate& invalidate, Ref& ref) {
    if (invalidate) {
        invalidate(ref);
    }
}

} // namespace

bool ClearCacheNotifier::build(Ref&) {
    return false;
}

QCoro::Task<void> ClearCacheNotifier::clear() {
    if (state()) {
        co_return;
    }
    setState(true);
    // A session reset may dispose this notifier while a cleaner runs, and the object
    // goes with it: after a suspension only the guard is read first.
    const LifetimeToken alive = guard();

    std::exception_ptr failure;
    try {
        const LocalDataCleanerList cleaners = ref().read(cacheCleanersProvider);
        for (const std::shared_ptr<LocalDataCleaner>& cleaner : cleaners) {
            // An exception here leaves the remaining cleaners, the invalidations and the signals
            // undone, unlike in runCleanersInOrder, which carries on.
            QCoro::Task<void> clearing = cleaner->clear();
            co_await clearing;
            if (!alive) {
                co_return;
            }
        }
        Ref& session = ref();
        const ClearCacheInvalidations invalidations = session.read(clearCacheInvalidationsProvider);
        run(invalidations.cachedFiles, session);
        run(invalidations.savedAttachmentPaths, session);
        run(invalidations.noteList, session);
        run(invalidations.collectionList, session);
        run(invalidations.collectionDetails, session);
        run(invalidations.coreMemoryList, session);
        run(invalidations.pendingCoreMemoryList, session);
        run(invalidations.meetingMinuteList, session);
        // Decoded images, those on screen included.
        QPixmapCache::clear();
        session.read(conversationListRefreshSignalProvider).increment();
        session.read(cacheClearedSignalProvider).increment();
    } catch (...) {
        failure = std::current_exception();
    }
    // A dead token means the object is gone, so its state is not touched; the rethrow below needs
    // only the local failure.
    if (alive) {
        setState(false);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}
