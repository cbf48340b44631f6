/*
 * Passes conversation calls from the domain interface to the remote source and returns its results
 * unchanged, failures included. It holds no state besides that source, so calls do not affect one
 * another here.
 */
#pragma once

#include "features/ask/data/datasources/chat_remote_data_source.h"
#include "features/ask/domain/repositories/chat_repository.h"

#include <memory>

namespace ask {

class ChatRepositoryImpl : public ChatRepository {
public:
    explicit ChatRepositoryImpl(std::shared_ptr<ChatRemoteDataSource> remote)
        : remote_(std::move(remote)) {}

    // Parameters are taken by value, so they live in the coroutine's frame and stay valid while
    // the request is suspended, even after the caller's own are gone.
    QCoro::Task<Result<QJsonObject>> createConversation(QString type, QString name,
                                                        QString companyId, AiActionType aiAction,
                                                        QStringList conversationIds) override {
        QCoro::Task<Result<QJsonObject>> request =
            remote_->createConversation(type, name, companyId, aiAction, conversationIds);
        co_return co_await request;
    }
    QCoro::Task<Result<QList<QJsonObject>>> getConversations(QString type, QString companyId,
                                                             AiActionType aiAction) override {
        QCoro::Task<Result<QList<QJsonObject>>> request =
            remote_->getConversations(type, companyId, aiAction);
        co_return co_await request;
    }

private:
    // Must not be null: both calls dereference it without a check.
    std::shared_ptr<ChatRemoteDataSource> remote_;
};

} // namespace ask
