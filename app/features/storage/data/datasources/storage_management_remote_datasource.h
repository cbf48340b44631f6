#pragma once

#include "base_repositories/api/base_api_repo.h"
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
#include <QVariantMap>

// The REST calls below "/storage". A GET counts only with 200 (another 2xx gives the call's
// "Failed to load ... (<status>)"); a clear counts with any 2xx. Anything thrown while
// sending or reading gives ExceptionHandler's text. Never throws.
class StorageManagementRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "StorageManagementRemoteDatasource";
    static constexpr int membersPerPage = 30;

    using BaseAPIRepo::BaseAPIRepo;

    QCoro::Task<Result<StorageOverview>> fetchOverview();
    QCoro::Task<Result<QList<StorageUsagePoint>>> fetchUsageReport(StorageRange range);
    QCoro::Task<Result<PaginatedMemberStorage>> fetchMembers(StorageMemberType type, int page,
                                                             QString search);
    QCoro::Task<Result<MemberStorageDetail>> fetchMemberDetail(QString memberId, qint64 quotaBytes);
    QCoro::Task<Result<QList<ModuleStorageUsage>>> fetchMemberSections(QString memberId);
    QCoro::Task<Result<void>> clearMemberSection(StorageClearRequest request);

    // The query of fetchMembers: `search` trimmed, and left out when nothing is left.
    static QVariantMap membersQuery(StorageMemberType type, int page, const QString& search);
};
