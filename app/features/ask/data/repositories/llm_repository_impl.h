/*
 * Declares the LlmRepository implementation that puts the AI service and the local chat store
 * behind one interface. Remote operations answer with a Result, while the cache operations are
 * plain tasks with no failure channel. Messages are addressed by session id and session lists by
 * provider, both as QString. The object shares ownership of its two sources but only borrows the
 * clock.
 */
#pragma once

#include "features/ask/domain/repositories/llm_repository.h"
#include "framework/state/lifetime_guard.h"

#include <memory>

// These two live in the global namespace, so they are declared before ask opens; inside it they
// would name different types.
class AiApiService;
class TimeSource;

namespace ask {

class LlmLocalDataSource;

class LlmRepositoryImpl : public LlmRepository {
public:
    static constexpr char logName[] = "LlmRepositoryImpl";

    // The caller must keep the TimeSource alive for as long as the repository, since only a
    // reference is stored.
    LlmRepositoryImpl(std::shared_ptr<AiApiService> service,
                      std::shared_ptr<LlmLocalDataSource> local, TimeSource& time);

    // Dereferences the shared pointer without a check, so the constructor must have been given a
    // non-null store. The returned reference does not extend the store's life.
    LlmLocalDataSource& localDataSource() const { return *local_; }

    std::shared_ptr<LlmAnswerStream> askLlmStream(QString llmConfigId, std::optional<QString> model,
                                                  QString prompt, std::optional<QString> sessionId,
                                                  std::optional<QStringList> uploadIds) override;
    QCoro::Task<Result<ChatHistoryPage>> getChatHistories(int page, QString provider) override;
    // A local deletion after the remote one never turns the result into a failure.
    QCoro::Task<Result<bool>> deleteSession(QString sessionId) override;
    QCoro::Task<Result<bool>> deleteSessionsByProvider(QString provider) override;
    QCoro::Task<Result<QList<ChatMessage>>> getChatHistoryDetail(QString sessionId) override;
    QCoro::Task<Result<ChatMessage>> getChatMessage(QString messageId) override;
    // Both parameters accept a plain QString, so swapped arguments still compile; the starting
    // point comes first here, but second in checkMessages.
    QCoro::Task<Result<LlmMessageSyncResult>> syncMessages(std::optional<QString> since,
                                                           QString sessionId) override;
    QCoro::Task<Result<LlmCheckResult>> checkMessages(QString sessionId,
                                                      std::optional<QDateTime> since) override;
    QCoro::Task<Result<LlmCheckResult>> checkSessions(QString provider,
                                                      std::optional<QDateTime> since) override;

    QCoro::Task<void> cacheMessages(QList<ChatMessage> messages, QString sessionId) override;
    QCoro::Task<void> cacheSessions(QString provider,
                                    QList<ChatHistorySessionModel> sessions) override;
    QCoro::Task<void> reconcileCachedSessions(QString provider,
                                              QList<ChatHistorySessionModel> sessions) override;
    QCoro::Task<QList<ChatMessage>> getCachedMessages(QString sessionId) override;
    QCoro::Task<QList<ChatHistorySessionModel>> getCachedSessions(QString provider) override;
    QCoro::Task<std::optional<LlmMessageCursor>> getCachedMessageCursor(QString sessionId) override;
    QCoro::Task<std::optional<LlmSessionCursor>> getCachedSessionCursor(QString provider) override;
    QCoro::Task<void> purgeCachedSessionMessages(QString sessionId) override;
    QCoro::Task<void> purgeCachedSessionsByProvider(QString provider) override;
    QCoro::Task<void> upsertMessages(QDateTime now, QList<ChatMessage> messages,
                                     QString sessionId) override;
    QCoro::Task<void> purgeMessagesByIds(QStringList ids) override;

private:
    std::shared_ptr<AiApiService> service_;
    std::shared_ptr<LlmLocalDataSource> local_;
    TimeSource& time_;
    // A deletion's reply may arrive after the providers took the repository with them.
    LifetimeGuard lifetime_;
};

} // namespace ask
