#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"

#include <QCoroTask>
#include <QString>

// The AI rewrite of a text ("/message/refactor"). Never throws.
class MessageRefactorRemoteDataSource {
public:
    virtual ~MessageRefactorRemoteDataSource() = default;
    virtual QCoro::Task<Result<QString>> refactor(QString message) = 0;
};

class MessageRefactorRemoteDataSourceImpl final : public MessageRefactorRemoteDataSource,
                                                  public BaseAPIRepo {
public:
    static constexpr char unexpectedReply[] = "Unexpected response from refactor endpoint";
    // The model may take a while; the client's 20 s default is too short.
    static constexpr std::int64_t receiveTimeoutMs = 30000;

    explicit MessageRefactorRemoteDataSourceImpl(BaseAPIService& service);

    QCoro::Task<Result<QString>> refactor(QString message) override;
};
