/*
 * Defines the company assistant's message operations, keyed mainly by the conversation's slug.
 * Server reads, cache reads and cache writes share the Result form, so callers handle them alike,
 * while sending a question returns a stream object at once. A catch-up can take the cached cursor,
 * check for changes, and then sync pages.
 */
#pragma once

#include "core/types/result.h"
#include "features/ask/domain/entities/ask_message_sync_result.h"
#include "features/ask/domain/entities/chat_message.h"
#include "features/conversation/domain/entities/message_check_result.h"
#include "features/conversation/domain/entities/message_cursor.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ask {

// Belongs to ask, unlike the global LlmAnswerStream of the personal chats.
class AskAnswerStream;

// The company assistant's messages: the server's pages, the cache window and the answer
// stream. Every operation gives a Result; cache operations never fail.
class MessageRepository {
public:
    virtual ~MessageRepository() = default;

    // Page and size are optional, so a caller can leave either out.
    virtual QCoro::Task<Result<QList<ChatMessage>>>
    getMessageList(std::optional<int> page, std::optional<int> pageSize, QString slug) = 0;
    virtual QCoro::Task<Result<QList<ChatMessage>>> getCachedMessages(QString slug) = 0;
    virtual QCoro::Task<Result<void>> cacheMessages(QList<ChatMessage> messages, QString slug) = 0;
    virtual QCoro::Task<Result<void>> purgeCachedMessages(QStringList ids) = 0;
    virtual QCoro::Task<Result<void>> clearCachedMessages(QString slug) = 0;
    virtual QCoro::Task<Result<std::optional<MessageCursor>>>
    getCachedMessageCursor(QString slug) = 0;
    virtual QCoro::Task<Result<MessageCheckResult>> checkMessages(std::optional<QDateTime> since,
                                                                  QString slug) = 0;
    // All three parameters accept a plain QString, so a swapped sinceId, slug or since compiles
    // without complaint.
    virtual QCoro::Task<Result<AskMessageSyncResult>> syncMessages(std::optional<QString> sinceId,
                                                                   QString slug, QString since) = 0;
    virtual QCoro::Task<Result<ChatMessage>> seeMoreMessage(QString id) = 0;
    virtual QCoro::Task<Result<ChatMessage>> getMessageById(QString id) = 0;
    virtual std::shared_ptr<AskAnswerStream>
    sendMessageStream(std::optional<QStringList> askTypes, QString content, MessageType type,
                      QString slug, std::optional<QStringList> uploadIds) = 0;
};

} // namespace ask
