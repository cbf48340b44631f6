#include "features/knowledge/data/repositories/knowledge_tag_repository_impl.h"

#include <utility>

KnowledgeTagRepositoryImpl::KnowledgeTagRepositoryImpl(
    std::shared_ptr<KnowledgeTagRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<PaginatedKnowledgeTags>> KnowledgeTagRepositoryImpl::getTags(TagQuery query) {
    query.onlyOwnTag = true;
    const std::shared_ptr<KnowledgeTagRemoteDatasource> remote = remote_;
    QCoro::Task<Result<PaginatedKnowledgeTags>> call = remote->getTags(std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Result<KnowledgeTag>> KnowledgeTagRepositoryImpl::createTag(QString name) {
    const std::shared_ptr<KnowledgeTagRemoteDatasource> remote = remote_;
    QCoro::Task<Result<KnowledgeTag>> call = remote->createTag(std::move(name));
    co_return co_await std::move(call);
}

QCoro::Task<Result<KnowledgeTag>> KnowledgeTagRepositoryImpl::updateTag(QString id, QString name) {
    const std::shared_ptr<KnowledgeTagRemoteDatasource> remote = remote_;
    QCoro::Task<Result<KnowledgeTag>> call = remote->updateTag(std::move(id), std::move(name));
    co_return co_await std::move(call);
}
