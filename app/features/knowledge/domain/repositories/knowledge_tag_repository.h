#pragma once

#include "core/types/result.h"
#include "features/knowledge/domain/entities/knowledge_tag.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The member's knowledge tags; every call completes with a Result and never throws.
class KnowledgeTagRepository {
public:
    struct TagQuery {
        std::optional<QString> name;
        bool onlyOwnTag = true;
        int page = 1;
        // False: one page of all tags.
        bool paginate = true;
    };

    virtual ~KnowledgeTagRepository() = default;

    virtual QCoro::Task<Result<PaginatedKnowledgeTags>> getTags(TagQuery query) = 0;
    virtual QCoro::Task<Result<KnowledgeTag>> createTag(QString name) = 0;
    virtual QCoro::Task<Result<KnowledgeTag>> updateTag(QString id, QString name) = 0;
};
