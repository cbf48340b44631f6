#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/knowledge/domain/repositories/knowledge_tag_repository.h"

#include <QCoroTask>

// The "/core-company-knowledge-tags" endpoints. Every call completes with a Result and
// never throws.
class KnowledgeTagRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "KnowledgeTagRemoteDatasource";
    static constexpr int perPage = 30;

    using BaseAPIRepo::BaseAPIRepo;

    // Without paging one reply holds every tag and no further page.
    QCoro::Task<Result<PaginatedKnowledgeTags>> getTags(KnowledgeTagRepository::TagQuery query);
    // Both send a multipart form with `name`; a reply tag without an id is a failure.
    QCoro::Task<Result<KnowledgeTag>> createTag(QString name);
    QCoro::Task<Result<KnowledgeTag>> updateTag(QString id, QString name);
};
