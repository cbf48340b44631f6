#pragma once

#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class SharedPrefUtils;

// What every local list cache shares around its table: the log line of a failure, the cached
// JSON object decoded, the sync cursors in the preferences under one key prefix (per company
// and list type, or per one id) and their wipe. A new list cache (notes, meeting minutes,
// members, collections) keeps one and writes only its own rows and rules.
class CachedListSupport {
public:
    // `prefs` null means the process-wide store.
    CachedListSupport(const char* logName, const char* cursorKeyPrefix,
                      std::shared_ptr<SharedPrefUtils> prefs);

    // "<prefix><companyId>_<listType>".
    static QString cursorKey(const char* prefix, const QString& companyId, const QString& listType);
    QString cursorKey(const QString& companyId, const QString& listType) const;
    // "<prefix><id>", for lists kept per one id (a conversation's slug).
    QString cursorKey(const QString& id) const;

    SharedPrefUtils& prefs() const;
    // "<text>: <the error's text>" under the cache's log name; a full disk is also told to
    // the user (once, see DiskFullNotice).
    void logFailure(const QString& text, const std::exception_ptr& error) const;

    // The cached text as a JSON object; throws when it is not one.
    static QJsonObject decodeObject(const QString& text);
    // The "updated_at" text of a cached object; nothing where it is missing or null. Throws
    // when the text is not an object or the value is not text.
    static std::optional<QString> updatedAtOf(const QString& rawJson);

    // The stored cursor object of `key` ({"updated_since", "since_id"}); nothing when none is
    // stored. Throws when the stored text is not an object.
    std::optional<QJsonObject> storedCursor(const QString& key) const;
    QCoro::Task<void> saveCursor(QString key, QString updatedSince, QString sinceId) const;
    // Every preference under the prefix; a failure is logged.
    QCoro::Task<void> clearCursors() const;
    // Every row (`deleteRows`, the table's delete-all) and every cursor; each failure is
    // logged and the other part still runs.
    QCoro::Task<void> clearAll(std::function<QCoro::Task<int>()> deleteRows) const;

private:
    const char* logName_;
    const char* cursorKeyPrefix_;
    std::shared_ptr<SharedPrefUtils> prefs_;
    LifetimeGuard lifetime_;
};
