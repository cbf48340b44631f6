#pragma once

#include "features/knowledge/data/datasources/knowledge_tag_remote_datasource.h"
#include "features/knowledge/domain/repositories/knowledge_tag_repository.h"

#include <memory>

// Forwards to the remote data source; it always asks for the member's own tags.
class KnowledgeTagRepositoryImpl : public KnowledgeTagRepository {
public:
    explicit KnowledgeTagRepositoryImpl(std::shared_ptr<KnowledgeTagRemoteDatasource> remote);

    QCoro::Task<Result<PaginatedKnowledgeTags>> getTags(TagQuery query) override;
    QCoro::Task<Result<KnowledgeTag>> createTag(QString name) override;
    QCoro::Task<Result<KnowledgeTag>> updateTag(QString id, QString name) override;

private:
    std::shared_ptr<KnowledgeTagRemoteDatasource> remote_;
};
