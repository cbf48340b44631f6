/*
 * Declares the repository that puts server calls, a per-company cache and a socket whisper for
 * core memories behind one domain interface. Server methods return Result, cache methods return
 * bare values keyed by companyId and listType. The two sides are not linked: fetching does not
 * fill the cache, so the caller passes fetched memories to the cache methods itself.
 */
#pragma once

#include "features/conversation/domain/repositories/core_memory_repository.h"

#include <memory>

class CoreMemoryRemoteDataSource;
class CoreMemoryLocalDataSource;
class ReverbService;

class CoreMemoryRepositoryImpl final : public CoreMemoryRepository {
public:
    // Both texts are UTF-8 with a non-ASCII dash and are decoded with fromUtf8 before they go into
    // a Failure.
    static constexpr char checkNoUser[] = "Core-memory check not sent — no user id";
    static constexpr char checkNotSent[] = "Core-memory check not sent — socket unavailable";

    // `socket` null: the check whisper is never sent.
    CoreMemoryRepositoryImpl(std::shared_ptr<CoreMemoryRemoteDataSource> remote,
                             std::shared_ptr<CoreMemoryLocalDataSource> local,
                             std::shared_ptr<ReverbService> socket);

    // page may be null here, while getCoreMemories requires one.
    QCoro::Task<Result<PaginatedCoreMemories>>
    getAnnouncements(std::optional<int> page, std::optional<int> perPage,
                     std::optional<QString> status) override;
    QCoro::Task<Result<PaginatedCoreMemories>>
    getCoreMemories(int page, std::optional<int> perPage, QStringList statuses,
                    std::optional<QString> type) override;
    QCoro::Task<Result<CoreMemoryModel>> getCoreMemoryById(QString id) override;
    QCoro::Task<Result<CoreMemoryModel>> createCoreMemory(CreateCoreMemoryRequest request) override;
    QCoro::Task<Result<CoreMemoryModel>> updateCoreMemory(QString id,
                                                          CreateCoreMemoryRequest request) override;
    QCoro::Task<Result<CoreMemoryModel>> sendCoreMemory(QString id,
                                                        CreateCoreMemoryRequest request) override;
    QCoro::Task<Result<QString>> deleteCoreMemory(QString id) override;
    QCoro::Task<Result<void>> markCoreMemorySeen(QString id) override;
    QCoro::Task<Result<QList<CoreMemoryModel>>> getPendingForcedMemories() override;
    // since is text here but a QDateTime in checkCoreMemories, so a stored since value fits this
    // call directly and needs converting for the other.
    QCoro::Task<Result<CoreMemorySyncResult>>
    syncCoreMemories(std::optional<QString> since, QStringList statuses,
                     std::optional<QString> type) override;
    QCoro::Task<Result<CoreMemoryCheckResult>>
    checkCoreMemories(std::optional<QDateTime> since) override;
    // An empty userId gives a Failure before the socket is tried. Success means the event was
    // handed to the socket; the answer is not part of the result.
    QCoro::Task<Result<bool>> sendCoreMemoryCheck(QString since, QString userId) override;

    QCoro::Task<std::optional<QString>> getCachedCoreMemorySince(QString companyId,
                                                                 QString listType) override;
    QCoro::Task<void> persistCoreMemorySince(QString companyId, QString listType,
                                             QString since) override;
    QCoro::Task<void> clearCoreMemorySince(QString companyId, QString listType) override;
    QCoro::Task<void> cacheCoreMemories(QString companyId, QString listType,
                                        QList<CoreMemoryModel> memories) override;
    // complete and listType are passed on as given, and the write is stamped with the current
    // time.
    QCoro::Task<void> reconcileCachedCoreMemories(QString companyId, bool complete,
                                                  QString listType,
                                                  QList<CoreMemoryModel> memories) override;
    QCoro::Task<int> getCachedCoreMemoryCount(QString companyId, QString listType) override;
    // memoryId stands between companyId and listType, so check the order when adding a call.
    QCoro::Task<void> deleteCachedCoreMemory(QString companyId, QString memoryId,
                                             QString listType) override;
    QCoro::Task<QList<CoreMemoryModel>> getCachedCoreMemories(QString companyId,
                                                              QString listType) override;

private:
    // Used without a null check, as is local_, so both must be set at construction.
    std::shared_ptr<CoreMemoryRemoteDataSource> remote_;
    std::shared_ptr<CoreMemoryLocalDataSource> local_;
    std::shared_ptr<ReverbService> socket_;
};
