/*
 * Boundary between the invitation notifiers and whatever fetches the data: callers hold it through
 * this abstract class and co_await the Task each request returns. Failures come back inside the
 * Result, so a caller has to look at that before using the data. Strings and lists are taken by
 * value, so a coroutine implementing a request keeps its own copies while suspended.
 */
#pragma once

#include "core/types/result.h"
#include "features/client_invitation/domain/entities/client_invitation.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// The host's client invitations. Every operation answers a Result and never throws.
class ClientInvitationRepository {
public:
    virtual ~ClientInvitationRepository() = default;

    // The notifier passes no `search`, rather than an empty string, when its query is empty.
    virtual QCoro::Task<Result<PaginatedClientInvitations>>
    getInvitations(int page, std::optional<QString> search, ClientInvitationStatus status) = 0;
    virtual QCoro::Task<Result<ClientInvitation>> invite(QString clientCompanyId,
                                                         QString companyName, QString email) = 0;
    virtual QCoro::Task<Result<ClientCompanyLookup>> lookupCompanies(QString email) = 0;
    virtual QCoro::Task<Result<ClientTerms>> getTerms() = 0;
    virtual QCoro::Task<Result<ClientInvitation>> getInvitation(QString id) = 0;
    // The access screen passes the full list of ticked ids, not the difference from the last save.
    virtual QCoro::Task<Result<ClientInvitation>> updateTemplateAccess(QString id,
                                                                       QStringList templateIds) = 0;
    virtual QCoro::Task<Result<ClientInvitation>> resend(QString id) = 0;
    virtual QCoro::Task<Result<ClientInvitation>> revoke(QString id) = 0;
};
