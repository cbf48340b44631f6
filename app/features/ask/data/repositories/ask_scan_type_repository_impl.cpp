/*
 * Fetches the scan types from the remote source and hands them on as domain entities in the order
 * received. A failure is logged and passed on, with no retry and no stored copy to fall back on.
 */
#include "features/ask/data/repositories/ask_scan_type_repository_impl.h"

#include "core/logging/dev_log.h"
#include "features/ask/data/datasources/ask_scan_type_remote_data_source.h"

namespace ask {

AskScanTypeRepositoryImpl::AskScanTypeRepositoryImpl(
    std::shared_ptr<AskScanTypeRemoteDataSource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<QList<AskScanType>>> AskScanTypeRepositoryImpl::getScanTypes() {
    QCoro::Task<Result<QList<AskScanTypeModel>>> request = remote_->getScanTypes();
    const Result<QList<AskScanTypeModel>> result = co_await request;
    if (const auto* failure = result.failure()) {
        devLogAs<AskScanTypeRepositoryImpl>(
            QStringLiteral("AskScanTypeRepository: load failed - ") + failure->message);
        // The failure is built anew because the two results hold different list types; message and
        // exception carry over unchanged.
        co_return Failure{failure->message, failure->exception};
    }
    QList<AskScanType> types;
    // The success pointer is read only after the failure branch has returned. An empty list is a
    // success with no types.
    for (const AskScanTypeModel& model : result.success()->data) {
        types.append(model.toEntity());
    }
    co_return Success<QList<AskScanType>>{std::move(types)};
}

} // namespace ask
