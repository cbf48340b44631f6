/*
 * Declares the repository implementation that sits between the domain interface and the REST data
 * source. It holds no state besides the shared pointer to that source, so successive calls do not
 * influence each other here.
 */
#pragma once

#include "features/client_invitation/domain/repositories/client_invitation_repository.h"

#include <memory>

// A forward declaration is enough because the header only names the type inside a shared_ptr; the
// source file includes the full class.
class ClientInvitationRemoteDatasource;

// Hands every call to the one remote data source unchanged.
class ClientInvitationRepositoryImpl final : public ClientInvitationRepository {
public:
    explicit ClientInvitationRepositoryImpl(
        std::shared_ptr<ClientInvitationRemoteDatasource> remote);

    QCoro::Task<Result<PaginatedClientInvitations>>
    getInvitations(int page, std::optional<QString> search, ClientInvitationStatus status) override;
    QCoro::Task<Result<ClientInvitation>> invite(QString clientCompanyId, QString companyName,
                                                 QString email) override;
    QCoro::Task<Result<ClientCompanyLookup>> lookupCompanies(QString email) override;
    QCoro::Task<Result<ClientTerms>> getTerms() override;
    QCoro::Task<Result<ClientInvitation>> getInvitation(QString id) override;
    QCoro::Task<Result<ClientInvitation>> updateTemplateAccess(QString id,
                                                               QStringList templateIds) override;
    QCoro::Task<Result<ClientInvitation>> resend(QString id) override;
    QCoro::Task<Result<ClientInvitation>> revoke(QString id) override;

private:
    // Shared ownership: the data source lives at least as long as this repository.
    std::shared_ptr<ClientInvitationRemoteDatasource> remote_;
};
