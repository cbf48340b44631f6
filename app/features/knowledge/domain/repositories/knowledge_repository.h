#pragma once

#include "core/types/result.h"
#include "features/knowledge/domain/entities/create_knowledge_request.h"
#include "features/knowledge/domain/entities/knowledge.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The one door to knowledge entries; every call completes with a Result and never throws.
class KnowledgeRepository {
public:
    virtual ~KnowledgeRepository() = default;

    virtual QCoro::Task<Result<KnowledgePage>>
    getKnowledges(int page, std::optional<QString> search = std::nullopt,
                  std::optional<KnowledgeStatus> status = std::nullopt) = 0;
    virtual QCoro::Task<Result<Knowledge>> getKnowledge(QString id) = 0;
    virtual QCoro::Task<Result<Knowledge>> createKnowledge(CreateKnowledgeRequest request) = 0;
    virtual QCoro::Task<Result<Knowledge>> updateKnowledge(QString id,
                                                           CreateKnowledgeRequest request) = 0;
    virtual QCoro::Task<Result<void>> deleteKnowledge(QString id) = 0;
};
