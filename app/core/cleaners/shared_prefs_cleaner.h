#pragma once

#include "core/cleaners/local_data_cleaner.h"

#include <QStringList>

#include <memory>

class SharedPrefUtils;
class TokenStore;

// Which preference keys a SharedPrefsCleaner owns.
enum class PrefsScope {
    // Everything that is neither a composer draft nor in the keep set.
    session,
    // The composer drafts only.
    drafts,
};

// Removes the preference keys of its scope. The session scope also deletes the bearer
// token from the secure store, so no stored session survives a logout. Never throws.
class SharedPrefsCleaner final : public LocalDataCleaner {
public:
    // Keys that outlive every session: the device id, language and first-run choices.
    static const QStringList& sessionKeepSet();

    // `tokenStore` is used by the session scope only; it may be null for drafts.
    SharedPrefsCleaner(PrefsScope scope, std::shared_ptr<SharedPrefUtils> prefs,
                       std::shared_ptr<TokenStore> tokenStore = nullptr);

    // "shared_preferences" or "shared_preferences_drafts".
    QString name() const override;
    QCoro::Task<void> clear() override;

    PrefsScope scope() const { return scope_; }
    // Whether the scope owns `key`.
    bool owns(const QString& key) const;

private:
    PrefsScope scope_;
    std::shared_ptr<SharedPrefUtils> prefs_;
    std::shared_ptr<TokenStore> tokenStore_;
};
