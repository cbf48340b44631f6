#pragma once

#include "features/ask/domain/repositories/message_repository.h"
#include "framework/async/time_source.h"
#include "framework/state/lifetime_guard.h"

#include <memory>

namespace ask {

class AskMessageLocalDataSource;
class MessageRemoteDataSource;

class MessageRepositoryImpl : public MessageRepository {
public:
    static constexpr char logName[] = "MessageRepository";

    MessageRepositoryImpl(std::shared_ptr<MessageRemoteDataSource> remote,
                          std::shared_ptr<AskMessageLocalDataSource> local, TimeSource& time);

    // Page 1 (or no page) of a slug also replaces the cache window, without waiting.
    QCoro::Task<Result<QList<ChatMessage>>>
    getMessageList(std::optional<int> page, std::optional<int> pageSize, QString slug) override;
    QCoro::Task<Result<QList<ChatMessage>>> getCachedMessages(QString slug) override;
    QCoro::Task<Result<void>> cacheMessages(QList<ChatMessage> messages, QString slug) override;
    QCoro::Task<Result<void>> purgeCachedMessages(QStringList ids) override;
    QCoro::Task<Result<void>> clearCachedMessages(QString slug) override;
    QCoro::Task<Result<std::optional<MessageCursor>>> getCachedMessageCursor(QString slug) override;
    QCoro::Task<Result<MessageCheckResult>> checkMessages(std::optional<QDateTime> since,
                                                          QString slug) override;
    // Carries only the ids of the rows flagged as deleted.
    QCoro::Task<Result<AskMessageSyncResult>> syncMessages(std::optional<QString> sinceId,
                                                           QString slug, QString since) override;
    QCoro::Task<Result<ChatMessage>> seeMoreMessage(QString id) override;
    QCoro::Task<Result<ChatMessage>> getMessageById(QString id) override;
    // Logs the length of the question, never its text.
    std::shared_ptr<AskAnswerStream>
    sendMessageStream(std::optional<QStringList> askTypes, QString content, MessageType type,
                      QString slug, std::optional<QStringList> uploadIds) override;

private:
    std::shared_ptr<MessageRemoteDataSource> remote_;
    std::shared_ptr<AskMessageLocalDataSource> local_;
    TimeSource& time_;
    // A page may arrive after the providers took the repository with them.
    LifetimeGuard lifetime_;
};

} // namespace ask
