/*
 * Removes the preference keys of one scope and, for the session scope, then deletes the stored
 * token. clear() picks the keys through owns(), which splits them between drafts, session keys and
 * kept keys. The two stages catch their errors separately, so a failure among the preferences is
 * logged and the token is still deleted.
 */
#include "core/cleaners/shared_prefs_cleaner.h"

#include "core/cleaners/draft_prefs_policy.h"
#include "core/logging/dev_log.h"
#include "core/network/token_store.h"
#include "l10n/app_language_pref.h"
#include "utils/shared_pref_utils.h"

#include <exception>
#include <stdexcept>

namespace {

const QString kSharedPrefsCleanerLogName = QStringLiteral("SharedPrefsCleaner");

QString scopeName(PrefsScope scope) {
    return scope == PrefsScope::session ? QStringLiteral("session") : QStringLiteral("drafts");
}

} // namespace

// These keys belong to neither scope: "device_id" is not removed by a session clean-up, and a
// drafts clean-up takes it only if the draft policy claims it.
const QStringList& SharedPrefsCleaner::sessionKeepSet() {
    static const QStringList keep{
        QStringLiteral("device_id"),    QLatin1String(kAppLanguagePrefKey),
        QStringLiteral("stt_language"), QStringLiteral("is_first_time"),
        QStringLiteral("is_dark_mode"), QStringLiteral("last_session_user_id"),
    };
    return keep;
}

SharedPrefsCleaner::SharedPrefsCleaner(PrefsScope scope, std::shared_ptr<SharedPrefUtils> prefs,
                                       std::shared_ptr<TokenStore> tokenStore)
    : scope_(scope), prefs_(std::move(prefs)), tokenStore_(std::move(tokenStore)) {
}

QString SharedPrefsCleaner::name() const {
    return scope_ == PrefsScope::session ? QStringLiteral("shared_preferences")
                                         : QStringLiteral("shared_preferences_drafts");
}

bool SharedPrefsCleaner::owns(const QString& key) const {
    if (scope_ == PrefsScope::drafts) {
        return DraftPrefsPolicy::isDraftKey(key);
    }
    // The draft test comes first in meaning: a draft key is left to the other scope, so a session
    // clean-up alone does not lose drafts.
    return !DraftPrefsPolicy::isDraftKey(key) && !sessionKeepSet().contains(key);
}

QCoro::Task<void> SharedPrefsCleaner::clear() {
    // The cleaner may go while this runs; keep what it needs.
    const std::shared_ptr<SharedPrefUtils> prefs = prefs_;
    const std::shared_ptr<TokenStore> tokens = tokenStore_;
    const PrefsScope scope = scope_;
    const QString scopeText = scopeName(scope);

    std::exception_ptr failure;
    try {
        if (!prefs) {
            throw std::logic_error("no preferences store");
        }
        // Collects the whole list before the first co_await, because owns() reads a member of the
        // cleaner and removal changes the set of keys being walked.
        QStringList owned;
        const QStringList keys = prefs->keys();
        for (const QString& key : keys) {
            if (owns(key)) {
                owned.append(key);
            }
        }
        for (const QString& key : owned) {
            QCoro::Task<bool> removal = prefs->remove(key);
            co_await removal;
        }
        devLog(QStringLiteral("cleared %1 %2 key(s)").arg(owned.size()).arg(scopeText),
               kSharedPrefsCleanerLogName);
    } catch (...) {
        // Holds the error rather than letting it escape, so control reaches the token stage. Keys
        // removed before the error stay removed.
        failure = std::current_exception();
    }
    if (failure) {
        devLog(QStringLiteral("failed to clear %1 preferences: ").arg(scopeText) +
                   describeCleanerError(failure),
               kSharedPrefsCleanerLogName);
    }

    // A null token store ends the work here, also for the session scope.
    if (scope != PrefsScope::session || !tokens) {
        co_return;
    }
    std::exception_ptr tokenFailure;
    try {
        QCoro::Task<void> deletion = tokens->deleteToken();
        co_await deletion;
    } catch (...) {
        tokenFailure = std::current_exception();
    }
    if (tokenFailure) {
        devLog(QStringLiteral("failed to delete the session token: ") +
                   describeCleanerError(tokenFailure),
               kSharedPrefsCleanerLogName);
    } else {
        devLog(QStringLiteral("session token removed from the secure store"),
               kSharedPrefsCleanerLogName);
    }
}
