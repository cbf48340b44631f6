/*
 * Changes the client contacts on the server and mirrors the outcome in the loaded list without
 * reading it again. Adding, updating and archiving go through beginAction, which raises a flag and
 * hands back the repository; both kinds of invitation go through invite, which locks on a contact
 * id instead. After the wait these actions stop if the notifier is gone; otherwise they lower
 * their mark in a fresh copy of the state and store either the changed list or the error. Paging
 * comes from the base class and shares that state.
 */
#include "features/contact_book/presentation/providers/contact_book_notifier.h"

#include "core/logging/dev_log.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/contact_book/presentation/providers/contact_rows.h"

namespace {

void logContacts(const QString& line) {
    devLogAs<ContactBookNotifier>(line);
}

} // namespace

ContactBookNotifier::ContactBookNotifier()
    : ContactPageNotifier({.rows = &ContactBookState::contacts,
                           .readPage = &ContactBookRepository::getContacts,
                           .noun = "contacts"}) {
}

// The flag is chosen by member pointer: adding and updating raise isSaving, archiving raises
// isArchiving. The caller must lower the same flag when its request ends, as nothing here does so.
std::shared_ptr<ContactBookRepository>
ContactBookNotifier::beginAction(bool ContactBookState::*running) {
    ContactBookState next = state();
    next.*running = true;
    next.error.reset();
    setState(next);
    return ref().read(contactBookRepositoryProvider);
}

QCoro::Task<bool> ContactBookNotifier::addContact(ContactFields fields) {
    const std::shared_ptr<ContactBookRepository> repository =
        beginAction(&ContactBookState::isSaving);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<Contact>> creating = repository->createContact(std::move(fields));
    const Result<Contact> result = co_await creating;
    // A false here says that the notifier is gone, not that the server refused; the contact may
    // have been created.
    if (!alive) {
        co_return false;
    }
    ContactBookState next = state();
    next.isSaving = false;
    const Contact* created = result.data();
    if (created) {
        next.contacts.append(*created);
        logContacts(QStringLiteral("CREATE contact id=") + created->id);
    } else {
        next.error = result.error();
        logContacts(QStringLiteral("CREATE contact failed: ") + next.error.value_or(""));
    }
    setState(next);
    co_return created != nullptr;
}

QCoro::Task<bool> ContactBookNotifier::updateContact(QString id, ContactFields fields) {
    const std::shared_ptr<ContactBookRepository> repository =
        beginAction(&ContactBookState::isSaving);
    const LifetimeToken alive = guard();
    // fields is moved away, but id is passed as it is because the log below still needs it.
    QCoro::Task<Result<Contact>> updating = repository->updateContact(id, std::move(fields));
    const Result<Contact> result = co_await updating;
    if (!alive) {
        co_return false;
    }
    ContactBookState next = state();
    next.isSaving = false;
    const Contact* updated = result.data();
    if (updated) {
        replaceListedContact(next.contacts, *updated);
        logContacts(QStringLiteral("UPDATE contact id=") + id);
    } else {
        next.error = result.error();
        logContacts(QStringLiteral("UPDATE contact failed: ") + next.error.value_or(""));
    }
    setState(next);
    co_return updated != nullptr;
}

QCoro::Task<bool> ContactBookNotifier::archiveContact(QString id) {
    const std::shared_ptr<ContactBookRepository> repository =
        beginAction(&ContactBookState::isArchiving);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<std::optional<Contact>>> request = repository->archiveContact(id);
    const Result<std::optional<Contact>> result = co_await request;
    if (!alive) {
        co_return false;
    }
    ContactBookState next = state();
    next.isArchiving = false;
    // Success is judged by isSuccess, not by the presence of a contact, because a successful
    // archiving may come back with no contact in it.
    if (result.isSuccess()) {
        next.contacts.removeIf([&id](const Contact& contact) { return contact.id == id; });
        logContacts(QStringLiteral("ARCHIVE contact id=") + id);
    } else {
        next.error = result.error();
        logContacts(
            QStringLiteral("ARCHIVE contact id=%1 failed: %2").arg(id, next.error.value_or("")));
    }
    setState(next);
    co_return result.isSuccess();
}

// Sends nothing: the contact is taken as already restored. Any row with the same id is removed
// first so that it is not listed twice; with rows A, B, C, restoring B gives B, A, C.
void ContactBookNotifier::restoreContact(Contact contact) {
    ContactBookState next = state();
    next.contacts.removeIf([&contact](const Contact& row) { return row.id == contact.id; });
    next.contacts.prepend(contact);
    logContacts(QStringLiteral("UNARCHIVE contact id=%1 restored to list").arg(contact.id));
    setState(next);
}

QCoro::Task<std::optional<Contact>> ContactBookNotifier::inviteChat(QString id) {
    QCoro::Task<std::optional<Contact>> inviting = invite(std::move(id), false);
    std::optional<Contact> contact = co_await inviting;
    co_return contact;
}

QCoro::Task<std::optional<Contact>> ContactBookNotifier::resendInvite(QString id) {
    QCoro::Task<std::optional<Contact>> inviting = invite(std::move(id), true);
    std::optional<Contact> contact = co_await inviting;
    co_return contact;
}

QCoro::Task<std::optional<Contact>> ContactBookNotifier::invite(QString id, bool resend) {
    // One invitation at a time for the whole book; a second one sends nothing.
    if (state().invitingContactId) {
        co_return std::nullopt;
    }
    ContactBookState inviting = state();
    // Published before the request starts, so a second call finds the id set and returns nothing.
    inviting.invitingContactId = id;
    inviting.error.reset();
    setState(inviting);
    const LifetimeToken alive = guard();
    const std::shared_ptr<ContactBookRepository> repository =
        ref().read(contactBookRepositoryProvider);
    // Both calls give the same result type, so the rest is shared; resend afterwards affects just
    // the log text and whether an unlisted contact is added.
    QCoro::Task<Result<Contact>> request =
        resend ? repository->resendInvite(id) : repository->inviteChat(id);
    const Result<Contact> result = co_await request;
    if (!alive) {
        co_return std::nullopt;
    }
    const QString verb = resend ? QStringLiteral("RESEND-INVITE") : QStringLiteral("INVITE-CHAT");
    ContactBookState next = state();
    // Reset before the outcome is looked at, so a failed invitation also frees the book for the
    // next one.
    next.invitingContactId.reset();
    const Contact* invited = result.data();
    if (invited) {
        // A person found outside the loaded list (the directory search) joins it, so the
        // search stops offering them.
        if (!replaceListedContact(next.contacts, *invited) && !resend) {
            // Reached when no listed row was replaced and this is a first invitation; a resend for
            // an unlisted contact leaves the list alone.
            next.contacts.append(*invited);
        }
        QString line = QStringLiteral("%1 contact id=%2 -> %3")
                           .arg(verb, id, contact_status::logName(invited->status));
        if (!resend) {
            line += QStringLiteral(" slug=") +
                    invited->conversationSlug.value_or(QStringLiteral("null"));
        }
        logContacts(line);
    } else {
        next.error = result.error();
        logContacts(
            QStringLiteral("%1 contact id=%2 failed: %3").arg(verb, id, next.error.value_or("")));
    }
    setState(next);
    co_return invited ? std::optional<Contact>(*invited) : std::nullopt;
}

void ContactBookNotifier::clearError() {
    if (state().error) {
        ContactBookState next = state();
        next.error.reset();
        setState(next);
    }
}
