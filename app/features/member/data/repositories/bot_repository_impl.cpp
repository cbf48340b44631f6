/*
 * Forwards each bot request to the remote data source and returns its Result as it came. Every
 * method follows the same path: copy the shared pointer, start the call, await it. Nothing is
 * stored, checked or caught here, so failures and exceptions alike reach the awaiting caller.
 */
#include "features/member/data/repositories/bot_repository_impl.h"

#include "features/member/data/datasources/bot_remote_datasource.h"

// `remote` must not be null, since the methods dereference it without a check.
BotRepositoryImpl::BotRepositoryImpl(std::shared_ptr<BotRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<QList<CompanyBot>>> BotRepositoryImpl::fetchBots() {
    // This copy keeps the data source alive while the coroutine is suspended, even if the
    // repository is destroyed meanwhile; after the await no member may be touched.
    const std::shared_ptr<BotRemoteDatasource> remote = remote_;
    QCoro::Task<Result<QList<CompanyBot>>> call = remote->fetchBots();
    co_return co_await call;
}

QCoro::Task<Result<CompanyBot>> BotRepositoryImpl::fetchBot(QString botId) {
    const std::shared_ptr<BotRemoteDatasource> remote = remote_;
    // `botId` is a by-value parameter, so it lives in this coroutine's frame until the call has
    // finished.
    QCoro::Task<Result<CompanyBot>> call = remote->fetchBot(botId);
    co_return co_await call;
}

QCoro::Task<Result<QList<ConversationBot>>> BotRepositoryImpl::fetchConversationBots(QString slug) {
    const std::shared_ptr<BotRemoteDatasource> remote = remote_;
    QCoro::Task<Result<QList<ConversationBot>>> call = remote->fetchConversationBots(slug);
    co_return co_await call;
}

QCoro::Task<Result<void>> BotRepositoryImpl::attachConversations(QString botId, QStringList slugs) {
    const std::shared_ptr<BotRemoteDatasource> remote = remote_;
    QCoro::Task<Result<void>> call = remote->attachConversations(botId, slugs);
    co_return co_await call;
}

QCoro::Task<Result<QList<BotConversation>>>
BotRepositoryImpl::fetchAttachableConversations(QString botId) {
    const std::shared_ptr<BotRemoteDatasource> remote = remote_;
    QCoro::Task<Result<QList<BotConversation>>> call = remote->fetchAttachableConversations(botId);
    co_return co_await call;
}

QCoro::Task<Result<void>> BotRepositoryImpl::updateBot(QString botId, BotPayload payload) {
    const std::shared_ptr<BotRemoteDatasource> remote = remote_;
    QCoro::Task<Result<void>> call = remote->updateBot(botId, payload);
    co_return co_await call;
}

QCoro::Task<Result<CreatedBot>> BotRepositoryImpl::createBot(BotPayload payload) {
    const std::shared_ptr<BotRemoteDatasource> remote = remote_;
    QCoro::Task<Result<CreatedBot>> call = remote->createBot(payload);
    co_return co_await call;
}
