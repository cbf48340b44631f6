#pragma once

#include "core/types/result.h"
#include "features/contact_book/domain/entities/contact.h"
#include "features/contact_book/domain/entities/paginated_contacts.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// What a contact is created or updated with; phones are normalised on the way out.
struct ContactFields {
    QString name;
    std::optional<QString> phone;
    QStringList secondaryPhones;
    std::optional<QString> socialId;
    // Possibly blank.
    QString email;
    std::optional<QString> companyName;
    QString postcode;
    std::optional<QString> address;
    bool shareWithCompany = false;
};

// The contact book's door to the server: the client contacts, the archived ones and the
// company member book, 20 a page, and every change of a contact. Nothing here throws.
class ContactBookRepository {
public:
    static constexpr int pageSize = 20;
    // The member chat's (and the invitation's) refusal.
    static constexpr char chatFailedKey[] = "failed_to_start_the_chat";

    virtual ~ContactBookRepository() = default;

    // Pages count from 1; `search` goes out only when not empty.
    virtual QCoro::Task<Result<PaginatedContacts>> getContacts(int page, QString search) = 0;
    // Every row has isExternal set.
    virtual QCoro::Task<Result<PaginatedContacts>> getArchivedContacts(int page,
                                                                       QString search) = 0;
    virtual QCoro::Task<Result<PaginatedContacts>> getCompanyMembers(int page, QString search) = 0;

    virtual QCoro::Task<Result<Contact>> createContact(ContactFields fields) = 0;
    virtual QCoro::Task<Result<Contact>> updateContact(QString id, ContactFields fields) = 0;
    // The contact when the reply carries it.
    virtual QCoro::Task<Result<std::optional<Contact>>> archiveContact(QString id) = 0;
    virtual QCoro::Task<Result<std::optional<Contact>>> unarchiveContact(QString id) = 0;
    // The contact with its new status and, once a chat exists, its conversation slug.
    virtual QCoro::Task<Result<Contact>> inviteChat(QString id) = 0;
    virtual QCoro::Task<Result<Contact>> resendInvite(QString id) = 0;
    // The member with the chat's conversation slug.
    virtual QCoro::Task<Result<Contact>> startCompanyMemberChat(QString userId) = 0;
};
