/*
 * Declares a repository with a single call that passes a text to its remote data source, which
 * must not be null.
 */
#pragma once

#include "features/conversation/domain/repositories/message_refactor_repository.h"

#include <memory>

class MessageRefactorRemoteDataSource;

class MessageRefactorRepositoryImpl final : public MessageRefactorRepository {
public:
    explicit MessageRefactorRepositoryImpl(std::shared_ptr<MessageRefactorRemoteDataSource> remote);

    QCoro::Task<Result<QString>> refactor(QString message) override;

private:
    std::shared_ptr<MessageRefactorRemoteDataSource> remote_;
};
