/*
 * Keeps two stores for chat messages: a cache of server messages with a sync cursor per
 * conversation, and an outbox of messages still waiting to be sent. Cached rows hold the server's
 * JSON, and seen marks and reactions are merged into that JSON inside transactions. The cursor
 * lives in preferences but counts only while the conversation has cached rows, so code that
 * removes rows has to keep the two in step. Public operations log their failures and give a
 * neutral value, and coroutines that use members after a suspension check a lifetime token first.
 */
#include "features/conversation/data/datasources/message_local_data_source.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/types/delta_cursor.h"
#include "core/types/json_fields.h"
#include "features/attachment/domain/entities/attachment_model.h"
#include "features/conversation/data/db/cached_messages_dao.h"
#include "features/conversation/data/db/pending_messages_dao.h"
#include "framework/async/real_time_source.h"
#include "utils/background/background_slices.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Touches no member of the store, so the catch blocks can call it even when the store was
// destroyed during a suspension.
void logMessageStoreFailure(const QString& text, const std::exception_ptr& error) {
    devLogAs<MessageLocalDataSource>(text + QStringLiteral(": ") + exceptionText(error));
}

// Slug "abc" gives the key prefix followed by "abc". clearCachedOnly finds cursors by that prefix,
// so cursor keys must be built here.
QString cursorKey(const QString& slug) {
    return QString::fromLatin1(MessageLocalDataSource::cursorKeyPrefix) + slug;
}

// The object stored in raw_json, or nothing when the text is not a JSON object.
std::optional<QJsonObject> decodeObject(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

// Qt reports every JSON number as a double, so whole numbers are told apart by value: 3.0 passes
// and 3.5 does not.
bool isInteger(const QJsonValue& value) {
    if (!value.isDouble()) {
        return false;
    }
    const double number = value.toDouble();
    return std::isfinite(number) && std::floor(number) == number;
}

// A JSON value as text, for comparing ids; null and absent give the empty text.
QString textOf(const QJsonValue& value) {
    // Lets an id sent as the number 42 match the same id sent as the text "42".
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    // Whole numbers avoid the double form, which keeps six significant digits: 12345678 would
    // become "1.23457e+07" and match no id.
    case QJsonValue::Double:
        return isInteger(value) ? QString::number(value.toInteger())
                                : QString::number(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return compactJsonText(value.toArray());
    case QJsonValue::Object:
        return compactJsonText(value.toObject());
    default:
        return {};
    }
}

// A null or absent value never matches, not even an empty expected text, although textOf gives the
// empty text for both.
bool entryHas(const QJsonValue& entry, const char* key, const QString& expected) {
    if (!entry.isObject()) {
        return false;
    }
    const QJsonValue value = entry.toObject().value(QLatin1String(key));
    return !value.isNull() && !value.isUndefined() && textOf(value) == expected;
}

// No value means the key holds no array, and an empty list means it holds an empty one. mergeSeen
// relies on the difference to decide which keys to write back.
std::optional<QStringList> idList(const QJsonObject& m, const char* key) {
    const QJsonValue value = m.value(QLatin1String(key));
    if (!value.isArray()) {
        return std::nullopt;
    }
    QStringList ids;
    for (const QJsonValue& element : value.toArray()) {
        const QString id = textOf(element);
        if (!id.isEmpty()) {
            ids << id;
        }
    }
    return ids;
}

// Ids are written as strings, so an array such as [7, 8] is stored as ["7", "8"] after a merge.
// Comparisons go through textOf and see no difference.
QJsonArray toArray(const QStringList& ids) {
    QJsonArray array;
    for (const QString& id : ids) {
        array.append(id);
    }
    return array;
}

// The reader S merged into message object M; nothing when M already has it.
std::optional<QJsonObject> mergeSeen(const QJsonObject& m, const SeenBy& reader) {
    const std::optional<QStringList> seenIds = idList(m, "seen_user_ids");
    const QJsonArray seenList = json_fields::lenientArray(m, QLatin1String("seen"));
    // The id array decides alone when it exists; the detailed "seen" entries are searched only
    // without it. Finding the reader ends the merge, so a repeated seen event cannot raise the
    // count twice.
    if (seenIds) {
        if (seenIds->contains(reader.userId)) {
            return std::nullopt;
        }
    } else if (std::any_of(seenList.begin(), seenList.end(), [&](const QJsonValue& entry) {
                   return entry.isObject() &&
                          textOf(entry.toObject().value(QLatin1String("user_id"))) == reader.userId;
               })) {
        return std::nullopt;
    }
    const std::optional<QStringList> unseenIds = idList(m, "unseen_user_ids");
    const QJsonArray unseenList = json_fields::lenientArray(m, QLatin1String("unseen"));

    const QJsonValue seenCountValue = m.value(QLatin1String("seen_count"));
    // The stored count is preferred because the lists may be shorter than it: a seen_count of 5
    // beside three seen_user_ids counts as 5 and is written back as 6. Without a whole number the
    // id array's length is used, then the length of the entry list.
    const qint64 seenCount = isInteger(seenCountValue) ? seenCountValue.toInteger()
                             : seenIds                 ? seenIds->size()
                                                       : seenList.size();
    const QJsonValue unseenCountValue = m.value(QLatin1String("unseen_count"));
    const qint64 unseenCount = isInteger(unseenCountValue) ? unseenCountValue.toInteger()
                               : unseenIds                 ? unseenIds->size()
                                                           : unseenList.size();

    // Works on a copy and updates just those lists the message already has, so a message without
    // "seen" does not gain one. The two counts are written in every case.
    QJsonObject out = m;
    if (seenIds) {
        out.insert(QStringLiteral("seen_user_ids"), toArray(*seenIds + QStringList{reader.userId}));
    }
    if (unseenIds) {
        QStringList rest = *unseenIds;
        // Removes repeated occurrences of the id too.
        rest.removeAll(reader.userId);
        out.insert(QStringLiteral("unseen_user_ids"), toArray(rest));
    }
    // The key's presence is tested, not its length, so an empty list also receives its first
    // reader.
    if (m.contains(QLatin1String("seen"))) {
        QJsonArray seen = seenList;
        seen.append(QJsonObject{
            {QStringLiteral("user_id"), reader.userId},
            {QStringLiteral("name"), reader.name},
            {QStringLiteral("profile"),
             reader.profile ? QJsonValue(*reader.profile) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("seen_at"),
             reader.seenTime ? QJsonValue(reader.seenTime->toString(Qt::ISODateWithMs))
                             : QJsonValue(QJsonValue::Null)},
        });
        out.insert(QStringLiteral("seen"), seen);
    }
    if (m.contains(QLatin1String("unseen"))) {
        QJsonArray unseen;
        for (const QJsonValue& entry : unseenList) {
            // Entries that are not objects, or that have no user_id, do not match and are kept as
            // they are.
            if (!entryHas(entry, "user_id", reader.userId)) {
                unseen.append(entry);
            }
        }
        out.insert(QStringLiteral("unseen"), unseen);
    }
    out.insert(QStringLiteral("seen_count"), seenCount + 1);
    // Floored at zero: an unseen_count of 0 stays 0 and does not become -1.
    out.insert(QStringLiteral("unseen_count"), std::max<qint64>(0, unseenCount - 1));
    return out;
}

// One reaction event. The type matters only when a reaction is added, as a removal appends no
// entry.
struct ReactionChange {
    QString reactionId;
    QString userId;
    QString type;
    bool added = false;
};

// User U's reaction merged into message object M (one reaction per user);
// nothing when M does not change.
std::optional<QJsonObject> mergeReaction(const QJsonObject& m, const ReactionChange& r) {
    // The same reactions may be present under "react_ids", "reacts" or both. The first one found
    // as an array, in that order, is used for the checks and the fallback count, and the arrays
    // present are then rewritten alike.
    const QJsonValue idsValue = m.value(QLatin1String("react_ids"));
    const QJsonValue reactsValue = m.value(QLatin1String("reacts"));
    const std::optional<QJsonArray> ids =
        idsValue.isArray() ? std::optional(idsValue.toArray()) : std::nullopt;
    const std::optional<QJsonArray> reacts =
        reactsValue.isArray() ? std::optional(reactsValue.toArray()) : std::nullopt;
    // With neither array there is nothing to remove. An addition goes on and creates "react_ids"
    // further down.
    if (!ids && !reacts && !r.added) {
        return std::nullopt;
    }
    const QJsonArray list = ids ? *ids : reacts ? *reacts : QJsonArray{};
    const bool had = std::any_of(list.begin(), list.end(), [&](const QJsonValue& entry) {
        return entryHas(entry, "user_id", r.userId);
    });
    // The same reaction id is already in the list, so this event was applied before. Checking by
    // id still lets the same user switch to a different reaction.
    if (r.added && std::any_of(list.begin(), list.end(), [&](const QJsonValue& entry) {
            return entryHas(entry, "id", r.reactionId);
        })) {
        return std::nullopt;
    }
    // Removal goes by user and not by reaction id. Without an entry for this user the count must
    // stay as it is.
    if (!r.added && !had) {
        return std::nullopt;
    }
    // A user who switches reactions replaces an entry and leaves the count alone. Starting from a
    // reacts_count of 4, a new user's reaction gives 5, a switch gives 4 and a removal gives 3.
    const int change = r.added ? (had ? 0 : 1) : -1;
    const QJsonObject entry{{QStringLiteral("id"), r.reactionId},
                            {QStringLiteral("user_id"), r.userId},
                            {QStringLiteral("type"), r.type}};
    // Drops the user's old entry before appending the new one, which keeps it to one reaction per
    // user. On removal nothing is appended.
    const auto replaced = [&](const QJsonArray& source) {
        QJsonArray result;
        for (const QJsonValue& element : source) {
            if (!entryHas(element, "user_id", r.userId)) {
                result.append(element);
            }
        }
        if (r.added) {
            result.append(entry);
        }
        return result;
    };

    QJsonObject out = m;
    // "react_ids" is written when it was there or when neither array was. A message that has only
    // "reacts" keeps that single form.
    if (ids || !reacts) {
        out.insert(QStringLiteral("react_ids"), replaced(ids.value_or(QJsonArray{})));
    }
    if (reacts) {
        out.insert(QStringLiteral("reacts"), replaced(*reacts));
    }
    const QJsonValue countValue = m.value(QLatin1String("reacts_count"));
    // The fallback is the list's length before this change, so adding the change afterwards does
    // not count it twice.
    const qint64 base = isInteger(countValue) ? countValue.toInteger() : list.size();
    out.insert(QStringLiteral("reacts_count"), std::max<qint64>(0, base + change));
    return out;
}

// A missing, non-text or unparsable updated_at gives no time, and the row is then stored without
// one.
std::optional<QDateTime> parseUpdatedAt(const QJsonObject& raw) {
    const QJsonValue value = raw.value(QLatin1String("updated_at"));
    if (!value.isString()) {
        return std::nullopt;
    }
    const std::optional<qint64> micros = DeltaCursor::parseMicros(value.toString());
    if (!micros) {
        return std::nullopt;
    }
    // UTC: the same moment, without a local-time conversion per stored row.
    return QDateTime::fromMSecsSinceEpoch(*micros / 1000, Qt::UTC);
}

// The type written to the JSON follows the model's isMe, whatever the raw object held before. The
// updated time is taken from the raw object and the other columns from the model.
CachedMessagesCompanion rowFor(const QString& slug, const ChatMessageModel& message,
                               QJsonObject raw, const QDateTime& cachedAt) {
    const QString type = message.isMe ? QStringLiteral("send") : QStringLiteral("receive");
    // Only a changed value is written: inserting copies the whole shared object.
    if (raw.value(QLatin1String("type")) != QJsonValue(type)) {
        raw.insert(QStringLiteral("type"), type);
    }
    const std::optional<QDateTime> updatedAt = parseUpdatedAt(raw);
    return CachedMessagesCompanion::insert(message.id, slug, message.createdAt,
                                           compactJsonText(raw), cachedAt, std::optional(updatedAt),
                                           message.isDeleted);
}

// A cached row is the message's raw JSON, so a message that has none cannot be stored.
bool hasRawJson(const ChatMessageModel& message) {
    return message.isModel() && !message.rawJson.isEmpty();
}

// Absent optional fields are written as explicit nulls. The key names must stay readable for
// AttachmentModel::fromJson, which restoreAttachments uses on the way back.
QString attachmentsPreviewJson(const QList<Attachment>& attachments) {
    QJsonArray previews;
    for (const Attachment& a : attachments) {
        previews.append(QJsonObject{
            {QStringLiteral("id"), a.id},
            {QStringLiteral("data_type"), attachmentTypeName(a.type)},
            {QStringLiteral("file_url"), a.fileUrl},
            {QStringLiteral("file_resize_url"),
             a.fileResizeUrl ? QJsonValue(*a.fileResizeUrl) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("file_name"),
             a.fileName ? QJsonValue(*a.fileName) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("size"), a.size ? QJsonValue(*a.size) : QJsonValue(QJsonValue::Null)},
        });
    }
    return compactJsonText(previews);
}

// Absent or empty text means no attachments and is not logged. Text that is not JSON is logged and
// also gives an empty list, so the pending message itself survives without its previews.
QList<Attachment> restoreAttachments(const std::optional<QString>& stored) {
    QList<Attachment> attachments;
    if (!stored || stored->isEmpty()) {
        return attachments;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        devLogAs<MessageLocalDataSource>(QStringLiteral("outbox attachments unreadable"));
        return attachments;
    }
    if (!document.isArray()) {
        return attachments;
    }
    for (const QJsonValue& entry : document.array()) {
        if (!entry.isObject()) {
            continue;
        }
        try {
            attachments << AttachmentModel::fromJson(entry.toObject());
        } catch (...) {
            // One unreadable preview costs only that preview.
            logMessageStoreFailure(QStringLiteral("outbox attachments unreadable"),
                                   std::current_exception());
        }
    }
    return attachments;
}

// The way back from the name that savePending stores. An absent or unlisted name becomes text, so
// a new message type needs a branch here to survive a round trip through the outbox.
MessageType restoredType(const std::optional<QString>& name) {
    const QString text = name.value_or(QString());
    if (text == QLatin1String("image")) {
        return MessageType::image;
    }
    if (text == QLatin1String("file")) {
        return MessageType::file;
    }
    if (text == QLatin1String("audio")) {
        return MessageType::audio;
    }
    if (text == QLatin1String("system")) {
        return MessageType::system;
    }
    return MessageType::text;
}

// Absent and empty both count as no uploads. This decides whether a pending message can expire.
bool hasUploads(const PendingMessageRow& row) {
    return row.uploadIds && !row.uploadIds->isEmpty();
}

} // namespace

// A null time selects the real clock. A null prefs is kept as null and resolved at each use by
// prefs().
MessageLocalDataSource::MessageLocalDataSource(CachedMessagesDao& cachedMessages,
                                               PendingMessagesDao& pendingMessages,
                                               std::shared_ptr<SharedPrefUtils> prefs,
                                               TimeSource* time)
    : cachedMessages_(cachedMessages), pendingMessages_(pendingMessages), prefs_(std::move(prefs)),
      time_(time ? *time : RealTimeSource::instance()) {
}

// Looked up on every call, so the shared instance is first asked for when it is needed and not at
// construction.
SharedPrefUtils& MessageLocalDataSource::prefs() const {
    return prefs_ ? *prefs_ : *SharedPrefUtils::instance();
}

// Relative to the current time, so it moves between calls. A sweep takes it once and reuses it,
// which gives its steps the same limit.
QDateTime MessageLocalDataSource::retentionCutoff() const {
    return time_.now().addSecs(-retentionSeconds);
}

// ---- cached messages --------------------------------------------------------

QCoro::Task<void> MessageLocalDataSource::upsertMessages(QString slug,
                                                         QList<ChatMessageModel> messages,
                                                         QDateTime cachedAt) {
    // Taken before the first suspension, while the object certainly exists.
    const LifetimeToken alive = lifetime_.token();
    try {
        // Converted once: a local time costs a time-zone lookup on every conversion.
        cachedAt = cachedAt.toUTC();
        QList<ChatMessageModel> cacheable;
        cacheable.reserve(messages.size());
        // The list was passed by value, so its messages can be moved out one by one without
        // affecting the caller.
        for (ChatMessageModel& message : messages) {
            // Passed over without a log line, unlike a message without raw JSON. Messages under a
            // temporary id have their own place in the outbox.
            if (message.id.startsWith(QLatin1String("temp_"))) {
                continue;
            }
            if (!hasRawJson(message)) {
                devLogAs<MessageLocalDataSource>(QStringLiteral("skip caching non-model message ") +
                                                 message.id);
                continue;
            }
            cacheable.append(std::move(message));
        }
        // Encoding a long page's rows is most of the write's work: done off the UI
        // thread, in slices.
        std::function<QList<CachedMessagesCompanion>(qsizetype, qsizetype)> encode =
            [cacheable, slug, cachedAt](qsizetype from, qsizetype to) {
                // Runs away from the UI thread, so it works on captured copies and uses no member
                // of the store. The range is half open: from 0 to 3 encodes messages 0, 1 and 2.
                QList<CachedMessagesCompanion> slice;
                slice.reserve(to - from);
                for (qsizetype i = from; i < to; ++i) {
                    slice << rowFor(slug, cacheable.at(i), cacheable.at(i).rawJson, cachedAt);
                }
                return slice;
            };
        QCoro::Task<QList<CachedMessagesCompanion>> encoding =
            runSlicesInBackground(cacheable.size(), 150, std::move(encode));
        QList<CachedMessagesCompanion> rows = co_await std::move(encoding);
        // The encoded rows are dropped if the store went away meanwhile, because cachedMessages_
        // may not be used any more.
        if (!alive) {
            co_return;
        }
        auto task = cachedMessages_.upsertAll(std::move(rows));
        co_await std::move(task);
        if (!alive) {
            co_return;
        }
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("upsertMessages failed for ") + slug,
                               std::current_exception());
        co_return;
    }
    // A separate block, reached only after a successful write. If trimming fails, the new rows
    // stay stored and the log names the step that failed.
    try {
        auto task = cachedMessages_.pruneSlugBeyond(maxCachedPerConversation, slug);
        const int pruned = co_await std::move(task);
        if (pruned > 0) {
            devLogAs<MessageLocalDataSource>(
                QStringLiteral("pruned %1 overflow messages for ").arg(pruned) + slug);
        }
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("prune failed for ") + slug,
                               std::current_exception());
    }
}

QCoro::Task<void> MessageLocalDataSource::upsertReconciledMessage(QString slug,
                                                                  ChatMessageModel message,
                                                                  QDateTime cachedAt) {
    // Returns before the try block, as there is no JSON to build a row from.
    if (!hasRawJson(message)) {
        devLogAs<MessageLocalDataSource>(
            QStringLiteral("skip reconciled-cache for non-model message ") + message.id);
        co_return;
    }
    try {
        // Encoded before the transaction starts, which leaves less work inside it. The job
        // captures this row by value and does not use the store itself.
        const CachedMessagesCompanion fresh = rowFor(slug, message, message.rawJson, cachedAt);
        // Read and write in one transaction so a seen mark cannot slip in between.
        auto job = [fresh](SQLite::Database& db) {
            CachedMessagesCompanion row = fresh;
            const std::optional<CachedMessageRow> cached =
                CachedMessagesDao::Sql::rowById(db, *row.messageId);
            if (cached) {
                const std::optional<QJsonObject> old = decodeObject(cached->rawJson);
                // Missing and unreadable old rows both end as undefined here, and the fresh row is
                // then written unchanged.
                const QJsonValue seen =
                    old ? old->value(QLatin1String("is_seen")) : QJsonValue(QJsonValue::Undefined);
                // A seen mark set locally may be ahead of the incoming message. With is_seen true
                // in the cache and false in the new JSON, the stored result is true; in the other
                // direction the new value simply wins.
                if (seen.isBool() && seen.toBool()) {
                    std::optional<QJsonObject> copy = decodeObject(*row.rawJson);
                    if (copy) {
                        copy->insert(QStringLiteral("is_seen"), true);
                        row.rawJson = compactJsonText(*copy);
                    }
                }
            }
            // Replaces the cached JSON as a whole, so is_seen is the one cached value carried
            // over.
            CachedMessagesDao::Sql::upsert(db, {row});
        };
        auto task = cachedMessages_.transaction(std::move(job));
        co_await std::move(task);
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("upsertReconciledMessage failed for ") + message.id,
                               std::current_exception());
    }
}

QCoro::Task<QList<ChatMessageModel>>
MessageLocalDataSource::getMessages(QString slug, int limit, std::optional<QString> currentUserId,
                                    std::optional<QDateTime> before) {
    QList<ChatMessageModel> messages;
    try {
        QList<CachedMessageRow> rows;
        // The limit plays no part when a before time is given.
        if (before) {
            auto task = cachedMessages_.messagesBefore(*before, slug);
            rows = co_await std::move(task);
        } else {
            auto task = cachedMessages_.messagesForSlug(limit, slug);
            rows = co_await std::move(task);
        }
        messages.reserve(rows.size());
        for (const CachedMessageRow& row : rows) {
            try {
                const std::optional<QJsonObject> raw = decodeObject(row.rawJson);
                // Thrown into the inner catch, which logs the row and goes on with the next one.
                if (!raw) {
                    throw std::runtime_error("raw_json is not a JSON object");
                }
                // Whose message it is depends on who is reading, so isMe is worked out anew on
                // each read and the cached value is not relied on.
                ChatMessageModel model =
                    withDerivedIsMe(ChatMessageModel::fromJson(*raw), currentUserId);
                // The column can mark a message as deleted when its JSON does not say so. The
                // reverse is left alone: a deletion in the JSON stands.
                if (row.isDeleted && !model.isDeleted) {
                    ChatMessageChanges changes;
                    changes.isDeleted = true;
                    model = model.copyWith(changes);
                }
                messages << std::move(model);
            } catch (...) {
                devLogAs<MessageLocalDataSource>(QStringLiteral("row parse failed: ") +
                                                 row.messageId);
            }
        }
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("getMessages failed for ") + slug,
                               std::current_exception());
        // An error outside the per-row handling gives an empty list, not part of a page.
        messages.clear();
    }
    co_return messages;
}

// System messages keep their value. Otherwise isMe needs a known user and a matching, non-empty
// sender id, so without a current user it becomes false. The message is changed only when the
// value differs.
ChatMessageModel MessageLocalDataSource::withDerivedIsMe(const ChatMessageModel& message,
                                                         const std::optional<QString>& userId) {
    if (message.messageType == MessageType::system) {
        return message;
    }
    const bool mine = userId && !message.senderId.isEmpty() && message.senderId == *userId;
    if (mine == message.isMe) {
        return message;
    }
    ChatMessageChanges changes;
    changes.isMe = mine;
    return message.copyWith(changes);
}

std::optional<MessageCursor>
MessageLocalDataSource::readPersistedCursor(const QString& slug) const {
    const std::optional<QString> text = prefs().getString(cursorKey(slug));
    // No stored text is the normal first-sync case and is not logged, unlike text that cannot be
    // decoded.
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QJsonObject> json = decodeObject(*text);
    if (!json) {
        devLogAs<MessageLocalDataSource>(QStringLiteral("readPersistedCursor failed for ") + slug);
        return std::nullopt;
    }
    const QJsonValue since = json->value(QLatin1String("updated_since"));
    if (!since.isString()) {
        return std::nullopt;
    }
    MessageCursor cursor{since.toString(), std::nullopt};
    const QJsonValue id = json->value(QLatin1String("since_id"));
    // The id is optional: an empty, null or missing one still leaves a usable cursor made of the
    // time alone.
    if (id.isString() && !id.toString().isEmpty()) {
        cursor.sinceId = id.toString();
    }
    return cursor;
}

// Lets exceptions through. getCursor turns them into no cursor, while sweepAgedMessages needs them
// to stop before it deletes rows.
QCoro::Task<std::optional<MessageCursor>> MessageLocalDataSource::effectiveCursor(QString slug) {
    const LifetimeToken alive = lifetime_.token();
    auto task = cachedMessages_.newestRowForSlug(slug);
    const std::optional<CachedMessageRow> newest = co_await std::move(task);
    std::optional<MessageCursor> cursor;
    // Also keeps readPersistedCursor from using the preferences of a store that has been
    // destroyed.
    if (!alive || !newest) {
        // A cursor without rows would skip messages the cache no longer has.
        co_return cursor;
    }
    cursor = readPersistedCursor(slug);
    if (cursor) {
        co_return cursor;
    }
    // Without a stored cursor the newest row's own updated_at text is used. It is passed on as
    // text and not taken from the time column, which holds milliseconds only. No id goes with it.
    const std::optional<QJsonObject> raw = decodeObject(newest->rawJson);
    const QJsonValue updated = raw ? raw->value(QLatin1String("updated_at")) : QJsonValue();
    if (updated.isString()) {
        cursor = MessageCursor{updated.toString(), std::nullopt};
    }
    co_return cursor;
}

QCoro::Task<std::optional<MessageCursor>> MessageLocalDataSource::getCursor(QString slug) {
    std::optional<MessageCursor> cursor;
    try {
        auto task = effectiveCursor(slug);
        cursor = co_await std::move(task);
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("getCursor failed for ") + slug,
                               std::current_exception());
        cursor.reset();
    }
    co_return cursor;
}

// Moves the cursor forward only; one that DeltaCursor does not find newer is dropped silently. An
// absent id is compared as empty text. Exceptions are left to the caller.
QCoro::Task<void> MessageLocalDataSource::writeCursorIfNewer(QString slug, MessageCursor cursor) {
    const std::optional<MessageCursor> stored = readPersistedCursor(slug);
    if (stored &&
        !DeltaCursor::isNewer(cursor.sinceId.value_or(QString()), cursor.updatedSince,
                              stored->sinceId.value_or(QString()), stored->updatedSince)) {
        co_return;
    }
    // An absent id is stored as null, which readPersistedCursor reads back as no id.
    const QJsonObject json{
        {QStringLiteral("updated_since"), cursor.updatedSince},
        {QStringLiteral("since_id"),
         cursor.sinceId ? QJsonValue(*cursor.sinceId) : QJsonValue(QJsonValue::Null)},
    };
    auto task = prefs().saveString(cursorKey(slug), compactJsonText(json));
    co_await std::move(task);
}

// A cursor cannot be moved back through this call. To start from an earlier point, clear the
// stored one first.
QCoro::Task<void> MessageLocalDataSource::setSyncCursor(QString slug, MessageCursor cursor) {
    try {
        auto task = writeCursorIfNewer(slug, std::move(cursor));
        co_await std::move(task);
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("setSyncCursor failed for ") + slug,
                               std::current_exception());
    }
}

// If rows remain, getCursor can still derive a cursor from the newest of them.
QCoro::Task<void> MessageLocalDataSource::clearSyncCursor(QString slug) {
    try {
        auto task = prefs().remove(cursorKey(slug));
        co_await std::move(task);
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("clearSyncCursor failed for ") + slug,
                               std::current_exception());
    }
}

// The two steps are independent: when deleting the rows fails, the stored cursor is still removed.
// The lifetime check sits between them because the second step uses the preferences.
QCoro::Task<void> MessageLocalDataSource::clearCachedConversation(QString slug) {
    const LifetimeToken alive = lifetime_.token();
    try {
        auto task = cachedMessages_.deleteBySlug(slug);
        co_await std::move(task);
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("clearCachedConversation failed for ") + slug,
                               std::current_exception());
    }
    if (!alive) {
        co_return;
    }
    auto clear = clearSyncCursor(slug);
    co_await std::move(clear);
}

QCoro::Task<void> MessageLocalDataSource::markSeenUpTo(QString slug, QDateTime upTo) {
    try {
        auto task = cachedMessages_.markSeenUpTo(slug, upTo);
        const int changed = co_await std::move(task);
        // Logged even when nothing changed, so a call without effect can be seen in the log.
        devLogAs<MessageLocalDataSource>(QStringLiteral("markSeenUpTo ") + slug +
                                         QStringLiteral(" changed=%1").arg(changed));
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("markSeenUpTo failed for ") + slug,
                               std::current_exception());
    }
}

QCoro::Task<void> MessageLocalDataSource::mergeSeenIntoCache(QString slug, QStringList messageIds,
                                                             SeenBy reader) {
    // Avoids opening a transaction that would have nothing to do.
    if (messageIds.isEmpty()) {
        co_return;
    }
    try {
        // One transaction covers the whole batch, so no other write falls between reading a row
        // and writing it back. Unreadable ids are collected and returned, and logged once the
        // transaction is over.
        auto job = [messageIds, reader](SQLite::Database& db) {
            QStringList skipped;
            for (const QString& id : messageIds) {
                const std::optional<CachedMessageRow> row = CachedMessagesDao::Sql::rowById(db, id);
                // A message that is not cached is ignored without a log line.
                if (!row) {
                    continue;
                }
                const std::optional<QJsonObject> raw = decodeObject(row->rawJson);
                if (!raw) {
                    skipped << id;
                    continue;
                }
                const std::optional<QJsonObject> merged = mergeSeen(*raw, reader);
                // A reader who was already recorded gives no merged object, and the row is not
                // rewritten.
                if (merged) {
                    CachedMessagesDao::Sql::updateRawJson(db, id, compactJsonText(*merged));
                }
            }
            return skipped;
        };
        auto task = cachedMessages_.transaction(std::move(job));
        const QStringList skipped = co_await std::move(task);
        for (const QString& id : skipped) {
            devLogAs<MessageLocalDataSource>(
                QStringLiteral("mergeSeenIntoCache skipped malformed row ") + id);
        }
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("mergeSeenIntoCache failed for ") + slug,
                               std::current_exception());
    }
}

// Handles a single message, so unreadable JSON is thrown out of the job and ends in the catch
// block; the batch merge above skips such a row instead.
QCoro::Task<void> MessageLocalDataSource::mergeReactionIntoCache(QString messageId,
                                                                 QString reactionId, QString userId,
                                                                 QString reactionType, bool added) {
    try {
        const ReactionChange change{reactionId, userId, reactionType, added};
        auto job = [messageId, change](SQLite::Database& db) {
            const std::optional<CachedMessageRow> row =
                CachedMessagesDao::Sql::rowById(db, messageId);
            // A reaction to a message outside the cache is ignored, as there is no row to update.
            if (!row) {
                return;
            }
            const std::optional<QJsonObject> raw = decodeObject(row->rawJson);
            if (!raw) {
                throw std::runtime_error("raw_json is not a JSON object");
            }
            const std::optional<QJsonObject> merged = mergeReaction(*raw, change);
            if (merged) {
                CachedMessagesDao::Sql::updateRawJson(db, messageId, compactJsonText(*merged));
            }
        };
        auto task = cachedMessages_.transaction(std::move(job));
        co_await std::move(task);
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("mergeReactionIntoCache failed for ") + messageId,
                               std::current_exception());
    }
}

// Removes whole conversations that have been idle since before the cutoff, together with their
// cursors. Returns how many were removed, or 0 after an error or when the store is gone, even if
// some had already been deleted by then.
QCoro::Task<int> MessageLocalDataSource::sweepIdleConversations() {
    const LifetimeToken alive = lifetime_.token();
    int reclaimed = 0;
    try {
        // The search and the deletions share this one cutoff, so time passing during the sweep
        // does not widen it.
        const QDateTime cutoff = retentionCutoff();
        auto idle = cachedMessages_.idleSlugs(cutoff);
        const QStringList slugs = co_await std::move(idle);
        if (!alive) {
            co_return 0;
        }
        for (const QString& slug : slugs) {
            auto remove = cachedMessages_.deleteIdleBySlug(slug, cutoff);
            const int deleted = co_await std::move(remove);
            if (!alive) {
                co_return 0;
            }
            // The deletion gets the cutoff again, so its own count decides. A conversation that
            // lost no rows keeps its cursor and is not counted.
            if (deleted > 0) {
                auto forget = prefs().remove(cursorKey(slug));
                co_await std::move(forget);
                // Checked after each suspension, since the next round uses cachedMessages_ again.
                if (!alive) {
                    co_return 0;
                }
                ++reclaimed;
            }
        }
        if (reclaimed > 0) {
            devLogAs<MessageLocalDataSource>(
                QStringLiteral("sweepIdleConversations reclaimed %1 conversation(s) idle since "
                               "before %2")
                    .arg(reclaimed)
                    .arg(cutoff.toString(Qt::ISODate)));
        }
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("sweepIdleConversations failed"),
                               std::current_exception());
        reclaimed = 0;
    }
    co_return reclaimed;
}

// Trims old rows in conversations that hold more than agePruneKeep of them, and returns the number
// of rows removed. As in the idle sweep, 0 after an error does not mean that nothing was deleted.
QCoro::Task<int> MessageLocalDataSource::sweepAgedMessages() {
    const LifetimeToken alive = lifetime_.token();
    int total = 0;
    try {
        const QDateTime cutoff = retentionCutoff();
        auto crowded = cachedMessages_.slugsWithMoreThan(CachedMessagesDao::agePruneKeep);
        const QStringList slugs = co_await std::move(crowded);
        if (!alive) {
            co_return 0;
        }
        for (const QString& slug : slugs) {
            // Pin the effective cursor first: it may be derived from a row about to go.
            auto read = effectiveCursor(slug);
            const std::optional<MessageCursor> cursor = co_await std::move(read);
            if (!alive) {
                co_return 0;
            }
            // Saving the derived cursor keeps the sync position after its row is gone. If reading
            // or saving it throws, the sweep ends before this conversation is trimmed.
            if (cursor) {
                auto write = writeCursorIfNewer(slug, *cursor);
                co_await std::move(write);
                if (!alive) {
                    co_return 0;
                }
            }
            auto prune = cachedMessages_.pruneAgedBeyond(cutoff, slug);
            total += co_await std::move(prune);
            if (!alive) {
                co_return 0;
            }
        }
        if (total > 0) {
            devLogAs<MessageLocalDataSource>(
                QStringLiteral("sweepAgedMessages removed %1 row(s) older than %2 across %3 "
                               "conversation(s)")
                    .arg(total)
                    .arg(cutoff.toString(Qt::ISODate))
                    .arg(slugs.size()));
        }
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("sweepAgedMessages failed"),
                               std::current_exception());
        total = 0;
    }
    co_return total;
}

// Clears cached rows and cursors and leaves the outbox alone. Rows and cursors have separate try
// blocks, so a failed row deletion does not keep the cursors in place.
QCoro::Task<void> MessageLocalDataSource::clearCachedOnly() {
    const LifetimeToken alive = lifetime_.token();
    try {
        auto task = cachedMessages_.deleteAll();
        co_await std::move(task);
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("clearCachedOnly failed"), std::current_exception());
    }
    if (!alive) {
        co_return;
    }
    try {
        // The list of keys is taken once up front, so removing preferences does not disturb the
        // loop.
        const QStringList keys = prefs().keys();
        for (const QString& key : keys) {
            // The preferences also hold other values, and the prefix limits the removal to message
            // cursors.
            if (key.startsWith(QLatin1String(cursorKeyPrefix))) {
                auto task = prefs().remove(key);
                co_await std::move(task);
                if (!alive) {
                    co_return;
                }
            }
        }
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("clearCachedOnly cursor sweep failed"),
                               std::current_exception());
    }
}

// ---- outbox -------------------------------------------------------------------

QCoro::Task<void> MessageLocalDataSource::savePending(ChatMessage message, QString slug) {
    try {
        // The message's id becomes the row's temporary id, which removePending later needs to
        // delete it.
        PendingMessagesCompanion row =
            PendingMessagesCompanion::insert(message.id, slug, message.content, message.createdAt);
        // Only the quoted message's id, sender name and text are kept. Both branches set the three
        // fields, so a message without a reply says so explicitly.
        if (message.replyTo) {
            row.replyToId = std::optional(message.replyTo->id);
            row.replyToSenderName = std::optional(message.replyTo->senderName);
            row.replyToContent = std::optional(message.replyTo->content);
        } else {
            row.replyToId = std::optional<QString>();
            row.replyToSenderName = std::optional<QString>();
            row.replyToContent = std::optional<QString>();
        }
        row.messageType = std::optional(messageTypeName(message.messageType));
        // Ids "7" and "9" are stored as "7,9" and split at the comma on reading, so an id must not
        // contain one. An empty list is stored as no value, which hasUploads reads as no uploads.
        row.uploadIds = (message.uploadIds && !message.uploadIds->isEmpty())
                            ? std::optional(message.uploadIds->join(QLatin1Char(',')))
                            : std::optional<QString>();
        row.attachmentsJson = message.attachments.isEmpty()
                                  ? std::optional<QString>()
                                  : std::optional(attachmentsPreviewJson(message.attachments));
        auto task = pendingMessages_.upsert(std::move(row));
        co_await std::move(task);
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("savePending failed for ") + message.id,
                               std::current_exception());
    }
}

QCoro::Task<QList<ChatMessage>>
MessageLocalDataSource::pendingForSlug(QString slug, QString currentUserId, QString currentUserName,
                                       std::optional<QString> currentUserAvatar) {
    const LifetimeToken alive = lifetime_.token();
    QList<ChatMessage> messages;
    try {
        auto read = pendingMessages_.pendingForSlug(slug);
        const QList<PendingMessageRow> rows = co_await std::move(read);
        if (!alive) {
            co_return messages;
        }
        // Taken once, so all rows of this read are judged by the same limit.
        const QDateTime cutoff = retentionCutoff();
        QList<PendingMessageRow> kept;
        QStringList expired;
        for (const PendingMessageRow& row : rows) {
            // Only messages with uploads expire, and one created exactly at the cutoff already
            // counts as expired. A message without uploads is kept however old it is.
            if (hasUploads(row) && row.createdAt <= cutoff) {
                devLogAs<MessageLocalDataSource>(
                    QStringLiteral("outbox row ") + row.tempId +
                    QStringLiteral(" expired — uploads no longer redeemable"));
                expired << row.tempId;
            } else {
                kept << row;
            }
        }
        // Expired rows are deleted before the result is built. removePending handles its own
        // errors, so a failed deletion does not stop the read, and the expired row is left out of
        // the result either way.
        for (const QString& tempId : expired) {
            auto remove = removePending(tempId);
            co_await std::move(remove);
            if (!alive) {
                co_return messages;
            }
        }
        for (const PendingMessageRow& row : kept) {
            // The row holds no sender, so the current user is filled in.
            ChatMessage message;
            message.id = row.tempId;
            message.conversationId = slug;
            message.senderId = currentUserId;
            message.senderName = currentUserName;
            message.senderAvatar = currentUserAvatar;
            message.content = row.content;
            // A restored message is shown as failed, since the row carries no status and no send
            // is in progress for it here.
            message.status = MessageStatus::failed;
            message.isMe = true;
            message.timestamp = row.createdAt;
            message.createdAt = row.createdAt;
            message.messageType = restoredType(row.messageType);
            if (hasUploads(row)) {
                message.uploadIds = row.uploadIds->split(QLatin1Char(','));
            }
            message.attachments = restoreAttachments(row.attachmentsJson);
            // Rebuilds the quoted message from its three stored fields. Its times are those of the
            // pending message, not of the original, so they must not be used to order or look up
            // the quoted one.
            if (row.replyToId) {
                auto reply = std::make_shared<ChatMessage>();
                reply->id = *row.replyToId;
                reply->conversationId = slug;
                reply->senderName = row.replyToSenderName.value_or(QString());
                reply->content = row.replyToContent.value_or(QString());
                reply->messageType = MessageType::text;
                reply->timestamp = row.createdAt;
                reply->createdAt = row.createdAt;
                reply->status = MessageStatus::sent;
                reply->isMe = false;
                message.replyTo = std::move(reply);
            }
            messages << std::move(message);
        }
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("pendingForSlug failed for ") + slug,
                               std::current_exception());
        // An error gives an empty list, but the rows themselves remain in the outbox for a later
        // read.
        messages.clear();
    }
    co_return messages;
}

QCoro::Task<void> MessageLocalDataSource::removePending(QString tempId) {
    try {
        auto task = pendingMessages_.deleteByTempId(tempId);
        co_await std::move(task);
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("removePending failed for ") + tempId,
                               std::current_exception());
    }
}

// A failed query also gives false, so false does not prove that the outbox is empty.
QCoro::Task<bool> MessageLocalDataSource::hasPendingMessages() {
    bool any = false;
    try {
        auto task = pendingMessages_.hasAny();
        any = co_await std::move(task);
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("hasPendingMessages failed"),
                               std::current_exception());
        any = false;
    }
    co_return any;
}

// The counterpart, across conversations, of the expiry check in pendingForSlug, using the same
// retention period. Returns the number of rows removed, and 0 on failure.
QCoro::Task<int> MessageLocalDataSource::sweepExpiredPendingUploads() {
    int removed = 0;
    try {
        auto task = pendingMessages_.deleteExpiredMediaBefore(retentionCutoff());
        removed = co_await std::move(task);
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("sweepExpiredPendingUploads failed"),
                               std::current_exception());
        removed = 0;
    }
    co_return removed;
}

// Drops unsent messages whatever their age. Cached messages and their cursors are not touched.
QCoro::Task<void> MessageLocalDataSource::clearOutboxOnly() {
    try {
        auto task = pendingMessages_.deleteAll();
        co_await std::move(task);
    } catch (...) {
        logMessageStoreFailure(QStringLiteral("clearOutboxOnly failed"), std::current_exception());
    }
}
