/*
 * Connects the message store's data sources to the application database and offers two entry
 * points that start its sweeps. The sweeper is built over the local message source, which in turn
 * is built over the database. Each entry point takes the sweeper from the container and hands it
 * to a small coroutine that can run on after the call returns.
 */
#include "features/conversation/presentation/report/providers/message_cache_providers.h"

#include "base_repositories/local_persistence/app_database.h"
#include "core/logging/dev_log.h"
#include "features/conversation/data/datasources/audio_waveform_repository.h"
#include "features/conversation/data/datasources/message_expiry_repository.h"
#include "features/conversation/data/datasources/message_local_data_source.h"
#include "features/conversation/data/datasources/message_store_expiry.h"
#include "features/conversation/data/db/audio_waveforms_dao.h"
#include "features/conversation/data/db/cached_messages_dao.h"
#include "features/conversation/data/db/message_expiries_dao.h"
#include "features/conversation/data/db/pending_messages_dao.h"
#include "framework/state/provider_container.h"

namespace {

// Keeps the sweeper alive until its coroutine ends; errors never leave it.
QCoro::Task<void> runBoot(std::shared_ptr<MessageStoreExpiry> expiry) {
    auto task = expiry->runBootSweep();
    co_await std::move(task);
}

// Takes the pointer by value, as runBoot() does, so the coroutine frame owns a share while the
// sweep is suspended. A reference to the caller's temporary would dangle after the first
// suspension.
QCoro::Task<void> runIfDue(std::shared_ptr<MessageStoreExpiry> expiry) {
    auto task = expiry->sweepAgedIfDue();
    co_await std::move(task);
}

} // namespace

// The database lives for the process, so the access objects it hands out do too.
const Provider<std::shared_ptr<MessageLocalDataSource>> messageLocalDataSourceProvider(
    [](Ref& ref) {
        const std::shared_ptr<AppDatabase> db = ref.watch(appDatabaseProvider);
        return std::make_shared<MessageLocalDataSource>(db->cachedMessagesDao(),
                                                        db->pendingMessagesDao());
    },
    {.name = "messageLocalDataSource"});

const Provider<std::shared_ptr<AudioWaveformRepository>> audioWaveformRepositoryProvider(
    [](Ref& ref) {
        return std::make_shared<AudioWaveformRepository>(
            ref.watch(appDatabaseProvider)->audioWaveformsDao());
    },
    {.name = "audioWaveformRepository"});

const Provider<std::shared_ptr<MessageExpiryRepository>> messageExpiryRepositoryProvider(
    [](Ref& ref) {
        return std::make_shared<MessageExpiryRepository>(
            ref.watch(appDatabaseProvider)->messageExpiriesDao());
    },
    {.name = "messageExpiryRepository"});

const Provider<std::shared_ptr<MessageStoreExpiry>> messageStoreExpiryProvider(
    [](Ref& ref) {
        // Uses the provided source instead of making its own, so sweeps go through the same
        // instance as the other readers of that provider.
        return std::make_shared<MessageStoreExpiry>(ref.watch(messageLocalDataSourceProvider));
    },
    {.name = "messageStoreExpiry"});

void startMessageStoreBootSweep(ProviderContainer& container) {
    auto task = runBoot(container.read(messageStoreExpiryProvider));
    // Dropping a QCoro task does not cancel its coroutine, so the sweep continues after this
    // function returns.
    Q_UNUSED(task);
}

// Reads the same provider as the boot sweep, so within one container both work on one sweeper and
// whatever it remembers between calls.
void sweepAgedMessagesOnResume(ProviderContainer& container) {
    auto task = runIfDue(container.read(messageStoreExpiryProvider));
    Q_UNUSED(task);
}
