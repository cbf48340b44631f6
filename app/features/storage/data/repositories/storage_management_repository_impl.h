/*
 * Declares the repository that answers the domain interface through one shared data source, with
 * clearMemberData the only method that can make more than one request.
 */
#pragma once

#include "features/storage/domain/repositories/storage_management_repository.h"

#include <memory>

/* The forward declaration is enough for a shared_ptr member; the .cpp includes the full type. */
class StorageManagementRemoteDatasource;

class StorageManagementRepositoryImpl final : public StorageManagementRepository {
public:
    static constexpr char logName[] = "StorageManagementRepository";

    explicit StorageManagementRepositoryImpl(
        std::shared_ptr<StorageManagementRemoteDatasource> datasource);

    QCoro::Task<Result<StorageOverview>> getOverview() override;
    QCoro::Task<Result<QList<StorageUsagePoint>>> getUsageReport(StorageRange range) override;
    QCoro::Task<Result<PaginatedMemberStorage>> getTopMembers(StorageMemberType type, int page,
                                                              QString search) override;
    QCoro::Task<Result<MemberStorageDetail>> getMemberDetail(QString memberId,
                                                             qint64 quotaBytes) override;
    QCoro::Task<Result<QList<ModuleStorageUsage>>> getModuleBreakdown(QString memberId) override;
    QCoro::Task<Result<void>> clearData(StorageClearRequest request) override;
    /* Gives the bytes freed, summed over the cleared sections. */
    QCoro::Task<Result<qint64>> clearMemberData(QString memberId) override;

private:
    /* Shared so that each running call can hold its own reference. */
    std::shared_ptr<StorageManagementRemoteDatasource> datasource_;
};
