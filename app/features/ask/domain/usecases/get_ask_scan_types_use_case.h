/*
 * Fetches the scan types through the shared repository and passes its Result on as it comes,
 * success or failure; nothing is cached or filtered here.
 */
#pragma once

#include "features/ask/domain/repositories/ask_scan_type_repository.h"

#include <memory>

namespace ask {

class GetAskScanTypesUseCase {
public:
    explicit GetAskScanTypesUseCase(std::shared_ptr<AskScanTypeRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<QList<AskScanType>>> call() {
        QCoro::Task<Result<QList<AskScanType>>> request = repository_->getScanTypes();
        co_return co_await request;
    }

private:
    std::shared_ptr<AskScanTypeRepository> repository_;
};

} // namespace ask
