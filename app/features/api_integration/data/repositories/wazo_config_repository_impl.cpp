/*
 * Passes the connection calls to the remote data source and returns its tasks without looking into
 * them.
 */
#include "features/api_integration/data/repositories/wazo_config_repository_impl.h"

#include "features/api_integration/data/datasources/wazo_config_remote_datasource.h"

WazoConfigRepositoryImpl::WazoConfigRepositoryImpl(
    std::shared_ptr<WazoConfigRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<std::optional<WazoConfig>>> WazoConfigRepositoryImpl::getConfig() {
    // The optional sits inside the Result, so a successful reply with no connection stays distinct
    // from a failed one; callers have to check both levels.
    return remote_->getConfig();
}

QCoro::Task<Result<WazoConfig>> WazoConfigRepositoryImpl::setupConfig(WazoConfigRequest request) {
    return remote_->setupConfig(std::move(request));
}

QCoro::Task<Result<WazoConfig>> WazoConfigRepositoryImpl::testConfig() {
    return remote_->testConfig();
}

QCoro::Task<Result<WazoConfig>> WazoConfigRepositoryImpl::subscribe() {
    return remote_->subscribe();
}

QCoro::Task<Result<WazoConfig>> WazoConfigRepositoryImpl::disconnect() {
    return remote_->disconnect();
}
