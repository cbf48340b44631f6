/*
 * Gives each user action on collections a small object with one call() that forwards to a single
 * repository method. The base class holds the shared repository and the derived classes inherit
 * its constructor, so they differ only in name and in the signature of call(). None of the call()
 * methods is a coroutine: the repository's own task goes straight to the caller, who awaits it and
 * checks the Result for a failure.
 */
#pragma once

#include "features/collection/domain/repositories/collection_repository.h"

#include <memory>
#include <utility>

// One-call use cases of the user's collection actions; each hands the repository's result
// back unchanged.
class CollectionUseCase {
public:
    // The repository must not be null, since call() dereferences it without a check.
    explicit CollectionUseCase(std::shared_ptr<CollectionRepository> repository)
        : repository_(std::move(repository)) {}

protected:
    // The task returned by call() takes no share of this pointer here, so the caller should keep
    // the use case alive until the task has finished.
    std::shared_ptr<CollectionRepository> repository_;
};

class GetCollectionsUseCase : public CollectionUseCase {
public:
    using CollectionUseCase::CollectionUseCase;
    QCoro::Task<Result<QList<Collection>>> call() { return repository_->getCollections(); }
};

class GetCollectionDetailUseCase : public CollectionUseCase {
public:
    using CollectionUseCase::CollectionUseCase;
    QCoro::Task<Result<CollectionWithChats>> call(QString id) {
        return repository_->getCollectionDetail(std::move(id));
    }
};

class CreateCollectionUseCase : public CollectionUseCase {
public:
    using CollectionUseCase::CollectionUseCase;
    QCoro::Task<Result<Collection>> call(QString colorCode, std::optional<QString> conversationId,
                                         QString icon, QString title) {
        return repository_->createCollection(std::move(colorCode), std::move(conversationId),
                                             std::move(icon), std::move(title));
    }
};

class UpdateCollectionUseCase : public CollectionUseCase {
public:
    using CollectionUseCase::CollectionUseCase;
    // All four arguments are QString, so a swapped pair still compiles; the id comes third,
    // between icon and title.
    QCoro::Task<Result<Collection>> call(QString colorCode, QString icon, QString id,
                                         QString title) {
        return repository_->updateCollection(std::move(colorCode), std::move(icon), std::move(id),
                                             std::move(title));
    }
};

class DeleteCollectionUseCase : public CollectionUseCase {
public:
    using CollectionUseCase::CollectionUseCase;
    QCoro::Task<Result<void>> call(QString id) {
        return repository_->deleteCollection(std::move(id));
    }
};

class AddConversationToCollectionUseCase : public CollectionUseCase {
public:
    using CollectionUseCase::CollectionUseCase;
    QCoro::Task<Result<void>> call(QString collectionId, QString conversationId) {
        return repository_->addConversationToCollection(std::move(collectionId),
                                                        std::move(conversationId));
    }
};

class RemoveConversationFromCollectionUseCase : public CollectionUseCase {
public:
    using CollectionUseCase::CollectionUseCase;
    QCoro::Task<Result<void>> call(QString collectionId, QString conversationId) {
        return repository_->removeConversationFromCollection(std::move(collectionId),
                                                             std::move(conversationId));
    }
};
