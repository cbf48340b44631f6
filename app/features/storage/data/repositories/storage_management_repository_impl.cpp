/*
 * Forwards the storage operations to the data source and adds one compound operation, clearing
 * what can be cleared of a member. The plain methods start one call and hand its Result back
 * unchanged. clearMemberData chains requests instead: it lists the member's sections, picks those
 * worth clearing, and sends one clear for each until all are done or one fails.
 */
#include "features/storage/data/repositories/storage_management_repository_impl.h"

#include "core/logging/dev_log.h"
#include "features/storage/data/datasources/storage_management_remote_datasource.h"

StorageManagementRepositoryImpl::StorageManagementRepositoryImpl(
    std::shared_ptr<StorageManagementRemoteDatasource> datasource)
    : datasource_(std::move(datasource)) {
}

// Each call keeps the data source alive across its wait.

QCoro::Task<Result<StorageOverview>> StorageManagementRepositoryImpl::getOverview() {
    // From here on only the local copy is used and not `this`, so the wait does not depend on the
    // repository still existing.
    const std::shared_ptr<StorageManagementRemoteDatasource> source = datasource_;
    QCoro::Task<Result<StorageOverview>> call = source->fetchOverview();
    co_return co_await call;
}

QCoro::Task<Result<QList<StorageUsagePoint>>>
StorageManagementRepositoryImpl::getUsageReport(StorageRange range) {
    const std::shared_ptr<StorageManagementRemoteDatasource> source = datasource_;
    QCoro::Task<Result<QList<StorageUsagePoint>>> call = source->fetchUsageReport(range);
    co_return co_await call;
}

QCoro::Task<Result<PaginatedMemberStorage>>
StorageManagementRepositoryImpl::getTopMembers(StorageMemberType type, int page, QString search) {
    const std::shared_ptr<StorageManagementRemoteDatasource> source = datasource_;
    QCoro::Task<Result<PaginatedMemberStorage>> call =
        source->fetchMembers(type, page, std::move(search));
    co_return co_await call;
}

QCoro::Task<Result<MemberStorageDetail>>
StorageManagementRepositoryImpl::getMemberDetail(QString memberId, qint64 quotaBytes) {
    const std::shared_ptr<StorageManagementRemoteDatasource> source = datasource_;
    QCoro::Task<Result<MemberStorageDetail>> call =
        source->fetchMemberDetail(std::move(memberId), quotaBytes);
    co_return co_await call;
}

QCoro::Task<Result<QList<ModuleStorageUsage>>>
StorageManagementRepositoryImpl::getModuleBreakdown(QString memberId) {
    const std::shared_ptr<StorageManagementRemoteDatasource> source = datasource_;
    QCoro::Task<Result<QList<ModuleStorageUsage>>> call =
        source->fetchMemberSections(std::move(memberId));
    co_return co_await call;
}

QCoro::Task<Result<void>> StorageManagementRepositoryImpl::clearData(StorageClearRequest request) {
    const std::shared_ptr<StorageManagementRemoteDatasource> source = datasource_;
    QCoro::Task<Result<void>> call = source->clearMemberSection(std::move(request));
    co_return co_await call;
}

// With chat at 100 bytes and clearable, note at 50 and not clearable, and report at 0, only chat
// is cleared and the result is 100.
QCoro::Task<Result<qint64>> StorageManagementRepositoryImpl::clearMemberData(QString memberId) {
    const std::shared_ptr<StorageManagementRemoteDatasource> source = datasource_;
    QCoro::Task<Result<QList<ModuleStorageUsage>>> listing = source->fetchMemberSections(memberId);
    const Result<QList<ModuleStorageUsage>> sections = co_await listing;
    // The failure is rebuilt because the listing's Result has another value type than this
    // method's; message and exception carry over.
    if (const Failure* failure = sections.failure()) {
        co_return Failure{failure->message, failure->exception};
    }
    QList<ModuleStorageUsage> candidates;
    for (const ModuleStorageUsage& section : sections.success()->data) {
        if (section.clearable && section.totalBytes > 0) {
            candidates.append(section);
        }
    }
    // Nothing to clear is a success with 0 bytes, and no clear request goes out.
    if (candidates.isEmpty()) {
        co_return Success<qint64>{0};
    }
    qint64 freed = 0;
    for (const ModuleStorageUsage& section : candidates) {
        StorageClearRequest request{section.module, {}, memberId};
        // Only types that hold bytes are named: images at 40 and video at 0 puts just images in
        // the request.
        for (const StorageTypeUsage& usage : section.byDataType) {
            if (usage.bytes > 0) {
                request.addType(usage.type);
            }
        }
        // Each clear is awaited before the next one starts, so a failure leaves the later sections
        // untouched.
        QCoro::Task<Result<void>> clearing = source->clearMemberSection(request);
        const Result<void> cleared = co_await clearing;
        if (const Failure* failure = cleared.failure()) {
            devLogAs<StorageManagementRepositoryImpl>(
                QStringLiteral("clearMemberData stopped at %1: %2")
                    .arg(storageModuleName(section.module), failure->message));
            // Sections cleared before this one stay cleared, and the sum so far is dropped, so a
            // failure does not mean that nothing changed.
            co_return Failure{failure->message, failure->exception};
        }
        // Adds the size from the listing taken before the clearing; the clear call returns no
        // figure.
        freed += section.totalBytes;
    }
    devLogAs<StorageManagementRepositoryImpl>(
        QStringLiteral("cleared member=%1 sections=%2 freed=%3")
            .arg(memberId)
            .arg(candidates.size())
            .arg(freed));
    co_return Success<qint64>{freed};
}
