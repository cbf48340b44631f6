/*
 * Compares the id of the user signing in with the id stored by the last handover and clears local
 * data accordingly. The new id is stored last, after the cleaners have finished, so a run cut
 * short leaves the old id in place and the next sign-in compares against it again.
 */
#include "features/auth/domain/session_handover_use_case.h"

#include "core/cleaners/cleaner_providers.h"
#include "core/cleaners/local_data_stores.h"
#include "core/logging/dev_log.h"
#include "features/auth/data/session_pref_keys.h"
#include "utils/shared_pref_utils.h"

namespace {
const QString kHandoverLog = QStringLiteral("SessionHandoverUseCase");
} // namespace

SessionHandoverUseCase::SessionHandoverUseCase(LocalDataCleanerList serverCaches,
                                               LocalDataCleanerList localWork,
                                               std::shared_ptr<SharedPrefUtils> prefs)
    : serverCaches_(std::move(serverCaches)), localWork_(std::move(localWork)),
      prefs_(std::move(prefs)) {
}

QCoro::Task<void> SessionHandoverUseCase::call(std::optional<QString> userId) {
    const std::shared_ptr<SharedPrefUtils> prefs = prefs_;
    const LocalDataCleanerList serverCaches = serverCaches_;
    const LocalDataCleanerList localWork = localWork_;
    const QString key = session_pref_keys::lastSessionUserId();
    // Without a store or a saved id the previous owner reads as empty, which never counts as a
    // match.
    const QString previous = prefs ? prefs->getString(key).value_or(QString()) : QString();
    const QString next = userId.value_or(QString());
    // The empty check is needed because two unknown owners would otherwise compare equal. With "7"
    // stored, "7" keeps the local work, while "8" or an empty id wipes it.
    const bool unchanged = !next.isEmpty() && next == previous;

    QCoro::Task<void> caches = runCleanersInOrder(serverCaches, kHandoverLog);
    co_await caches;
    if (!unchanged) {
        QCoro::Task<void> work = runCleanersInOrder(localWork, kHandoverLog);
        co_await work;
    }
    // An absent user id is stored as an empty string, so whoever signs in next also counts as a
    // new owner.
    if (prefs) {
        QCoro::Task<bool> write = prefs->saveString(key, next);
        const bool stored = co_await write;
        if (!stored) {
            devLog(QStringLiteral("could not store the session owner"), kHandoverLog);
        }
    }
    devLog(unchanged ? QStringLiteral("handover done — owner unchanged (unsent work kept)")
                     : QStringLiteral("handover done — owner changed (unsent work wiped)"),
           kHandoverLog);
}

const Provider<std::shared_ptr<SessionHandoverUseCase>> sessionHandoverUseCaseProvider(
    [](Ref& ref) {
        const LocalDataStores stores = ref.watch(localDataStoresProvider);
        return std::make_shared<SessionHandoverUseCase>(ref.watch(serverCacheCleanersProvider),
                                                        ref.watch(localWorkCleanersProvider),
                                                        stores.prefs);
    },
    {.name = "sessionHandoverUseCase"});
