/*
 * Forwards each repository call to the remote data source and returns its Result as it came. A
 * failure travels as an ordinary value, so nothing is caught, retried, cached or logged at this
 * level. Arguments arrive by value and are moved on, which is fine because each is used once.
 */
#include "features/client_invitation/data/repositories/client_invitation_repository_impl.h"

#include "features/client_invitation/data/datasources/client_invitation_remote_datasource.h"

// The pointer must not be null: the methods use remote_ without checking it.
ClientInvitationRepositoryImpl::ClientInvitationRepositoryImpl(
    std::shared_ptr<ClientInvitationRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<PaginatedClientInvitations>>
ClientInvitationRepositoryImpl::getInvitations(int page, std::optional<QString> search,
                                               ClientInvitationStatus status) {
    // search is moved as a whole, so an absent search stays distinct from an empty one up to the
    // data source, which treats them alike.
    QCoro::Task<Result<PaginatedClientInvitations>> call =
        remote_->getInvitations(page, std::move(search), status);
    const Result<PaginatedClientInvitations> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ClientInvitation>>
ClientInvitationRepositoryImpl::invite(QString clientCompanyId, QString companyName,
                                       QString email) {
    // The first two parameters are both plain strings, company id before company name, so a swap
    // would compile unnoticed.
    QCoro::Task<Result<ClientInvitation>> call =
        remote_->invite(std::move(clientCompanyId), std::move(companyName), std::move(email));
    const Result<ClientInvitation> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ClientCompanyLookup>>
ClientInvitationRepositoryImpl::lookupCompanies(QString email) {
    QCoro::Task<Result<ClientCompanyLookup>> call = remote_->lookupCompanies(std::move(email));
    const Result<ClientCompanyLookup> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ClientTerms>> ClientInvitationRepositoryImpl::getTerms() {
    QCoro::Task<Result<ClientTerms>> call = remote_->getTerms();
    const Result<ClientTerms> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ClientInvitation>> ClientInvitationRepositoryImpl::getInvitation(QString id) {
    QCoro::Task<Result<ClientInvitation>> call = remote_->getInvitation(std::move(id));
    const Result<ClientInvitation> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ClientInvitation>>
ClientInvitationRepositoryImpl::updateTemplateAccess(QString id, QStringList templateIds) {
    // The list order is passed on intact; the data source numbers the form fields by it.
    QCoro::Task<Result<ClientInvitation>> call =
        remote_->updateTemplateAccess(std::move(id), std::move(templateIds));
    const Result<ClientInvitation> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ClientInvitation>> ClientInvitationRepositoryImpl::resend(QString id) {
    QCoro::Task<Result<ClientInvitation>> call = remote_->resend(std::move(id));
    const Result<ClientInvitation> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ClientInvitation>> ClientInvitationRepositoryImpl::revoke(QString id) {
    // The Result carries the invitation from the reply, so callers can take the new state from it
    // without a second fetch.
    QCoro::Task<Result<ClientInvitation>> call = remote_->revoke(std::move(id));
    const Result<ClientInvitation> result = co_await call;
    co_return result;
}
