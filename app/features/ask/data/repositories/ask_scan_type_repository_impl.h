/*
 * Declares the scan type repository, which answers the domain interface from a shared remote
 * source.
 */
#pragma once

#include "features/ask/domain/repositories/ask_scan_type_repository.h"

#include <memory>

namespace ask {

// A forward declaration is enough for the shared_ptr member, and keeps the data source's header
// out of this one.
class AskScanTypeRemoteDataSource;

class AskScanTypeRepositoryImpl : public AskScanTypeRepository {
public:
    static constexpr char logName[] = "AskScanTypeRepository";

    explicit AskScanTypeRepositoryImpl(std::shared_ptr<AskScanTypeRemoteDataSource> remote);

    QCoro::Task<Result<QList<AskScanType>>> getScanTypes() override;

private:
    std::shared_ptr<AskScanTypeRemoteDataSource> remote_;
};

} // namespace ask
