#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/knowledge/domain/entities/create_knowledge_request.h"
#include "features/knowledge/domain/entities/knowledge.h"

#include <QCoroTask>

#include <optional>

// The "/core-company-knowledges" endpoints. Every call completes with a Result and never
// throws.
class KnowledgeRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "KnowledgeRemoteDatasource";
    static constexpr int perPage = 30;

    using BaseAPIRepo::BaseAPIRepo;

    // `search` is sent unchanged when not empty; `status` only when given.
    QCoro::Task<Result<KnowledgePage>> getKnowledges(int page, std::optional<QString> search,
                                                     std::optional<KnowledgeStatus> status);
    QCoro::Task<Result<Knowledge>> getKnowledge(QString id);
    QCoro::Task<Result<Knowledge>> createKnowledge(CreateKnowledgeRequest request);
    // A POST to the entry's own path, not a PUT.
    QCoro::Task<Result<Knowledge>> updateKnowledge(QString id, CreateKnowledgeRequest request);
    // 204 with an empty body is a success.
    QCoro::Task<Result<void>> deleteKnowledge(QString id);

    // The reader of a list reply, public for the bench.
    static KnowledgePage readPage(const QJsonValue& body, int page);

private:
    QCoro::Task<Result<Knowledge>> submit(const char* verb, QString path,
                                          CreateKnowledgeRequest request);
};
