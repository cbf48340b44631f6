#include "features/contact_book/data/repositories/contact_book_repository_impl.h"

#include "features/contact_book/data/datasources/contact_book_remote_datasource.h"

ContactBookRepositoryImpl::ContactBookRepositoryImpl(
    std::shared_ptr<ContactBookRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<PaginatedContacts>> ContactBookRepositoryImpl::readPage(PageRead read, int page,
                                                                           QString search) {
    // Held for the call: the provider may let go of the repository meanwhile.
    const std::shared_ptr<ContactBookRemoteDatasource> remote = remote_;
    QCoro::Task<Result<PaginatedContacts>> call =
        ((*remote).*read)(page, std::move(search), pageSize);
    Result<PaginatedContacts> result = co_await call;
    co_return result;
}

QCoro::Task<Result<PaginatedContacts>> ContactBookRepositoryImpl::getContacts(int page,
                                                                              QString search) {
    return readPage(&ContactBookRemoteDatasource::getContacts, page, std::move(search));
}

QCoro::Task<Result<PaginatedContacts>>
ContactBookRepositoryImpl::getArchivedContacts(int page, QString search) {
    return readPage(&ContactBookRemoteDatasource::getArchivedContacts, page, std::move(search));
}

QCoro::Task<Result<PaginatedContacts>>
ContactBookRepositoryImpl::getCompanyMembers(int page, QString search) {
    return readPage(&ContactBookRemoteDatasource::getCompanyMembers, page, std::move(search));
}

QCoro::Task<Result<Contact>> ContactBookRepositoryImpl::createContact(ContactFields fields) {
    const std::shared_ptr<ContactBookRemoteDatasource> remote = remote_;
    QCoro::Task<Result<Contact>> call = remote->createContact(std::move(fields));
    Result<Contact> result = co_await call;
    co_return result;
}

QCoro::Task<Result<Contact>> ContactBookRepositoryImpl::updateContact(QString id,
                                                                      ContactFields fields) {
    const std::shared_ptr<ContactBookRemoteDatasource> remote = remote_;
    QCoro::Task<Result<Contact>> call = remote->updateContact(std::move(id), std::move(fields));
    Result<Contact> result = co_await call;
    co_return result;
}

QCoro::Task<Result<std::optional<Contact>>> ContactBookRepositoryImpl::archiveContact(QString id) {
    const std::shared_ptr<ContactBookRemoteDatasource> remote = remote_;
    QCoro::Task<Result<std::optional<Contact>>> call = remote->archiveContact(std::move(id));
    Result<std::optional<Contact>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<std::optional<Contact>>>
ContactBookRepositoryImpl::unarchiveContact(QString id) {
    const std::shared_ptr<ContactBookRemoteDatasource> remote = remote_;
    QCoro::Task<Result<std::optional<Contact>>> call = remote->unarchiveContact(std::move(id));
    Result<std::optional<Contact>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<Contact>> ContactBookRepositoryImpl::inviteChat(QString id) {
    const std::shared_ptr<ContactBookRemoteDatasource> remote = remote_;
    QCoro::Task<Result<Contact>> call = remote->inviteChat(std::move(id));
    Result<Contact> result = co_await call;
    co_return result;
}

QCoro::Task<Result<Contact>> ContactBookRepositoryImpl::resendInvite(QString id) {
    const std::shared_ptr<ContactBookRemoteDatasource> remote = remote_;
    QCoro::Task<Result<Contact>> call = remote->resendInvite(std::move(id));
    Result<Contact> result = co_await call;
    co_return result;
}

QCoro::Task<Result<Contact>> ContactBookRepositoryImpl::startCompanyMemberChat(QString userId) {
    const std::shared_ptr<ContactBookRemoteDatasource> remote = remote_;
    QCoro::Task<Result<Contact>> call = remote->startCompanyMemberChat(std::move(userId));
    Result<Contact> result = co_await call;
    co_return result;
}
