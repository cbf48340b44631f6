/*
 * Declares the abstract core memory and announcement calls together with their HTTP
 * implementation. Callers can hold the interface, while the implementation is built from a
 * BaseAPIService and declares no data members of its own. Its two parsing functions are static and
 * public, so a reply can be parsed without sending a request. Coroutine arguments are passed by
 * value so that they stay valid across suspensions.
 */
#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/conversation/data/models/core_memory_check_response_model.h"
#include "features/conversation/data/models/core_memory_list_response.h"
#include "features/conversation/data/models/core_memory_model.h"
#include "features/conversation/data/models/core_memory_sync_response_model.h"
#include "features/conversation/data/models/create_core_memory_request.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The core memory and announcement endpoints. Every call completes with a Result and never
// throws.
class CoreMemoryRemoteDataSource {
public:
    // Needed so that an implementation can be destroyed through a pointer to the interface.
    virtual ~CoreMemoryRemoteDataSource() = default;

    // An absent page or status is left out of the request, while an absent perPage is replaced by
    // the default size.
    virtual QCoro::Task<Result<CoreMemoryListResponse>>
    getAnnouncements(std::optional<int> page, std::optional<int> perPage,
                     std::optional<QString> status) = 0;
    // The page size sent is always 30.
    virtual QCoro::Task<Result<CoreMemoryListResponse>>
    getCoreMemories(int page, std::optional<int> perPage, QStringList statuses,
                    std::optional<QString> type) = 0;
    virtual QCoro::Task<Result<CoreMemoryModel>> getCoreMemoryById(QString id) = 0;
    // Creating, updating and sending share one request type; the latter two add the id of an
    // existing memory.
    virtual QCoro::Task<Result<CoreMemoryModel>>
    createCoreMemory(CreateCoreMemoryRequest request) = 0;
    virtual QCoro::Task<Result<CoreMemoryModel>>
    updateCoreMemory(QString id, CreateCoreMemoryRequest request) = 0;
    virtual QCoro::Task<Result<CoreMemoryModel>>
    sendCoreMemory(QString id, CreateCoreMemoryRequest request) = 0;
    // The server's message, or "memory_deleted_successfully".
    virtual QCoro::Task<Result<QString>> deleteCoreMemory(QString id) = 0;
    // Success means only that the server answered with a 2xx status.
    virtual QCoro::Task<Result<void>> markCoreMemorySeen(QString id) = 0;
    // Takes no page and returns no paging data: the list is whatever a single reply holds.
    virtual QCoro::Task<Result<QList<CoreMemoryModel>>> getPendingForcedMemories() = 0;
    // since is text, the same type that CoreMemoryLocalDataSource::getSince yields, so a stored
    // cursor can be passed through unchanged.
    virtual QCoro::Task<Result<CoreMemorySyncResult>>
    syncCoreMemories(std::optional<QString> since, QStringList statuses,
                     std::optional<QString> type) = 0;
    // Takes a QDateTime, unlike syncCoreMemories, so a cursor string has to be parsed before it
    // can be used here.
    virtual QCoro::Task<Result<CoreMemoryCheckResult>>
    checkCoreMemories(std::optional<QDateTime> since) = 0;
};

// BaseAPIRepo supplies get, post and deleteRequest; this class adds paths, parameters and the
// reading of replies.
class CoreMemoryRemoteDataSourceImpl final : public CoreMemoryRemoteDataSource, public BaseAPIRepo {
public:
    static constexpr char logName[] = "CoreMemoryRemoteDataSource";
    // There are no constants for fetching one memory, creating, updating or sending, because
    // parseMutationResponse builds those texts from its verb.
    static constexpr char announcementsFailed[] = "Failed to fetch announcements";
    static constexpr char memoriesFailed[] = "Failed to fetch core memories";
    static constexpr char deleteFailed[] = "Failed to delete core memory";
    static constexpr char seenFailed[] = "Failed to mark memory as seen";
    static constexpr char pendingForcedFailed[] = "Failed to fetch pending forced memories";
    static constexpr char syncFailed[] = "Failed to sync core memories";
    static constexpr char checkFailed[] = "Failed to check core memories";
    // A key rather than a sentence. deleteCoreMemory yields either this or free text from the
    // server, so code that shows the result must cope with both.
    static constexpr char deletedKey[] = "memory_deleted_successfully";
    // parseListResponse has a parameter of the same name that hides this constant. For
    // announcements requested with perPage 10 it therefore works with 10, not 30.
    static constexpr int pageSize = 30;

    // The service is passed by reference to the base class; explicit keeps a service from being
    // converted silently into a data source.
    explicit CoreMemoryRemoteDataSourceImpl(BaseAPIService& service);

    QCoro::Task<Result<CoreMemoryListResponse>>
    getAnnouncements(std::optional<int> page, std::optional<int> perPage,
                     std::optional<QString> status) override;
    QCoro::Task<Result<CoreMemoryListResponse>>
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
    QCoro::Task<Result<CoreMemorySyncResult>>
    syncCoreMemories(std::optional<QString> since, QStringList statuses,
                     std::optional<QString> type) override;
    QCoro::Task<Result<CoreMemoryCheckResult>>
    checkCoreMemories(std::optional<QDateTime> since) override;

    // The list of a 200 reply; `fallbackType` fills a missing "type" (also in `raw`).
    static CoreMemoryListResponse parseListResponse(const QJsonValue& body, const QString& label,
                                                    int pageSize, int page,
                                                    const std::optional<QString>& fallbackType);
    // "Failed to <verb> core memory" for a refused status; the memory of an object body.
    static Result<CoreMemoryModel> parseMutationResponse(const HttpResponse& response,
                                                         const QString& verb);

private:
    // Private because it lets exceptions through; the public calls that use it wrap it in their
    // own try.
    QCoro::Task<Result<CoreMemoryModel>> postMutation(QString path, QJsonObject body, QString verb);
};
