/*
 * Declares the PBX connection repository that works through one shared remote data source.
 */
#pragma once

#include "features/api_integration/domain/repositories/wazo_config_repository.h"

#include <memory>

class WazoConfigRemoteDatasource;

// Forwards every call to the data source unchanged.
class WazoConfigRepositoryImpl final : public WazoConfigRepository {
public:
    explicit WazoConfigRepositoryImpl(std::shared_ptr<WazoConfigRemoteDatasource> remote);

    QCoro::Task<Result<std::optional<WazoConfig>>> getConfig() override;
    // Takes the request by value, so the password and the other texts can be moved through to the
    // data source while the caller's own object stays independent.
    QCoro::Task<Result<WazoConfig>> setupConfig(WazoConfigRequest request) override;
    QCoro::Task<Result<WazoConfig>> testConfig() override;
    QCoro::Task<Result<WazoConfig>> subscribe() override;
    QCoro::Task<Result<WazoConfig>> disconnect() override;

private:
    std::shared_ptr<WazoConfigRemoteDatasource> remote_;
};
