#pragma once

#include "features/contact_book/domain/entities/contact.h"
#include "features/contact_book/domain/repositories/contact_book_repository.h"
#include "features/contact_book/presentation/providers/contact_page_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct ContactBookState {
    QList<Contact> contacts;
    bool isLoading = false;
    bool isLoadingMore = false;
    // The last page loaded; 0 before the first.
    int currentPage = 0;
    bool hasNext = false;
    // The trimmed search of the loaded list.
    QString search;
    bool isSaving = false;
    bool isArchiving = false;
    // The contact whose invitation (or its resend) runs.
    std::optional<QString> invitingContactId;
    // A failed action or first page (a message or error key).
    std::optional<QString> error;
    // A failed further page.
    std::optional<QString> pagingError;

    bool operator==(const ContactBookState&) const = default;
};

// The company's client contacts, 20 a page, searched by contactSearchQueryProvider, and the
// changes made to them. First pages follow "latest request wins"; invitations run one at a
// time for the whole book.
class ContactBookNotifier : public ContactPageNotifier<ContactBookNotifier, ContactBookState> {
public:
    static constexpr char logName[] = "ContactBookNotifier";

    ContactBookNotifier();

    // loadFirstPage(search) and loadMore() come from ContactPageNotifier.
    // Each true when the server took it; a disposed notifier gives false.
    QCoro::Task<bool> addContact(ContactFields fields);
    QCoro::Task<bool> updateContact(QString id, ContactFields fields);
    QCoro::Task<bool> archiveContact(QString id);
    // A contact restored from the archive goes to the front.
    void restoreContact(Contact contact);
    // The contact with its new status (appended when it was not listed, so a directory
    // search stops offering it), or nothing: failed, or another invitation runs.
    QCoro::Task<std::optional<Contact>> inviteChat(QString id);
    QCoro::Task<std::optional<Contact>> resendInvite(QString id);
    void clearError();

private:
    // Marks an action running (clearing the last error); gives the repository it calls.
    std::shared_ptr<ContactBookRepository> beginAction(bool ContactBookState::*running);
    QCoro::Task<std::optional<Contact>> invite(QString id, bool resend);
};
