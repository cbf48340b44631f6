#pragma once

#include "features/knowledge/data/datasources/knowledge_remote_datasource.h"
#include "features/knowledge/domain/repositories/knowledge_repository.h"

#include <memory>

// Forwards every call to the remote data source unchanged; there is no cache.
class KnowledgeRepositoryImpl : public KnowledgeRepository {
public:
    explicit KnowledgeRepositoryImpl(std::shared_ptr<KnowledgeRemoteDatasource> remote);

    QCoro::Task<Result<KnowledgePage>>
    getKnowledges(int page, std::optional<QString> search,
                  std::optional<KnowledgeStatus> status) override;
    QCoro::Task<Result<Knowledge>> getKnowledge(QString id) override;
    QCoro::Task<Result<Knowledge>> createKnowledge(CreateKnowledgeRequest request) override;
    QCoro::Task<Result<Knowledge>> updateKnowledge(QString id,
                                                   CreateKnowledgeRequest request) override;
    QCoro::Task<Result<void>> deleteKnowledge(QString id) override;

private:
    std::shared_ptr<KnowledgeRemoteDatasource> remote_;
};
