/*
 * Declares the interface for reading the ask types and its HTTP implementation. The request
 * helpers are inherited privately, so users of the implementation cannot send requests of their
 * own through it.
 */
#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/ask/data/models/ask_scan_type_model.h"

#include <QCoroTask>
#include <QList>

namespace ask {

class AskScanTypeRemoteDataSource {
public:
    virtual ~AskScanTypeRemoteDataSource() = default;

    // The implementation below reports its errors as a Failure, exceptions included.
    virtual QCoro::Task<Result<QList<AskScanTypeModel>>> getScanTypes() = 0;
};

// GET "/message/ask-types": the `data` list's objects with a value, in the server's order.
class AskScanTypeRemoteDataSourceImpl : public AskScanTypeRemoteDataSource, private BaseAPIRepo {
public:
    static constexpr char logName[] = "AskScanTypeRemoteDataSource";
    static constexpr char loadFailed[] = "Failed to load scan areas";

    explicit AskScanTypeRemoteDataSourceImpl(BaseAPIService& service);

    QCoro::Task<Result<QList<AskScanTypeModel>>> getScanTypes() override;
};

} // namespace ask
