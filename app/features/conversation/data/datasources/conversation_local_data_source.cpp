/*
 * Caches conversation lists as rows of raw JSON, keyed by company and list type, with a sync
 * cursor for each list kept in the preferences. A list type starting with collectionPrefix is a
 * collection and any other is a flat list; the writes here keep a conversation that is in a
 * collection out of the flat lists. Database work is awaited, and a lifetime token taken at the
 * start tells the coroutine afterwards whether this object still exists. Failures are logged and
 * end as no change or an empty result, so callers must treat the cache as best effort.
 */
#include "features/conversation/data/datasources/conversation_local_data_source.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/types/delta_cursor.h"
#include "features/conversation/data/db/cached_conversations_dao.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include <QJsonObject>
#include <QSet>

#include <stdexcept>
#include <utility>
#include <vector>

ConversationLocalDataSource::ConversationLocalDataSource(CachedConversationsDao& dao,
                                                         std::shared_ptr<SharedPrefUtils> prefs)
    : dao_(dao), cache_(logName, cursorKeyPrefix, std::move(prefs)) {
}

// Reading, saving and clearing a cursor all build the key here, so they reach the same entry.
QString ConversationLocalDataSource::cursorKey(const QString& companyId, const QString& listType) {
    return CachedListSupport::cursorKey(cursorKeyPrefix, companyId, listType);
}

bool ConversationLocalDataSource::isCollectionList(const QString& listType) {
    return listType.startsWith(QLatin1String(collectionPrefix));
}

// Conversations without a slug are left out as well, since rows are also looked up and deleted by
// slug. The server's JSON is stored whole, and rowToModel() rebuilds the model from it alone.
std::optional<CachedConversationsCompanion>
ConversationLocalDataSource::toCompanion(const ConversationModel& conversation,
                                         const QString& companyId, const QString& listType,
                                         const QDateTime& cachedAt) {
    // A model not parsed from the server has nothing to rebuild it from.
    if (conversation.data.isEmpty() || conversation.slug.isEmpty()) {
        return std::nullopt;
    }
    return CachedConversationsCompanion{
        .conversationId = conversation.id,
        .companyId = companyId,
        .listType = listType,
        .slug = conversation.slug,
        .updatedAt = conversation.updatedAt,
        .rawJson = compactJsonText(conversation.data),
        .cachedAt = cachedAt,
    };
}

// A bad row costs only itself: empty text is passed over quietly, and text that does not parse is
// logged with its conversation id.
std::optional<ConversationModel>
ConversationLocalDataSource::rowToModel(const CachedConversationRow& row) const {
    if (row.rawJson.isEmpty()) {
        return std::nullopt;
    }
    try {
        return ConversationModel::fromJson(CachedListSupport::decodeObject(row.rawJson));
    } catch (...) {
        cache_.logFailure(QStringLiteral("row parse failed: ") + row.conversationId,
                          std::current_exception());
        return std::nullopt;
    }
}

// Adds or updates the given conversations and leaves other rows of the list alone;
// reconcileConversations() is the variant that also hands over which ids to keep.
QCoro::Task<void>
ConversationLocalDataSource::upsertConversations(QDateTime cachedAt, QString companyId,
                                                 QList<ConversationModel> conversations,
                                                 QString listType) {
    // The token lives in the coroutine's own frame, so it can be read after this object is gone.
    // After each co_await it must be tested before dao_ or cache_ is touched, including in the
    // catch block.
    const LifetimeToken alive = lifetime_.token();
    try {
        const bool collection = isCollectionList(listType);
        QSet<QString> members;
        // Only a flat list needs the ids of conversations held in collections; a collection list
        // takes everything it is given.
        if (!collection) {
            auto pending = dao_.collectionMemberIds(companyId);
            members = co_await pending;
            if (!alive) {
                co_return;
            }
        }
        std::vector<CachedConversationsCompanion> rows;
        QStringList givenIds;
        for (const ConversationModel& conversation : conversations) {
            // Without this skip, a flat page from the server would bring back a row that had been
            // moved into a collection.
            if (!collection && members.contains(conversation.id)) {
                continue;
            }
            // The id is noted before the row is built, so a conversation that cannot be cached
            // still has its flat row removed below.
            if (!conversation.id.isEmpty()) {
                givenIds.append(conversation.id);
            }
            if (auto row = toCompanion(conversation, companyId, listType, cachedAt)) {
                rows.push_back(std::move(*row));
            }
        }
        auto write = dao_.upsertAll(std::move(rows));
        co_await write;
        if (!alive) {
            co_return;
        }
        // The flat rows go only after the collection rows are written. If the write throws, this
        // step is skipped and the conversation is still found in its flat list.
        if (collection) {
            auto flat = dao_.deleteFlatRowsForConversations(companyId, givenIds);
            co_await flat;
        }
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("upsertConversations failed"),
                              std::current_exception());
        }
    }
}

// Brings the stored list in line with a fetched one: the DAO receives the ids to keep, the new
// rows and, for a partial fetch, a date floor.
QCoro::Task<void>
ConversationLocalDataSource::reconcileConversations(QDateTime cachedAt, QString companyId,
                                                    QList<ConversationModel> conversations,
                                                    bool isComplete, QString listType) {
    const LifetimeToken alive = lifetime_.token();
    try {
        const bool collection = isCollectionList(listType);
        QSet<QString> members;
        if (!collection) {
            auto pending = dao_.collectionMemberIds(companyId);
            members = co_await pending;
            if (!alive) {
                co_return;
            }
        }
        QSet<QString> keepIds;
        std::optional<QDateTime> oldest;
        std::vector<CachedConversationsCompanion> rows;
        for (const ConversationModel& conversation : conversations) {
            // Conversations held in a collection are dropped before they can count towards the
            // kept ids, the oldest date or the rows.
            if (!collection && members.contains(conversation.id)) {
                continue;
            }
            if (!conversation.id.isEmpty()) {
                keepIds.insert(conversation.id);
            }
            if (conversation.updatedAt.isValid() && (!oldest || conversation.updatedAt < *oldest)) {
                oldest = conversation.updatedAt;
            }
            if (auto row = toCompanion(conversation, companyId, listType, cachedAt)) {
                rows.push_back(std::move(*row));
            }
        }
        // A partial page says nothing about conversations older than its last one, so its oldest
        // date goes along as the floor. Updates at 10:00, 09:00 and 08:30 give 08:30; a complete
        // list gives no floor.
        const std::optional<QDateTime> floor = isComplete ? std::nullopt : oldest;
        // Copied before keepIds is moved into the call below, because the collection step still
        // needs the ids.
        const QStringList kept(keepIds.begin(), keepIds.end());
        auto reconcile =
            dao_.reconcileList(companyId, std::move(keepIds), listType, std::move(rows), floor);
        co_await reconcile;
        if (!alive) {
            co_return;
        }
        if (collection) {
            auto flat = dao_.deleteFlatRowsForConversations(companyId, kept);
            co_await flat;
        }
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("reconcileConversations failed"),
                              std::current_exception());
        }
    }
}

// The limit applies to the query, and unreadable rows drop out afterwards: 20 rows with one
// unreadable give 19 models.
QCoro::Task<QList<ConversationModel>>
ConversationLocalDataSource::getConversations(QString companyId, int limit, QString listType) {
    const LifetimeToken alive = lifetime_.token();
    QList<ConversationModel> models;
    try {
        auto pending = dao_.conversationsForList(companyId, limit, listType);
        const std::vector<CachedConversationRow> rows = co_await pending;
        // rowToModel() logs through cache_, so the check has to come before the loop.
        if (!alive) {
            co_return models;
        }
        models.reserve(static_cast<qsizetype>(rows.size()));
        for (const CachedConversationRow& row : rows) {
            if (auto model = rowToModel(row)) {
                models.append(std::move(*model));
            }
        }
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("getConversations failed"), std::current_exception());
        }
        models.clear();
    }
    co_return models;
}

// Both fields are required. If either is absent the result is none without a log; a value of
// another type, JSON null included, is logged and also gives none.
std::optional<ConversationCursor>
ConversationLocalDataSource::readPersistedCursor(const QString& key) const {
    try {
        const std::optional<QJsonObject> stored = cache_.storedCursor(key);
        if (!stored) {
            return std::nullopt;
        }
        const QJsonObject& json = *stored;
        const QJsonValue since = json.value(QStringLiteral("updated_since"));
        const QJsonValue id = json.value(QStringLiteral("since_id"));
        if ((!since.isUndefined() && !since.isString()) || (!id.isUndefined() && !id.isString())) {
            // Thrown to reach the catch block below, so bad content and a failed read are handled
            // alike.
            throw std::runtime_error("stored cursor holds a value that is not text");
        }
        if (since.isUndefined() || id.isUndefined()) {
            return std::nullopt;
        }
        return ConversationCursor{since.toString(), id.toString()};
    } catch (...) {
        cache_.logFailure(QStringLiteral("readPersistedCursor failed"), std::current_exception());
        return std::nullopt;
    }
}

// Prefers the saved cursor and otherwise derives one from the newest cached row.
QCoro::Task<std::optional<ConversationCursor>>
ConversationLocalDataSource::getCursor(QString companyId, QString listType) {
    const LifetimeToken alive = lifetime_.token();
    std::optional<ConversationCursor> result;
    try {
        auto pending = dao_.newestRowForList(companyId, listType);
        const std::optional<CachedConversationRow> newest = co_await pending;
        if (!alive) {
            co_return result;
        }
        // With no cached row the saved cursor is ignored. Syncing only the changes since then
        // would leave an empty list without its older conversations.
        if (newest) {
            result = readPersistedCursor(cursorKey(companyId, listType));
            if (!result) {
                // The date is taken from the row's JSON as text, so the cursor carries it in the
                // form in which it was stored.
                if (const std::optional<QString> updatedAt =
                        CachedListSupport::updatedAtOf(newest->rawJson)) {
                    result = ConversationCursor{*updatedAt, newest->conversationId};
                }
            }
        }
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("getCursor failed"), std::current_exception());
        }
        result.reset();
    }
    co_return result;
}

// The cursor only moves forward: one that is not newer than the stored one is logged and dropped.
// To go back, clearSyncCursor() must run first. A stored cursor that cannot be read counts as
// absent and is overwritten.
QCoro::Task<void> ConversationLocalDataSource::setSyncCursor(QString companyId,
                                                             ConversationCursor cursor,
                                                             QString listType) {
    const LifetimeToken alive = lifetime_.token();
    try {
        const QString key = cursorKey(companyId, listType);
        const std::optional<ConversationCursor> stored = readPersistedCursor(key);
        // isNewer() takes the id before the date, the reverse of the field order in
        // ConversationCursor.
        if (stored && !DeltaCursor::isNewer(cursor.sinceId, cursor.updatedSince, stored->sinceId,
                                            stored->updatedSince)) {
            devLogAs<ConversationLocalDataSource>(
                QStringLiteral("setSyncCursor skipped \u2014 %1 is not newer than %2")
                    .arg(cursor.updatedSince, stored->updatedSince));
            co_return;
        }
        auto save = cache_.saveCursor(key, cursor.updatedSince, cursor.sinceId);
        co_await save;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("setSyncCursor failed"), std::current_exception());
        }
    }
}

// Removes the saved cursor only. While the list still has rows, getCursor() falls back to the
// newest one.
QCoro::Task<void> ConversationLocalDataSource::clearSyncCursor(QString companyId,
                                                               QString listType) {
    const LifetimeToken alive = lifetime_.token();
    try {
        auto remove = cache_.prefs().remove(cursorKey(companyId, listType));
        co_await remove;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("clearSyncCursor failed"), std::current_exception());
        }
    }
}

// The saved cursor is not touched; getCursor() disregards it for as long as the list has no rows.
QCoro::Task<void> ConversationLocalDataSource::deleteForList(QString companyId, QString listType) {
    const LifetimeToken alive = lifetime_.token();
    try {
        auto pending = dao_.deleteForList(companyId, listType);
        co_await pending;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("deleteForList failed for ") + listType,
                              std::current_exception());
        }
    }
}

// The list type comes last here but before the slug in deleteBySlug(). All the parameters are
// strings, so a swapped pair would still compile.
QCoro::Task<void> ConversationLocalDataSource::deleteById(QString companyId, QString conversationId,
                                                          QString listType) {
    const LifetimeToken alive = lifetime_.token();
    try {
        auto pending = dao_.deleteById(companyId, conversationId, listType);
        co_await pending;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("deleteById failed for ") + conversationId,
                              std::current_exception());
        }
    }
}

// The ids and the slugs are deleted in two separate steps, each skipped when its list is empty. If
// the second fails, the first stays done.
QCoro::Task<void> ConversationLocalDataSource::deleteBatch(QString companyId, QStringList ids,
                                                           QString listType, QStringList slugs) {
    const LifetimeToken alive = lifetime_.token();
    // Counted up front because the lists are moved into the DAO calls and the failure message
    // still needs their sizes.
    const auto idCount = ids.size();
    const auto slugCount = slugs.size();
    try {
        if (!ids.isEmpty()) {
            auto byIds = dao_.deleteByIds(companyId, std::move(ids), listType);
            co_await byIds;
            if (!alive) {
                co_return;
            }
        }
        if (!slugs.isEmpty()) {
            auto bySlugs = dao_.deleteBySlugs(companyId, listType, std::move(slugs));
            co_await bySlugs;
        }
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("deleteBatch failed for %1 ids / %2 slugs")
                                  .arg(idCount)
                                  .arg(slugCount),
                              std::current_exception());
        }
    }
}

QCoro::Task<void> ConversationLocalDataSource::deleteBySlug(QString companyId, QString listType,
                                                            QString slug) {
    const LifetimeToken alive = lifetime_.token();
    try {
        auto pending = dao_.deleteBySlug(companyId, listType, slug);
        co_await pending;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("deleteBySlug failed for ") + slug,
                              std::current_exception());
        }
    }
}

// Sets the unread count to zero inside the stored JSON. An unknown slug changes nothing.
QCoro::Task<void> ConversationLocalDataSource::markConversationRead(QString companyId,
                                                                    QString listType,
                                                                    QString slug) {
    const LifetimeToken alive = lifetime_.token();
    try {
        auto pending = dao_.rowForSlug(companyId, listType, slug);
        const std::optional<CachedConversationRow> row = co_await pending;
        if (!alive || !row) {
            co_return;
        }
        QJsonObject json = CachedListSupport::decodeObject(row->rawJson);
        const QJsonValue unseen = json.value(QStringLiteral("unseen_messages_count"));
        // An absent or null count is taken as 0. Any other value that is not a number is logged as
        // a failure and the row is left as it was.
        qint64 count = 0;
        if (unseen.isDouble()) {
            count = unseen.toInteger();
        } else if (!unseen.isUndefined() && !unseen.isNull()) {
            throw std::runtime_error("\"unseen_messages_count\" is not a number");
        }
        // Nothing is unread, so the write is spared.
        if (count == 0) {
            co_return;
        }
        json.insert(QStringLiteral("unseen_messages_count"), 0);
        // Only the count differs: a row with 3 unread is written back with 0, and its updatedAt
        // and cachedAt keep their values, so reading a conversation does not make it look newer.
        auto write = dao_.upsert(CachedConversationsCompanion{
            .conversationId = row->conversationId,
            .companyId = row->companyId,
            .listType = row->listType,
            .slug = row->slug,
            .updatedAt = row->updatedAt,
            .rawJson = compactJsonText(json),
            .cachedAt = row->cachedAt,
        });
        co_await write;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("markConversationRead failed"),
                              std::current_exception());
        }
    }
}

// Copies the flat row, JSON included, to the collection's list type and then removes the flat
// rows. The copy comes first, so a failed write leaves the conversation where it was.
QCoro::Task<void> ConversationLocalDataSource::moveToCollection(QString collectionId,
                                                                QString companyId,
                                                                QString conversationId) {
    const LifetimeToken alive = lifetime_.token();
    try {
        auto lookup = dao_.flatRowForConversation(companyId, conversationId);
        const std::optional<CachedConversationRow> flat = co_await lookup;
        if (!alive) {
            co_return;
        }
        // Without a flat row there is nothing to copy, and only the removal below runs.
        if (flat) {
            auto write = dao_.upsert(CachedConversationsCompanion{
                .conversationId = conversationId,
                .companyId = companyId,
                .listType = QLatin1String(collectionPrefix) + collectionId,
                .slug = flat->slug,
                .updatedAt = flat->updatedAt,
                .rawJson = flat->rawJson,
                .cachedAt = QDateTime::currentDateTime(),
            });
            co_await write;
            if (!alive) {
                co_return;
            }
        }
        auto removeFlat = dao_.deleteFlatRowsForConversations(companyId, {conversationId});
        co_await removeFlat;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("moveToCollection failed"), std::current_exception());
        }
    }
}

// Unlike moveToCollection(), it does not read the flat row first: the DAO records the membership,
// and the flat rows are removed after that has succeeded.
QCoro::Task<void>
ConversationLocalDataSource::markConversationInCollection(QString collectionId, QString companyId,
                                                          QString conversationId) {
    const LifetimeToken alive = lifetime_.token();
    try {
        const QDateTime now = QDateTime::currentDateTime();
        auto mark = dao_.markConversationInCollection(collectionId, companyId, conversationId, now);
        co_await mark;
        if (!alive) {
            co_return;
        }
        auto removeFlat = dao_.deleteFlatRowsForConversations(companyId, {conversationId});
        co_await removeFlat;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("markConversationInCollection failed"),
                              std::current_exception());
        }
    }
}

// Either the id or the slug may be left out; both go to the DAO as they are.
QCoro::Task<std::optional<ConversationCollectionMembership>>
ConversationLocalDataSource::findCollectionMembership(QString companyId,
                                                      std::optional<QString> conversationId,
                                                      std::optional<QString> slug) {
    const LifetimeToken alive = lifetime_.token();
    std::optional<ConversationCollectionMembership> result;
    try {
        auto lookup = dao_.collectionRowForConversation(companyId, conversationId, slug);
        const std::optional<CachedConversationRow> row = co_await lookup;
        if (!alive) {
            co_return result;
        }
        if (row) {
            // The collection id is whatever follows the prefix in the list type: the prefix
            // followed by "42" gives "42". A list type that is the prefix alone counts as no
            // membership.
            const QString collectionId = row->listType.mid(QLatin1String(collectionPrefix).size());
            if (!collectionId.isEmpty()) {
                // The membership is returned even when the row's JSON cannot be read; its model is
                // then empty.
                result = ConversationCollectionMembership{collectionId, rowToModel(*row)};
            }
        }
    } catch (...) {
        if (alive) {
            cache_.logFailure(
                QStringLiteral("findCollectionMembership failed for %1 / %2")
                    .arg(conversationId.value_or(QString()), slug.value_or(QString())),
                std::current_exception());
        }
        result.reset();
    }
    co_return result;
}

// cache_ runs the clearing and calls back for the rows, which is why this task has no token or
// catch block of its own.
QCoro::Task<void> ConversationLocalDataSource::clearAll() {
    QCoro::Task<void> clearing = cache_.clearAll([this] { return dao_.deleteAll(); });
    co_await clearing;
}
