#include "features/knowledge/data/repositories/knowledge_repository_impl.h"

#include <utility>

KnowledgeRepositoryImpl::KnowledgeRepositoryImpl(std::shared_ptr<KnowledgeRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<KnowledgePage>>
KnowledgeRepositoryImpl::getKnowledges(int page, std::optional<QString> search,
                                       std::optional<KnowledgeStatus> status) {
    const std::shared_ptr<KnowledgeRemoteDatasource> remote = remote_;
    QCoro::Task<Result<KnowledgePage>> call =
        remote->getKnowledges(page, std::move(search), std::move(status));
    co_return co_await std::move(call);
}

QCoro::Task<Result<Knowledge>> KnowledgeRepositoryImpl::getKnowledge(QString id) {
    const std::shared_ptr<KnowledgeRemoteDatasource> remote = remote_;
    QCoro::Task<Result<Knowledge>> call = remote->getKnowledge(std::move(id));
    co_return co_await std::move(call);
}

QCoro::Task<Result<Knowledge>>
KnowledgeRepositoryImpl::createKnowledge(CreateKnowledgeRequest request) {
    const std::shared_ptr<KnowledgeRemoteDatasource> remote = remote_;
    QCoro::Task<Result<Knowledge>> call = remote->createKnowledge(std::move(request));
    co_return co_await std::move(call);
}

QCoro::Task<Result<Knowledge>>
KnowledgeRepositoryImpl::updateKnowledge(QString id, CreateKnowledgeRequest request) {
    const std::shared_ptr<KnowledgeRemoteDatasource> remote = remote_;
    QCoro::Task<Result<Knowledge>> call =
        remote->updateKnowledge(std::move(id), std::move(request));
    co_return co_await std::move(call);
}

QCoro::Task<Result<void>> KnowledgeRepositoryImpl::deleteKnowledge(QString id) {
    const std::shared_ptr<KnowledgeRemoteDatasource> remote = remote_;
    QCoro::Task<Result<void>> call = remote->deleteKnowledge(std::move(id));
    co_return co_await std::move(call);
}
