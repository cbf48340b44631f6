/*
 * Removes leftover ticketing entries from the preferences and logs the outcome. The keys are
 * collected first, then removed one at a time, each removal awaited before the next. Exceptions on
 * the way are caught and logged, including the std::logic_error of a store that is not loaded yet.
 */
#include "utils/ticketing_prefs_sweep.h"

#include "core/logging/dev_log.h"
#include "utils/shared_pref_utils.h"

#include <exception>

namespace {

const QString kTicketingSweepLog = QStringLiteral("TicketingPrefsSweep");

// Returns only keys that are present, because each removal writes the whole store to its file.
QStringList residueKeys(const SharedPrefUtils& prefs) {
    static const char* const fixedKeys[] = {
        "ticket_sanctum_token",       "ticket_sanctum_token_expires_at",
        "ticket_user_type",           "ticket_user_id",
        "ticket_client_api_key",      "ticket_client_api_secret",
        "ticket_api_terms_agreed_at",
    };
    QStringList keys;
    for (const char* key : fixedKeys) {
        if (prefs.containsKey(QLatin1String(key))) {
            keys.append(QLatin1String(key));
        }
    }
    for (const QString& key : prefs.keys()) {
        // Filter keys vary after their prefix, so they are found by scanning the stored keys; the
        // second test keeps the list free of duplicates.
        if (key.startsWith(QLatin1String("ticketing_filter_")) && !keys.contains(key)) {
            keys.append(key);
        }
    }
    return keys;
}

} // namespace

QCoro::Task<void> TicketingPrefsSweep::removeResidue(std::shared_ptr<SharedPrefUtils> prefs) {
    try {
        // Null selects the process-wide store. Holding the pointer by value keeps the store alive
        // while the coroutine is suspended.
        if (!prefs) {
            prefs = SharedPrefUtils::instance();
        }
        const QStringList keys = residueKeys(*prefs);
        if (keys.isEmpty()) {
            co_return;
        }
        int failed = 0;
        // The list is separate from the store, so removing entries does not disturb the loop. A
        // failed write is counted and the remaining keys are still tried.
        for (const QString& key : keys) {
            QCoro::Task<bool> removal = prefs->remove(key);
            if (!co_await removal) {
                ++failed;
            }
        }
        if (failed > 0) {
            // Not counted as cleared: the file still holds them.
            devLog(QStringLiteral("sweep failed: %1 of %2 key(s) not written out")
                       .arg(failed)
                       .arg(keys.size()),
                   kTicketingSweepLog);
            co_return;
        }
        devLog(QStringLiteral("cleared %1 leftover ticketing pref(s)").arg(keys.size()),
               kTicketingSweepLog);
    } catch (const std::exception& error) {
        devLog(QStringLiteral("sweep failed: %1").arg(QString::fromUtf8(error.what())),
               kTicketingSweepLog);
    } catch (...) {
        devLog(QStringLiteral("sweep failed: unknown error"), kTicketingSweepLog);
    }
}
