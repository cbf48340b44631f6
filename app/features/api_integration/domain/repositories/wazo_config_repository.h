#pragma once

#include "core/types/result.h"
#include "features/api_integration/domain/entities/wazo_config.h"

#include <QCoroTask>

#include <optional>

// The company's PBX connection on the backend.
class WazoConfigRepository {
public:
    virtual ~WazoConfigRepository() = default;

    // None when the company has no connection.
    virtual QCoro::Task<Result<std::optional<WazoConfig>>> getConfig() = 0;
    virtual QCoro::Task<Result<WazoConfig>> setupConfig(WazoConfigRequest request) = 0;
    virtual QCoro::Task<Result<WazoConfig>> testConfig() = 0;
    virtual QCoro::Task<Result<WazoConfig>> subscribe() = 0;
    virtual QCoro::Task<Result<WazoConfig>> disconnect() = 0;
};
