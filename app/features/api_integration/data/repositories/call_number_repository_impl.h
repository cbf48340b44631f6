/*
 * Declares the inbound-number repository that works through one shared remote data source.
 */
#pragma once

#include "features/api_integration/domain/repositories/call_number_repository.h"

#include <memory>

// A forward declaration is enough for the shared_ptr member; only the .cpp, which calls the class,
// needs its full definition.
class CallNumberRemoteDatasource;

// Forwards every call to the data source unchanged.
class CallNumberRepositoryImpl final : public CallNumberRepository {
public:
    explicit CallNumberRepositoryImpl(std::shared_ptr<CallNumberRemoteDatasource> remote);

    QCoro::Task<Result<QList<CallNumber>>> getCallNumbers() override;
    QCoro::Task<Result<CallNumber>> createCallNumber(CallNumberDraft draft) override;
    QCoro::Task<Result<CallNumber>> updateCallNumber(CallNumberDraft draft, QString id) override;

private:
    std::shared_ptr<CallNumberRemoteDatasource> remote_;
};
