#pragma once

#include "core/types/result.h"
#include "features/storage/domain/entities/member_storage_detail.h"
#include "features/storage/domain/entities/module_storage_usage.h"
#include "features/storage/domain/entities/paginated_member_storage.h"
#include "features/storage/domain/entities/storage_clear_request.h"
#include "features/storage/domain/entities/storage_overview.h"
#include "features/storage/domain/entities/storage_usage_point.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The company's storage figures and the clearing of members' files. Never throws.
class StorageManagementRepository {
public:
    virtual ~StorageManagementRepository() = default;

    virtual QCoro::Task<Result<StorageOverview>> getOverview() = 0;
    virtual QCoro::Task<Result<QList<StorageUsagePoint>>> getUsageReport(StorageRange range) = 0;
    // `search` is sent trimmed, and only when something is left.
    virtual QCoro::Task<Result<PaginatedMemberStorage>> getTopMembers(StorageMemberType type,
                                                                      int page, QString search) = 0;
    virtual QCoro::Task<Result<MemberStorageDetail>> getMemberDetail(QString memberId,
                                                                     qint64 quotaBytes) = 0;
    virtual QCoro::Task<Result<QList<ModuleStorageUsage>>> getModuleBreakdown(QString memberId) = 0;
    virtual QCoro::Task<Result<void>> clearData(StorageClearRequest request) = 0;
    // Clears every clearable, non-empty section in the server's order and stops at the first
    // failure (the sections cleared before it stay cleared). Gives the bytes freed.
    virtual QCoro::Task<Result<qint64>> clearMemberData(QString memberId) = 0;
};
