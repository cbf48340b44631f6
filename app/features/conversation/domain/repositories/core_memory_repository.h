/*
 * Abstract contract for core memories, made of asynchronous server calls, one socket check and a
 * cache. Models returned by the server calls can be passed straight to the cache calls, which are
 * addressed by company id and list type. A "since" text is stored under the same pair and can be
 * read back for the next sync.
 */
#pragma once

#include "core/types/result.h"
#include "features/conversation/data/models/core_memory_model.h"
#include "features/conversation/data/models/create_core_memory_request.h"
#include "features/conversation/domain/entities/core_memory_check_result.h"
#include "features/conversation/domain/entities/core_memory_sync_result.h"
#include "features/conversation/domain/entities/paginated_core_memories.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Core memories and announcements: the server, the core memory cache and the check
// whisper. Server calls complete with a Result; nothing throws. Memories are handed out as
// models (a CoreMemory with the server's object) so that callers can cache them.
class CoreMemoryRepository {
public:
    virtual ~CoreMemoryRepository() = default;

    virtual QCoro::Task<Result<PaginatedCoreMemories>>
    getAnnouncements(std::optional<int> page, std::optional<int> perPage,
                     std::optional<QString> status) = 0;
    // The page is required here but optional for announcements, and several statuses can be asked
    // for at once instead of one.
    virtual QCoro::Task<Result<PaginatedCoreMemories>>
    getCoreMemories(int page, std::optional<int> perPage, QStringList statuses,
                    std::optional<QString> type) = 0;
    virtual QCoro::Task<Result<CoreMemoryModel>> getCoreMemoryById(QString id) = 0;
    virtual QCoro::Task<Result<CoreMemoryModel>>
    createCoreMemory(CreateCoreMemoryRequest request) = 0;
    // Updating and sending take the same request type as creating; the id is what names an
    // existing memory.
    virtual QCoro::Task<Result<CoreMemoryModel>>
    updateCoreMemory(QString id, CreateCoreMemoryRequest request) = 0;
    virtual QCoro::Task<Result<CoreMemoryModel>>
    sendCoreMemory(QString id, CreateCoreMemoryRequest request) = 0;
    virtual QCoro::Task<Result<QString>> deleteCoreMemory(QString id) = 0;
    virtual QCoro::Task<Result<void>> markCoreMemorySeen(QString id) = 0;
    virtual QCoro::Task<Result<QList<CoreMemoryModel>>> getPendingForcedMemories() = 0;
    // Takes "since" as text, so the value from getCachedCoreMemorySince fits unchanged, none
    // included.
    virtual QCoro::Task<Result<CoreMemorySyncResult>>
    syncCoreMemories(std::optional<QString> since, QStringList statuses,
                     std::optional<QString> type) = 0;
    // Wants a date and time where the sync and the socket check take text, so a cached "since" has
    // to be parsed first.
    virtual QCoro::Task<Result<CoreMemoryCheckResult>>
    checkCoreMemories(std::optional<QDateTime> since) = 0;
    // "client-core-company-memory-check" on the user's private channel.
    virtual QCoro::Task<Result<bool>> sendCoreMemoryCheck(QString since, QString userId) = 0;

    // None is accepted by syncCoreMemories, but sendCoreMemoryCheck needs a value, so the caller
    // must handle that case before asking over the socket.
    virtual QCoro::Task<std::optional<QString>> getCachedCoreMemorySince(QString companyId,
                                                                         QString listType) = 0;
    virtual QCoro::Task<void> persistCoreMemorySince(QString companyId, QString listType,
                                                     QString since) = 0;
    virtual QCoro::Task<void> clearCoreMemorySince(QString companyId, QString listType) = 0;
    virtual QCoro::Task<void> cacheCoreMemories(QString companyId, QString listType,
                                                QList<CoreMemoryModel> memories) = 0;
    // The completeness flag sits between the company id and the list type, so the arguments do not
    // line up with those of cacheCoreMemories.
    virtual QCoro::Task<void> reconcileCachedCoreMemories(QString companyId, bool complete,
                                                          QString listType,
                                                          QList<CoreMemoryModel> memories) = 0;
    // A plain number without a Result: a cache failure cannot be reported separately from a count.
    virtual QCoro::Task<int> getCachedCoreMemoryCount(QString companyId, QString listType) = 0;
    // The memory id goes before the list type; both are strings, so a swap would compile.
    virtual QCoro::Task<void> deleteCachedCoreMemory(QString companyId, QString memoryId,
                                                     QString listType) = 0;
    // The cached list, newest first.
    virtual QCoro::Task<QList<CoreMemoryModel>> getCachedCoreMemories(QString companyId,
                                                                      QString listType) = 0;
};
