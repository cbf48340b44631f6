#pragma once

#include "features/ai_api/domain/entities/chat_history_session.h"
#include "features/ask/domain/entities/chat_message.h"
#include "features/ask/domain/entities/llm_message_sync_result.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CachedLlmMessagesDao;
class CachedLlmSessionsDao;

namespace ask {

// The personal AI chats' cache over its two tables. Never fails its caller: every error is
// logged and swallowed; reads then give an empty list or none. Local ids are never cached.
class LlmLocalDataSource {
public:
    static constexpr char logName[] = "LlmLocalDataSource";

    LlmLocalDataSource(CachedLlmSessionsDao& sessions, CachedLlmMessagesDao& messages)
        : sessions_(sessions), messages_(messages) {}

    // Writes the messages with server ids, then prunes the session to its 500 newest.
    QCoro::Task<void> upsertMessages(QDateTime now, QList<ChatMessage> messages, QString sessionId);
    // Writes the sessions not flagged `is_deleted`, then purges the flagged ones.
    QCoro::Task<void> upsertSessions(QDateTime now, QString provider,
                                     QList<ChatHistorySessionModel> sessions);
    // As upsertSessions, and the provider's rows not listed go (their messages stay).
    QCoro::Task<void> reconcileSessions(QDateTime now, QString provider,
                                        QList<ChatHistorySessionModel> sessions);
    // Newest first; unreadable rows are skipped.
    QCoro::Task<QList<ChatMessage>> getMessages(QString sessionId);
    // Newest update first; unreadable rows are skipped.
    QCoro::Task<QList<ChatHistorySessionModel>> getSessions(QString provider);
    QCoro::Task<std::optional<LlmMessageCursor>> getMessageCursor(QString sessionId);
    QCoro::Task<std::optional<LlmSessionCursor>> getSessionCursor(QString provider);
    QCoro::Task<void> purgeMessagesByIds(QStringList ids);
    QCoro::Task<void> deleteSessionMessages(QString sessionId);
    QCoro::Task<void> deleteSession(QString sessionId);
    QCoro::Task<void> deleteByProvider(QString provider);
    QCoro::Task<void> clearAll();

    static bool isDeletedSession(const ChatHistorySessionModel& session);

private:
    QCoro::Task<void> pruneSession(QString sessionId);
    QCoro::Task<void> purgeDeletedSessions(QStringList ids);

    CachedLlmSessionsDao& sessions_;
    CachedLlmMessagesDao& messages_;
    // A step may end after the providers took the store (and its database) with them.
    LifetimeGuard lifetime_;
};

} // namespace ask
