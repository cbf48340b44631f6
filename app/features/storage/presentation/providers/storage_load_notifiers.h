#pragma once

#include "features/storage/domain/entities/member_storage_detail.h"
#include "features/storage/domain/entities/module_storage_usage.h"
#include "features/storage/domain/entities/paginated_member_storage.h"
#include "features/storage/domain/entities/storage_overview.h"
#include "features/storage/domain/entities/storage_usage_point.h"

#include "framework/state/async_notifier.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

// The dashboard's loads: each calls one repository operation; a failure throws
// StorageLoadException with the repository's message, which is the provider's error.

class StorageOverviewNotifier : public AsyncNotifier<StorageOverview> {
protected:
    QCoro::Task<StorageOverview> build(Ref& ref) override;
};

// Reloads when the filter's range changes, and only then.
class StorageUsageReportNotifier : public AsyncNotifier<QList<StorageUsagePoint>> {
protected:
    QCoro::Task<QList<StorageUsagePoint>> build(Ref& ref) override;
};

// Reloads when the filter's search, page or member type changes.
class TopStorageMembersNotifier : public AsyncNotifier<PaginatedMemberStorage> {
protected:
    QCoro::Task<PaginatedMemberStorage> build(Ref& ref) override;
};

struct MemberStorageDetailKey {
    QString memberId;
    qint64 quotaBytes = 0;

    bool operator==(const MemberStorageDetailKey&) const = default;
};

inline size_t qHash(const MemberStorageDetailKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.memberId, key.quotaBytes);
}

class MemberStorageDetailNotifier : public AsyncNotifier<MemberStorageDetail> {
public:
    explicit MemberStorageDetailNotifier(MemberStorageDetailKey key) : key_(std::move(key)) {}

protected:
    QCoro::Task<MemberStorageDetail> build(Ref& ref) override;

private:
    MemberStorageDetailKey key_;
};

class ModuleStorageNotifier : public AsyncNotifier<QList<ModuleStorageUsage>> {
public:
    explicit ModuleStorageNotifier(QString memberId) : memberId_(std::move(memberId)) {}

protected:
    QCoro::Task<QList<ModuleStorageUsage>> build(Ref& ref) override;

private:
    QString memberId_;
};
