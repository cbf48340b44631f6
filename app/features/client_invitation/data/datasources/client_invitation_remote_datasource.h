#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/client_invitation/domain/entities/client_invitation.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

struct HttpResponse;

// The REST client of "/work-request-clients". Nothing escapes it: whatever is thrown while
// sending or reading becomes a Failure with ExceptionHandler's text; a reply that arrives
// but is not what the call needs fails with the reply's own message.
class ClientInvitationRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "ClientInvitationRemoteDatasource";
    static constexpr char collectionPath[] = "/work-request-clients";
    static constexpr char lookupPath[] = "/work-request-clients/lookup";
    static constexpr char termsPath[] = "/work-request-clients/terms";

    static constexpr char fetchListFailed[] = "Fetch client invitations failed";
    static constexpr char inviteFailed[] = "Invite client failed";
    static constexpr char lookupFailed[] = "Client company lookup failed";
    static constexpr char termsFailed[] = "Fetch client invitation terms failed";
    static constexpr char fetchOneFailed[] = "Fetch client link failed";
    static constexpr char saveAccessFailed[] = "Save client template access failed";
    static constexpr char resendFailed[] = "Resend invitation failed";
    static constexpr char revokeFailed[] = "Revoke client failed";

    explicit ClientInvitationRemoteDatasource(BaseAPIService& service);

    QCoro::Task<Result<PaginatedClientInvitations>>
    getInvitations(int page, std::optional<QString> search, ClientInvitationStatus status);
    QCoro::Task<Result<ClientInvitation>> invite(QString clientCompanyId, QString companyName,
                                                 QString email);
    QCoro::Task<Result<ClientCompanyLookup>> lookupCompanies(QString email);
    QCoro::Task<Result<ClientTerms>> getTerms();
    QCoro::Task<Result<ClientInvitation>> getInvitation(QString id);
    QCoro::Task<Result<ClientInvitation>> updateTemplateAccess(QString id, QStringList templateIds);
    QCoro::Task<Result<ClientInvitation>> resend(QString id);
    QCoro::Task<Result<ClientInvitation>> revoke(QString id);

    // The reply's `message` when it is a non-empty text, else the generic text.
    static QString messageFrom(const HttpResponse& response);
    // One invitation: an object in the envelope with a non-empty id; any other reply is
    // refused with its message (a RefusedReply).
    static ClientInvitation rowFrom(const HttpResponse& response);
};
