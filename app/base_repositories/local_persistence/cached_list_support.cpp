/*
 * Gives list caches their common handling of failures, cached JSON and sync cursors. A cursor is a
 * small JSON object in the preferences, stored under a key that starts with the cache's prefix;
 * saveCursor() writes it, storedCursor() reads it and clearCursors() finds it by that prefix. The
 * wipes are coroutines that may outlive their cache, so they take a lifetime token first and check
 * it after each wait before they touch a member again.
 */
#include "base_repositories/local_persistence/cached_list_support.h"

#include "base_repositories/local_persistence/disk_full_notice.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

#include <stdexcept>
#include <utility>

// Both names are kept as bare pointers, not copied, so they must outlive this object, as string
// literals do.
CachedListSupport::CachedListSupport(const char* logName, const char* cursorKeyPrefix,
                                     std::shared_ptr<SharedPrefUtils> prefs)
    : logName_(logName), cursorKeyPrefix_(cursorKeyPrefix), prefs_(std::move(prefs)) {
}

// With prefix "p_", company "7" and list type "client" the key is "p_7_client".
QString CachedListSupport::cursorKey(const char* prefix, const QString& companyId,
                                     const QString& listType) {
    return QLatin1String(prefix) + companyId + QLatin1Char('_') + listType;
}

QString CachedListSupport::cursorKey(const QString& companyId, const QString& listType) const {
    return cursorKey(cursorKeyPrefix_, companyId, listType);
}

QString CachedListSupport::cursorKey(const QString& id) const {
    return QLatin1String(cursorKeyPrefix_) + id;
}

SharedPrefUtils& CachedListSupport::prefs() const {
    return prefs_ ? *prefs_ : *SharedPrefUtils::instance();
}

void CachedListSupport::logFailure(const QString& text, const std::exception_ptr& error) const {
    devLog(text + QStringLiteral(": ") + exceptionText(error), QLatin1String(logName_));
    DiskFullNotice::report(error);
}

// Empty text, broken JSON and a valid array all end in the same exception, so a caller never gets
// an empty object in place of a bad value.
QJsonObject CachedListSupport::decodeObject(const QString& text) {
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        throw std::runtime_error("cached value is not a JSON object");
    }
    return document.object();
}

std::optional<QString> CachedListSupport::updatedAtOf(const QString& rawJson) {
    const QJsonValue updatedAt = decodeObject(rawJson).value(QStringLiteral("updated_at"));
    if (updatedAt.isUndefined() || updatedAt.isNull()) {
        return std::nullopt;
    }
    if (!updatedAt.isString()) {
        throw std::runtime_error("\"updated_at\" is not text");
    }
    return updatedAt.toString();
}

// An empty stored text counts as no cursor; without this check decodeObject() would throw on it.
std::optional<QJsonObject> CachedListSupport::storedCursor(const QString& key) const {
    const std::optional<QString> stored = prefs().getString(key);
    if (!stored || stored->isEmpty()) {
        return std::nullopt;
    }
    return decodeObject(*stored);
}

// The texts are taken by value because a coroutine may still need them after the caller's own
// strings are gone.
QCoro::Task<void> CachedListSupport::saveCursor(QString key, QString updatedSince,
                                                QString sinceId) const {
    const QJsonObject json{{QStringLiteral("updated_since"), updatedSince},
                           {QStringLiteral("since_id"), sinceId}};
    auto save = prefs().saveString(key, compactJsonText(json));
    co_await save;
}

QCoro::Task<void> CachedListSupport::clearCursors() const {
    // Gone with its cache: the cursors left stay, the store is no longer this cache's.
    const LifetimeToken alive = lifetime_.token();
    try {
        SharedPrefUtils& store = prefs();
        // The key list is fetched before the first removal, so the loop does not walk a list that
        // its own removals change.
        const QStringList keys = store.keys();
        for (const QString& key : keys) {
            if (key.startsWith(QLatin1String(cursorKeyPrefix_))) {
                auto remove = store.remove(key);
                co_await remove;
                if (!alive) {
                    co_return;
                }
            }
        }
    } catch (...) {
        // Logging reads the log name from this object, so a failure after the cache is gone is
        // dropped silently.
        if (!alive) {
            co_return;
        }
        logFailure(QStringLiteral("clearAll cursor wipe failed"), std::current_exception());
    }
}

// A failed row wipe is logged here and not passed on, so the cursors are still cleared. The
// callable is held by value, which keeps its captures alive while the rows are deleted.
QCoro::Task<void> CachedListSupport::clearAll(std::function<QCoro::Task<int>()> deleteRows) const {
    const LifetimeToken alive = lifetime_.token();
    try {
        QCoro::Task<int> wipe = deleteRows();
        co_await wipe;
    } catch (...) {
        if (!alive) {
            co_return;
        }
        logFailure(QStringLiteral("clearAll failed"), std::current_exception());
    }
    if (!alive) {
        // Gone with its cache while the rows went: the cursors are not this cache's any more.
        co_return;
    }
    QCoro::Task<void> cursors = clearCursors();
    co_await cursors;
}
