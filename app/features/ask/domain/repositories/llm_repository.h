/*
 * Defines the personal AI chats' operations on the server and on the cache, so that callers depend
 * on neither source directly. Delta sync is spread over several members: a check result, a page of
 * changes, and separate cache calls for writing messages and purging ids. Cached cursors carry the
 * stored time text of the newest row. Nothing here links a fetch to a cache write; that is up to
 * the implementation and its callers.
 */
#pragma once

#include "core/socket/check/llm_check_result.h"
#include "core/types/result.h"
#include "features/ai_api/domain/entities/chat_history_session.h"
#include "features/ask/domain/entities/chat_message.h"
#include "features/ask/domain/entities/llm_message_sync_result.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Declared outside ask on purpose: inside the namespace it would be a different type from the
// global one that the stream method returns.
class LlmAnswerStream;

namespace ask {

// The one way the personal AI chats reach the server and their cache. Cache operations never
// fail; remote ones give a Failure with the service's message.
class LlmRepository {
public:
    virtual ~LlmRepository() = default;

    // Returns the stream directly, not a task or a Result, so the call itself has no Failure to
    // give. The first four parameters all accept a QString, which makes their order easy to mix
    // up.
    virtual std::shared_ptr<LlmAnswerStream>
    askLlmStream(QString llmConfigId, std::optional<QString> model, QString prompt,
                 std::optional<QString> sessionId, std::optional<QStringList> uploadIds) = 0;
    virtual QCoro::Task<Result<ChatHistoryPage>> getChatHistories(int page, QString provider) = 0;
    virtual QCoro::Task<Result<bool>> deleteSession(QString sessionId) = 0;
    virtual QCoro::Task<Result<bool>> deleteSessionsByProvider(QString provider) = 0;
    // The session's messages in the server's order.
    virtual QCoro::Task<Result<QList<ChatMessage>>> getChatHistoryDetail(QString sessionId) = 0;
    virtual QCoro::Task<Result<ChatMessage>> getChatMessage(QString messageId) = 0;
    // The page carries changed messages and deleted ids separately, and hasNext tells whether more
    // follows.
    virtual QCoro::Task<Result<LlmMessageSyncResult>> syncMessages(std::optional<QString> since,
                                                                   QString sessionId) = 0;
    virtual QCoro::Task<Result<LlmCheckResult>> checkMessages(QString sessionId,
                                                              std::optional<QDateTime> since) = 0;
    virtual QCoro::Task<Result<LlmCheckResult>> checkSessions(QString provider,
                                                              std::optional<QDateTime> since) = 0;

    virtual QCoro::Task<void> cacheMessages(QList<ChatMessage> messages, QString sessionId) = 0;
    virtual QCoro::Task<void> cacheSessions(QString provider,
                                            QList<ChatHistorySessionModel> sessions) = 0;
    virtual QCoro::Task<void> reconcileCachedSessions(QString provider,
                                                      QList<ChatHistorySessionModel> sessions) = 0;
    // Newest first.
    virtual QCoro::Task<QList<ChatMessage>> getCachedMessages(QString sessionId) = 0;
    // Newest update first.
    virtual QCoro::Task<QList<ChatHistorySessionModel>> getCachedSessions(QString provider) = 0;
    // A message cursor holds created_at text, whereas the session cursor below holds updated_at
    // text, so the two are not interchangeable.
    virtual QCoro::Task<std::optional<LlmMessageCursor>>
    getCachedMessageCursor(QString sessionId) = 0;
    virtual QCoro::Task<std::optional<LlmSessionCursor>>
    getCachedSessionCursor(QString provider) = 0;
    virtual QCoro::Task<void> purgeCachedSessionMessages(QString sessionId) = 0;
    virtual QCoro::Task<void> purgeCachedSessionsByProvider(QString provider) = 0;
    // The delta pages' writes, passed through to the cache.
    virtual QCoro::Task<void> upsertMessages(QDateTime now, QList<ChatMessage> messages,
                                             QString sessionId) = 0;
    // Takes ids alone, with no session to narrow them.
    virtual QCoro::Task<void> purgeMessagesByIds(QStringList ids) = 0;
};

} // namespace ask
