/*
 * Stores the assistant's messages as their raw server JSON in the shared message cache and builds
 * the models from that JSON again when they are read. Writing sorts the incoming messages into
 * rows and deletions on the caller's side, then applies both and the prune in one transaction. The
 * cursor comes from the same stored JSON. Each method catches its own exceptions, so callers
 * cannot tell a failed read from an empty cache except by the log.
 */
#include "features/ask/data/datasources/ask_message_local_data_source.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/types/json_fields.h"
#include "features/conversation/data/db/cached_messages_dao.h"

#include <QJsonDocument>

namespace ask {

namespace {

// Text that does not parse yields a null document, which is not an object either, so broken JSON
// and a JSON array both give none.
std::optional<QJsonObject> askDecodeRaw(const QString& raw) {
    const QJsonDocument document = QJsonDocument::fromJson(raw.toUtf8());
    if (!document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

} // namespace

QCoro::Task<void> AskMessageLocalDataSource::cacheMessages(QDateTime cachedAt,
                                                           QList<ChatMessage> messages,
                                                           QString slug, bool replaceWindow) {
    if (slug.isEmpty()) {
        co_return;
    }
    try {
        QStringList deleted;
        QList<CachedMessagesCompanion> rows;
        for (const ChatMessage& message : messages) {
            // The source JSON is what gets stored, so a message without it has nothing to write.
            if (!message.sourceJson) {
                continue;
            }
            const QJsonObject& source = *message.sourceJson;
            // Only a JSON true counts as deleted; a missing member, a 1 or the text "true" falls
            // back to false. The check stands before the one on the id, so a flagged message is
            // collected for deletion whatever its id looks like.
            if (source.value(QLatin1String("is_deleted")).toBool(false)) {
                deleted.append(message.id);
                continue;
            }
            if (message.id.startsWith(QLatin1String("temp_")) ||
                message.id.startsWith(QLatin1String("user_"))) {
                continue;
            }
            // Stays none when the member is missing or is not text; the row is written all the
            // same.
            std::optional<QDateTime> updatedAt;
            const QJsonValue updated = source.value(QLatin1String("updated_at"));
            if (updated.isString()) {
                updatedAt = json_fields::parseIsoDateTime(updated.toString());
            }
            // For the update time the outer optional is set in every case and the inner one
            // carries the value, so a missing time is passed on as an explicit none. The compact
            // JSON is the part that getCachedMessages() and getCursor() read back.
            rows.append(CachedMessagesCompanion::insert(
                message.id, slug, message.timestamp,
                QString::fromUtf8(QJsonDocument(source).toJson(QJsonDocument::Compact)), cachedAt,
                std::optional<std::optional<QDateTime>>(updatedAt), false));
        }
        // One job on the database thread: a reader queued behind it (the catch-up's cursor)
        // sees the new window, never the moment between clearing and writing it.
        auto job = [rows = std::move(rows), deleted = std::move(deleted), slug,
                    replaceWindow](SQLite::Database& db) {
            // Replacing needs no deletion by id: all rows of the slug go, and flagged messages are
            // not among the rows written back. With no rows to write, the slug is left empty.
            if (replaceWindow) {
                CachedMessagesDao::Sql::deleteBySlug(db, slug);
            } else if (!deleted.isEmpty()) {
                CachedMessagesDao::Sql::deleteByIds(db, deleted);
            }
            if (!rows.isEmpty()) {
                CachedMessagesDao::Sql::upsert(db, rows);
            }
            // Runs after the upsert so that the new rows count too. With 8 rows stored and 5 new
            // ids there are 13, and pruning to 10 removes 3.
            return CachedMessagesDao::Sql::pruneSlugBeyond(db, windowSize, slug);
        };
        QCoro::Task<int> writing = dao_.transaction(std::move(job));
        const int pruned = co_await writing;
        if (pruned > 0) {
            devLogAs<AskMessageLocalDataSource>(
                QStringLiteral("pruned %1 overflow messages for %2").arg(pruned).arg(slug));
        }
    } catch (...) {
        devLogAs<AskMessageLocalDataSource>(
            QStringLiteral("cacheMessages failed for %1: %2")
                .arg(slug, exceptionText(std::current_exception())));
    }
}

QCoro::Task<QList<ChatMessageModel>> AskMessageLocalDataSource::getCachedMessages(QString slug) {
    QList<ChatMessageModel> messages;
    if (slug.isEmpty()) {
        co_return messages;
    }
    try {
        QCoro::Task<QList<CachedMessageRow>> reading = dao_.messagesForSlug(windowSize, slug);
        const QList<CachedMessageRow> rows = co_await reading;
        for (const CachedMessageRow& row : rows) {
            // Each row has its own try, so one that cannot be read is logged by its id and the
            // others still load.
            try {
                const std::optional<QJsonObject> raw = askDecodeRaw(row.rawJson);
                if (!raw) {
                    // Thrown only to reach the catch below, which treats this row like one the
                    // model rejects.
                    throw JsonShapeError("the row is not a JSON object");
                }
                messages.append(ChatMessageModel::fromJson(*raw));
            } catch (...) {
                devLogAs<AskMessageLocalDataSource>(QStringLiteral("row parse failed: ") +
                                                    row.messageId);
            }
        }
    } catch (...) {
        devLogAs<AskMessageLocalDataSource>(
            QStringLiteral("getCachedMessages failed for %1: %2")
                .arg(slug, exceptionText(std::current_exception())));
        messages.clear();
    }
    co_return messages;
}

QCoro::Task<void> AskMessageLocalDataSource::purgeByIds(QStringList ids) {
    if (ids.isEmpty()) {
        co_return;
    }
    try {
        QCoro::Task<int> deleting = dao_.deleteByIds(ids);
        co_await deleting;
    } catch (...) {
        devLogAs<AskMessageLocalDataSource>(QStringLiteral("purgeByIds failed: ") +
                                            exceptionText(std::current_exception()));
    }
}

QCoro::Task<void> AskMessageLocalDataSource::clearSlug(QString slug) {
    try {
        QCoro::Task<int> deleting = dao_.deleteBySlug(slug);
        co_await deleting;
    } catch (...) {
        devLogAs<AskMessageLocalDataSource>(
            QStringLiteral("clearSlug failed for %1: %2")
                .arg(slug, exceptionText(std::current_exception())));
    }
}

QCoro::Task<std::optional<MessageCursor>> AskMessageLocalDataSource::getCursor(QString slug) {
    if (slug.isEmpty()) {
        co_return std::nullopt;
    }
    try {
        QCoro::Task<std::optional<CachedMessageRow>> reading = dao_.newestRowForSlug(slug);
        const std::optional<CachedMessageRow> row = co_await reading;
        if (!row) {
            co_return std::nullopt;
        }
        const std::optional<QJsonObject> raw = askDecodeRaw(row->rawJson);
        // Handed on as the stored text, not as a parsed time: QDateTime keeps milliseconds, so a
        // value ending in ".123456Z" would lose its last three digits. A row that does not decode
        // gives a null value here and ends in the same branch as a missing member.
        const QJsonValue updated = raw ? raw->value(QLatin1String("updated_at")) : QJsonValue();
        if (!updated.isString()) {
            co_return std::nullopt;
        }
        co_return MessageCursor{updated.toString(), std::nullopt};
    } catch (...) {
        devLogAs<AskMessageLocalDataSource>(
            QStringLiteral("getCursor failed for %1: %2")
                .arg(slug, exceptionText(std::current_exception())));
        co_return std::nullopt;
    }
}

} // namespace ask
