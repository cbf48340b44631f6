/*
 * Declares the repository that stands between the contact book's domain interface and its remote
 * data source. A private helper takes the data source method to call as a member pointer, so one
 * body can serve reads of the same shape.
 */
#pragma once

#include "features/contact_book/domain/repositories/contact_book_repository.h"

#include <memory>

class ContactBookRemoteDatasource;

// Hands every call to the data source unchanged, 20 rows a page.
class ContactBookRepositoryImpl : public ContactBookRepository {
public:
    explicit ContactBookRepositoryImpl(std::shared_ptr<ContactBookRemoteDatasource> remote);

    QCoro::Task<Result<PaginatedContacts>> getContacts(int page, QString search) override;
    QCoro::Task<Result<PaginatedContacts>> getArchivedContacts(int page, QString search) override;
    QCoro::Task<Result<PaginatedContacts>> getCompanyMembers(int page, QString search) override;
    QCoro::Task<Result<Contact>> createContact(ContactFields fields) override;
    QCoro::Task<Result<Contact>> updateContact(QString id, ContactFields fields) override;
    QCoro::Task<Result<std::optional<Contact>>> archiveContact(QString id) override;
    QCoro::Task<Result<std::optional<Contact>>> unarchiveContact(QString id) override;
    QCoro::Task<Result<Contact>> inviteChat(QString id) override;
    QCoro::Task<Result<Contact>> resendInvite(QString id) override;
    QCoro::Task<Result<Contact>> startCompanyMemberChat(QString userId) override;

private:
    using PageRead = QCoro::Task<Result<PaginatedContacts>> (ContactBookRemoteDatasource::*)(
        int page, QString search, int perPage);

    // `read` has to be a data source method taking page, search and page size. The size is no
    // parameter here, so a caller cannot pick its own.
    QCoro::Task<Result<PaginatedContacts>> readPage(PageRead read, int page, QString search);

    // Shared, and a forward declaration is enough for it: a shared_ptr member accepts an
    // incomplete type.
    std::shared_ptr<ContactBookRemoteDatasource> remote_;
};
