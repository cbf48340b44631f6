/*
 * Declares an abstract set of conversation calls and the class that carries them out through a
 * BaseAPIService. Callers can depend on the abstract type alone and read each outcome from the
 * Result that the awaited task yields. Arguments are taken by value because the calls are
 * coroutines: the frame keeps its own copies, where a reference could dangle once the caller's
 * temporary is gone. The implementation adds a clock, a random draw and a lifetime guard for work
 * that outlasts a single request.
 */
#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "base_repositories/api/transient_fault.h"
#include "core/types/result.h"
#include "features/conversation/data/models/conversation_check_response_model.h"
#include "features/conversation/data/models/conversation_model.h"
#include "features/conversation/data/models/conversation_sync_response_model.h"
#include "features/conversation/data/models/forward_target_model.h"
#include "features/conversation/domain/entities/paginated_conversations.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// A forward declaration is enough here because the class below stores only a reference.
class TimeSource;

// The conversation endpoints. Every call completes with a Result and never throws.
class ConversationRemoteDataSource {
public:
    // Sits on the interface, so code that knows only the abstract type can read the page size as
    // well.
    static constexpr int pageSize = 30;

    // Lets an implementation be deleted through a pointer to this interface; without a virtual
    // destructor that would be undefined behaviour.
    virtual ~ConversationRemoteDataSource() = default;

    // Yields a bare list with no paging data, unlike getArchivedConversations.
    virtual QCoro::Task<Result<QList<ConversationModel>>>
    getConversations(QString aiAction, QString companyId, bool isExternalEnabled, int page,
                     std::optional<QString> search) = 0;
    // since and sinceId are separate optionals, so the signature does not force a caller to give
    // both or neither.
    virtual QCoro::Task<Result<ConversationSyncResponseModel>>
    syncConversations(QString aiAction, QString companyId, bool isExternalEnabled,
                      std::optional<QString> since, std::optional<QString> sinceId) = 0;
    // Takes no sinceId, so unlike syncConversations it has only the one position to start from.
    virtual QCoro::Task<Result<ConversationCheckResponseModel>>
    checkConversations(QString aiAction, QString companyId, bool isExternalEnabled,
                       std::optional<QString> since) = 0;
    // Success carries the whole reply, whatever its status.
    virtual QCoro::Task<Result<HttpResponse>>
    createConversation(QString aiAction, QString companyId, bool includeCompanyOwner,
                       bool isExternalEnabled, QString name) = 0;
    // For both optionals an absent value differs from an empty string, so "not given" and "given
    // as empty" stay distinct.
    virtual QCoro::Task<Result<ConversationModel>>
    updateConversation(QString slug, std::optional<QString> name,
                       std::optional<QString> uploadId) = 0;
    // Yields a domain entity rather than data models, so the caller has no mapping left to do.
    virtual QCoro::Task<Result<PaginatedConversations>> getArchivedConversations(int page) = 0;
    virtual QCoro::Task<Result<QList<ForwardTargetModel>>> getForwardTargets() = 0;
    virtual QCoro::Task<Result<ConversationModel>> archiveConversation(QString slug) = 0;
    virtual QCoro::Task<Result<ConversationModel>> unarchiveConversation(QString slug) = 0;
    // Success carries the reply body.
    virtual QCoro::Task<Result<QJsonValue>> declineInvitation(QString conversationId) = 0;
    // As with declineInvitation, the value is untyped JSON, so the caller has to check its shape
    // before reading fields.
    virtual QCoro::Task<Result<QJsonValue>> acceptInvitation(QString conversationId) = 0;
    // Success carries no conversation; a caller that needs the new state has to get it by another
    // call.
    virtual QCoro::Task<Result<void>> setConfidential(QString slug) = 0;
};

class ConversationRemoteDataSourceImpl final : public ConversationRemoteDataSource,
                                               public BaseAPIRepo {
public:
    // Names the interface, not this class, so searches in the log should leave out "Impl".
    static constexpr char logName[] = "ConversationRemoteDataSource";
    // These texts are public so that other code can refer to the constant instead of repeating the
    // wording.
    static constexpr char fetchFailed[] = "Failed to fetch conversations";
    static constexpr char syncFailed[] = "Failed to sync conversations";
    static constexpr char checkFailed[] = "Failed to check conversations";
    static constexpr char unexpectedUpdate[] = "Unexpected updateConversation response";
    static constexpr char archivedFailed[] = "Failed to fetch archived conversations";
    static constexpr char forwardTargetsFailed[] = "Failed to fetch forward targets";
    static constexpr char archiveFailed[] = "Failed to archive conversation";
    static constexpr char unarchiveFailed[] = "Failed to unarchive conversation";
    static constexpr char confidentialFailed[] = "Failed to activate confidentiality";

    // `time` and `draw` pace the retries while an uploaded picture settles.
    ConversationRemoteDataSourceImpl(BaseAPIService& service, TimeSource& time,
                                     RandomDraw draw = defaultRandomDraw());

    // The override marks turn a signature that drifts from the interface into a compile error
    // rather than a second, unrelated method.
    QCoro::Task<Result<QList<ConversationModel>>>
    getConversations(QString aiAction, QString companyId, bool isExternalEnabled, int page,
                     std::optional<QString> search) override;
    QCoro::Task<Result<ConversationSyncResponseModel>>
    syncConversations(QString aiAction, QString companyId, bool isExternalEnabled,
                      std::optional<QString> since, std::optional<QString> sinceId) override;
    QCoro::Task<Result<ConversationCheckResponseModel>>
    checkConversations(QString aiAction, QString companyId, bool isExternalEnabled,
                       std::optional<QString> since) override;
    QCoro::Task<Result<HttpResponse>> createConversation(QString aiAction, QString companyId,
                                                         bool includeCompanyOwner,
                                                         bool isExternalEnabled,
                                                         QString name) override;
    QCoro::Task<Result<ConversationModel>>
    updateConversation(QString slug, std::optional<QString> name,
                       std::optional<QString> uploadId) override;
    QCoro::Task<Result<PaginatedConversations>> getArchivedConversations(int page) override;
    QCoro::Task<Result<QList<ForwardTargetModel>>> getForwardTargets() override;
    QCoro::Task<Result<ConversationModel>> archiveConversation(QString slug) override;
    QCoro::Task<Result<ConversationModel>> unarchiveConversation(QString slug) override;
    QCoro::Task<Result<QJsonValue>> declineInvitation(QString conversationId) override;
    QCoro::Task<Result<QJsonValue>> acceptInvitation(QString conversationId) override;
    QCoro::Task<Result<void>> setConfidential(QString slug) override;

private:
    // Takes a finished path and its own copies of the values, so a caller can run it again with
    // the same arguments as long as it does not move them in.
    QCoro::Task<Result<ConversationModel>> updateConversationOnce(QString path,
                                                                  std::optional<QString> name,
                                                                  std::optional<QString> uploadId);
    // Path and failure text come in as arguments, which lets one body serve both directions of
    // archiving.
    QCoro::Task<Result<ConversationModel>> postArchiveChange(QString path, QString failedText);

    // Held by reference and not owned: the clock must outlive this object.
    TimeSource& time_;
    // Members are destroyed in reverse order of declaration, so a new member belongs above the
    // guard; one placed below it would be destroyed while the guard still reports the object as
    // alive.
    RandomDraw draw_;
    // Ends first: a retry that starts after the data source is gone sends nothing.
    LifetimeGuard lifetime_;
};
