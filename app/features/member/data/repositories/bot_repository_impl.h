/*
 * Declares the bot repository that sits between the domain interface and the remote data source.
 * Its only state is the shared data source, which each running call also holds for itself.
 */
#pragma once

#include "features/member/domain/repositories/bot_repository.h"

#include <memory>

// A forward declaration is enough for the shared pointer and keeps the data source's header out of
// the includers.
class BotRemoteDatasource;

// Hands every call to the data source unchanged: bots keep no cache.
class BotRepositoryImpl : public BotRepository {
public:
    explicit BotRepositoryImpl(std::shared_ptr<BotRemoteDatasource> remote);

    QCoro::Task<Result<QList<CompanyBot>>> fetchBots() override;
    QCoro::Task<Result<CompanyBot>> fetchBot(QString botId) override;
    QCoro::Task<Result<QList<ConversationBot>>> fetchConversationBots(QString slug) override;
    QCoro::Task<Result<void>> attachConversations(QString botId, QStringList slugs) override;
    QCoro::Task<Result<QList<BotConversation>>>
    fetchAttachableConversations(QString botId) override;
    QCoro::Task<Result<void>> updateBot(QString botId, BotPayload payload) override;
    QCoro::Task<Result<CreatedBot>> createBot(BotPayload payload) override;

private:
    std::shared_ptr<BotRemoteDatasource> remote_;
};
