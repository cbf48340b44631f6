/*
 * Keeps chat sessions and their messages in two cache tables and rebuilds the models from the JSON
 * stored in each row. Sessions belong to a provider and messages to a session, so deletions that
 * concern both tables take two steps. Those steps are separate awaits, and this object may be gone
 * after any of them, which is why a lifetime token is checked before the members are used again.
 * Failures are logged and end in the public methods; reads then give an empty list or none.
 */
#include "features/ask/data/datasources/llm_local_data_source.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/ask/data/db/cached_llm_messages_dao.h"
#include "features/ask/data/db/cached_llm_sessions_dao.h"
#include "features/ask/data/models/llm_message_mapper.h"
#include "utils/background/background_slices.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <optional>
#include <stdexcept>

namespace ask {

namespace {

// Call this only inside a catch block: it takes its text from the exception being handled.
void llmLocalFailed(const QString& line) {
    devLogAs<LlmLocalDataSource>(line + QStringLiteral(": ") +
                                 exceptionText(std::current_exception()));
}

// Keeps messages with locally prefixed ids out of the table: "user_17" and "ai_17" are left out,
// "17" is stored. An empty id could not identify a row.
bool llmIsCachedMessageId(const QString& id) {
    return !id.isEmpty() && !id.startsWith(QLatin1String("user_")) &&
           !id.startsWith(QLatin1String("ai_"));
}

// Throws where the JSON is unusable, so the nearest try decides how much is lost: one row in the
// list reads, the whole result in the cursor reads.
QJsonObject llmDecodeObject(const QString& rawJson) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(rawJson.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        throw std::runtime_error("raw_json is not a JSON object");
    }
    return document.object();
}

QString llmJsonText(const QJsonObject& json) {
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

QList<CachedLlmSessionsCompanion> llmSessionCompanions(const QString& provider,
                                                       const QList<ChatHistorySessionModel>& list,
                                                       const QDateTime& now) {
    QList<CachedLlmSessionsCompanion> companions;
    for (const ChatHistorySessionModel& session : list) {
        // Without an id there is no key to store the session under.
        if (session.id.isEmpty()) {
            continue;
        }
        // The source JSON is preferred because it can hold members that the model does not write
        // itself; only a session without it is stored from its own fields. It is also where the
        // session cursor later finds "updated_at".
        const QJsonObject json =
            session.sourceJson.isEmpty() ? session.toJson() : session.sourceJson;
        companions.append(CachedLlmSessionsCompanion::insert(
            session.id, provider, session.llmConfigId, session.title, session.updatedAt,
            llmJsonText(json), now));
    }
    return companions;
}

// The counterpart of llmDeletedSessionIds(): together they split one list into sessions to write
// and ids to purge. A flagged session without an id lands in neither.
QList<ChatHistorySessionModel> llmLiveSessions(const QList<ChatHistorySessionModel>& sessions) {
    QList<ChatHistorySessionModel> live;
    for (const ChatHistorySessionModel& session : sessions) {
        if (!LlmLocalDataSource::isDeletedSession(session)) {
            live.append(session);
        }
    }
    return live;
}

QStringList llmDeletedSessionIds(const QList<ChatHistorySessionModel>& sessions) {
    QStringList ids;
    for (const ChatHistorySessionModel& session : sessions) {
        if (LlmLocalDataSource::isDeletedSession(session) && !session.id.isEmpty()) {
            ids.append(session.id);
        }
    }
    return ids;
}

// The cursor member's text exactly as stored; none when absent or null.
std::optional<QString> llmCursorText(const QString& rawJson, const QString& key) {
    const QJsonValue value = llmDecodeObject(rawJson).value(key);
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    // A member of another type counts as a failure, which the cursor methods log, while an absent
    // or null one gives none silently.
    if (!value.isString()) {
        throw std::runtime_error("cursor member is not text");
    }
    return value.toString();
}

} // namespace

bool LlmLocalDataSource::isDeletedSession(const ChatHistorySessionModel& session) {
    // Only a JSON true marks a deletion. A missing member, a 1 or the text "true" leaves the
    // session live, and so does an empty source JSON.
    return session.sourceJson.value(QStringLiteral("is_deleted")) == QJsonValue(true);
}

QCoro::Task<void> LlmLocalDataSource::upsertMessages(QDateTime now, QList<ChatMessage> messages,
                                                     QString sessionId) {
    // Taken before the first await. The token is a local of this coroutine, so it can still be
    // asked once the object itself is gone.
    const LifetimeToken alive = lifetime_.token();
    try {
        // Encoded where they are written: a settled answer caches the whole chat, and its
        // hundreds of rows as JSON would take the UI thread most of that frame.
        std::function<QList<CachedLlmMessagesCompanion>()> rows = [messages = std::move(messages),
                                                                   sessionId, now] {
            QList<CachedLlmMessagesCompanion> made;
            for (const ChatMessage& message : messages) {
                if (!llmIsCachedMessageId(message.id)) {
                    continue;
                }
                made.append(CachedLlmMessagesCompanion::insert(
                    message.id, sessionId, message.timestamp,
                    llmJsonText(LlmMessageMapper::toJson(message)), now));
            }
            return made;
        };
        QCoro::Task<void> write = messages_.upsertMade(std::move(rows));
        co_await write;
    } catch (...) {
        llmLocalFailed(QStringLiteral("upsertMessages failed for ") + sessionId);
        // A write that failed is not followed by a prune.
        co_return;
    }
    // Gone with its providers: the tables are not ours to touch any more.
    if (!alive) {
        co_return;
    }
    QCoro::Task<void> prune = pruneSession(sessionId);
    co_await prune;
}

// Trims a session after new messages were written. The number of rows to keep is not passed here,
// so it is the DAO's to decide. The catch of its own lets the log tell a failed prune from a
// failed write.
QCoro::Task<void> LlmLocalDataSource::pruneSession(QString sessionId) {
    try {
        QCoro::Task<int> prune = messages_.pruneSessionBeyond(sessionId);
        const int pruned = co_await prune;
        if (pruned > 0) {
            devLogAs<LlmLocalDataSource>(
                QStringLiteral("pruned %1 overflow messages for %2").arg(pruned).arg(sessionId));
        }
    } catch (...) {
        llmLocalFailed(QStringLiteral("prune failed for ") + sessionId);
    }
}

// Has no try of its own: exceptions reach the catch of upsertSessions() or reconcileSessions(),
// which call it last.
QCoro::Task<void> LlmLocalDataSource::purgeDeletedSessions(QStringList ids) {
    if (ids.isEmpty()) {
        co_return;
    }
    const LifetimeToken alive = lifetime_.token();
    // Messages go before the sessions, so a stop between the two steps does not leave messages
    // behind whose session row was removed here.
    QCoro::Task<int> messages = messages_.deleteBySessionIds(ids);
    co_await messages;
    if (!alive) {
        co_return;
    }
    QCoro::Task<int> sessions = sessions_.deleteByIds(ids);
    co_await sessions;
}

// Adds or updates the live sessions and purges the flagged ones. Sessions of the provider that are
// not in the list are not mentioned to the database, which makes this the call for a partial list.
QCoro::Task<void> LlmLocalDataSource::upsertSessions(QDateTime now, QString provider,
                                                     QList<ChatHistorySessionModel> sessions) {
    const LifetimeToken alive = lifetime_.token();
    try {
        QCoro::Task<void> write =
            sessions_.upsertAll(llmSessionCompanions(provider, llmLiveSessions(sessions), now));
        co_await write;
        // Needed before the purge, which is a member call and reads the DAOs through `this`.
        if (!alive) {
            co_return;
        }
        QCoro::Task<void> purge = purgeDeletedSessions(llmDeletedSessionIds(sessions));
        co_await purge;
    } catch (...) {
        llmLocalFailed(QStringLiteral("upsertSessions failed for ") + provider);
    }
}

// Brings the provider's stored sessions in line with the given list, so the list has to be the
// complete one and not a page of it.
QCoro::Task<void> LlmLocalDataSource::reconcileSessions(QDateTime now, QString provider,
                                                        QList<ChatHistorySessionModel> sessions) {
    const LifetimeToken alive = lifetime_.token();
    try {
        const QList<CachedLlmSessionsCompanion> companions =
            llmSessionCompanions(provider, llmLiveSessions(sessions), now);
        // Built from the companions and not from the input, so flagged sessions and those without
        // an id are missing from it. With "a" live and "b" flagged, only "a" is kept and "b" goes
        // to the purge below.
        QStringList keep;
        for (const CachedLlmSessionsCompanion& companion : companions) {
            keep.append(*companion.sessionId);
        }
        QCoro::Task<int> reconcile = sessions_.reconcileProvider(keep, provider, companions);
        co_await reconcile;
        if (!alive) {
            co_return;
        }
        // The reconcile call concerns session rows only; this step also removes the messages of
        // the flagged sessions.
        QCoro::Task<void> purge = purgeDeletedSessions(llmDeletedSessionIds(sessions));
        co_await purge;
    } catch (...) {
        llmLocalFailed(QStringLiteral("reconcileSessions failed for ") + provider);
    }
}

QCoro::Task<QList<ChatMessage>> LlmLocalDataSource::getMessages(QString sessionId) {
    QList<ChatMessage> messages;
    try {
        QCoro::Task<QList<CachedLlmMessageRow>> read = messages_.messagesForSession(sessionId);
        // Named first: GCC 12 mishandles a co_await inside a call's argument.
        QList<CachedLlmMessageRow> stored = co_await read;
        // Shared with the background work, which keeps the rows alive for as long as it runs, and
        // read again below for the ids in the log. Being const, the list can be read from several
        // threads at once.
        auto rows = std::make_shared<const QList<CachedLlmMessageRow>>(std::move(stored));
        // A session's rows take milliseconds to parse: the pool does it in slices, and a row
        // that does not parse is reported here, on the caller's thread.
        struct Parsed {
            std::optional<ChatMessage> message;
            QString error;
        };
        QCoro::Task<QList<Parsed>> parsing = runSlicesInBackground<
            Parsed>(rows->size(), 100, [rows, sessionId](qsizetype from, qsizetype to) {
            QList<Parsed> parsed;
            parsed.reserve(to - from);
            // The range is half-open: from 100 to 200 covers rows 100 to 199 and gives 100
            // results.
            for (qsizetype i = from; i < to; ++i) {
                const CachedLlmMessageRow& row = rows->at(i);
                // Each row adds exactly one entry, parsed or not. The loop after the await relies
                // on this when it pairs parsed[i] with rows->at(i); leaving out a bad row would
                // put the wrong id in the log.
                try {
                    parsed.append(Parsed{
                        LlmMessageMapper::toChatMessage(llmDecodeObject(row.rawJson), sessionId),
                        {}});
                } catch (...) {
                    // The text is made here because the exception is current only inside this
                    // catch; the caller's thread gets a plain string.
                    parsed.append(Parsed{std::nullopt, exceptionText(std::current_exception())});
                }
            }
            return parsed;
        });
        QList<Parsed> parsed = co_await parsing;
        messages.reserve(parsed.size());
        for (qsizetype i = 0; i < parsed.size(); ++i) {
            if (parsed[i].message) {
                messages.append(std::move(*parsed[i].message));
            } else {
                devLogAs<LlmLocalDataSource>(QStringLiteral("message row parse failed: ") +
                                             rows->at(i).messageId + QStringLiteral(": ") +
                                             parsed[i].error);
            }
        }
    } catch (...) {
        llmLocalFailed(QStringLiteral("getMessages failed for ") + sessionId);
        // Drops whatever was gathered, so a failure outside the single rows gives an empty list
        // and not a partial one.
        co_return QList<ChatMessage>{};
    }
    co_return messages;
}

QCoro::Task<QList<ChatHistorySessionModel>> LlmLocalDataSource::getSessions(QString provider) {
    QList<ChatHistorySessionModel> sessions;
    try {
        QCoro::Task<QList<CachedLlmSessionRow>> read = sessions_.sessionsForProvider(provider);
        const QList<CachedLlmSessionRow> rows = co_await read;
        for (const CachedLlmSessionRow& row : rows) {
            // A bad row costs only itself. Unlike messages, sessions are parsed right here, so the
            // row's failure can be logged from its own catch.
            try {
                sessions.append(ChatHistorySessionModel::fromJson(llmDecodeObject(row.rawJson)));
            } catch (...) {
                llmLocalFailed(QStringLiteral("session row parse failed: ") + row.sessionId);
            }
        }
    } catch (...) {
        llmLocalFailed(QStringLiteral("getSessions failed for ") + provider);
        co_return QList<ChatHistorySessionModel>{};
    }
    co_return sessions;
}

// Gives the "created_at" text of the session's newest row, taken from its JSON and not from the
// timestamp column. None can mean no row, no such member or a failure; only the failure is logged.
QCoro::Task<std::optional<LlmMessageCursor>>
LlmLocalDataSource::getMessageCursor(QString sessionId) {
    try {
        QCoro::Task<std::optional<CachedLlmMessageRow>> read =
            messages_.newestRowForSession(sessionId);
        const std::optional<CachedLlmMessageRow> row = co_await read;
        if (!row) {
            co_return std::nullopt;
        }
        const std::optional<QString> text =
            llmCursorText(row->rawJson, QStringLiteral("created_at"));
        co_return text ? std::optional(LlmMessageCursor{*text}) : std::nullopt;
    } catch (...) {
        llmLocalFailed(QStringLiteral("getMessageCursor failed for ") + sessionId);
    }
    co_return std::nullopt;
}

// Works like getMessageCursor(), but per provider and with "updated_at", since a session changes
// after it was created.
QCoro::Task<std::optional<LlmSessionCursor>>
LlmLocalDataSource::getSessionCursor(QString provider) {
    try {
        QCoro::Task<std::optional<CachedLlmSessionRow>> read =
            sessions_.newestRowForProvider(provider);
        const std::optional<CachedLlmSessionRow> row = co_await read;
        if (!row) {
            co_return std::nullopt;
        }
        const std::optional<QString> text =
            llmCursorText(row->rawJson, QStringLiteral("updated_at"));
        co_return text ? std::optional(LlmSessionCursor{*text}) : std::nullopt;
    } catch (...) {
        llmLocalFailed(QStringLiteral("getSessionCursor failed for ") + provider);
    }
    co_return std::nullopt;
}

QCoro::Task<void> LlmLocalDataSource::purgeMessagesByIds(QStringList ids) {
    if (ids.isEmpty()) {
        co_return;
    }
    // Taken before the move below, after which the list can no longer be relied on for its size,
    // while the catch still reports it.
    const qsizetype count = ids.size();
    try {
        QCoro::Task<int> purge = messages_.deleteByIds(std::move(ids));
        co_await purge;
    } catch (...) {
        llmLocalFailed(QStringLiteral("purgeMessagesByIds failed (%1 ids)").arg(count));
    }
}

// Empties a session but leaves its row, so getSessions() can still list it; deleteSession()
// removes both.
QCoro::Task<void> LlmLocalDataSource::deleteSessionMessages(QString sessionId) {
    try {
        QCoro::Task<int> purge = messages_.deleteBySession(sessionId);
        co_await purge;
    } catch (...) {
        llmLocalFailed(QStringLiteral("deleteSessionMessages failed for ") + sessionId);
    }
}

QCoro::Task<void> LlmLocalDataSource::deleteSession(QString sessionId) {
    const LifetimeToken alive = lifetime_.token();
    try {
        // The session row goes first. If the second step fails or is not reached, the session is
        // already gone from the list, and only its messages remain stored.
        QCoro::Task<int> session = sessions_.deleteById(sessionId);
        co_await session;
        if (!alive) {
            co_return;
        }
        QCoro::Task<int> messages = messages_.deleteBySession(sessionId);
        co_await messages;
    } catch (...) {
        llmLocalFailed(QStringLiteral("deleteSession failed for ") + sessionId);
    }
}

QCoro::Task<void> LlmLocalDataSource::deleteByProvider(QString provider) {
    const LifetimeToken alive = lifetime_.token();
    try {
        // The ids have to be read before anything is deleted. Message rows are written with a
        // session id but no provider, so once the session rows were gone nothing would tell which
        // messages belonged to this provider.
        QCoro::Task<QStringList> read = sessions_.sessionIdsForProvider(provider);
        const QStringList ids = co_await read;
        if (!alive) {
            co_return;
        }
        QCoro::Task<int> messages = messages_.deleteBySessionIds(ids);
        co_await messages;
        // Checked again after the second await, because the object can go away during either of
        // them.
        if (!alive) {
            co_return;
        }
        QCoro::Task<int> sessions = sessions_.deleteByProvider(provider);
        co_await sessions;
    } catch (...) {
        llmLocalFailed(QStringLiteral("deleteByProvider failed for ") + provider);
    }
}

// Empties both tables for all providers, sessions first. The two deletions are separate steps, so
// a failure in the second leaves the messages in place with the sessions already removed.
QCoro::Task<void> LlmLocalDataSource::clearAll() {
    const LifetimeToken alive = lifetime_.token();
    try {
        QCoro::Task<int> sessions = sessions_.deleteAll();
        co_await sessions;
        if (!alive) {
            co_return;
        }
        QCoro::Task<int> messages = messages_.deleteAll();
        co_await messages;
    } catch (...) {
        llmLocalFailed(QStringLiteral("clearAll failed"));
    }
}

} // namespace ask
