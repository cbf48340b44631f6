/*
 * Keeps the state behind the list of archived contacts: reading it page by page, searching it and
 * restoring one contact. The reads and the restore follow one course: copy the state, mark the
 * work as running, publish, wait for the repository, then read the state afresh and write the
 * outcome into it. A lifetime token taken before the wait tells whether the notifier still exists
 * afterwards, and the first-page counter tells whether a page still belongs to the current list.
 * loadFirstPage has to succeed before loadMore does anything, because hasNext starts as false.
 */
#include "features/contact_book/presentation/providers/archived_contacts_notifier.h"

#include "core/logging/dev_log.h"
#include "features/contact_book/domain/repositories/contact_book_repository.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/contact_book/presentation/providers/contact_rows.h"

const NotifierProvider<ArchivedContactsNotifier>
    archivedContactsProvider({.name = "archivedContacts", .autoDispose = true});
const NotifierProvider<ValueNotifier<bool>>
    archivedSearchOpenProvider({.name = "archivedSearchOpen", .autoDispose = true});

ArchivedContactsState ArchivedContactsNotifier::build(Ref& ref) {
    repository_ = ref.watch(contactBookRepositoryProvider);
    return {};
}

QCoro::Task<void> ArchivedContactsNotifier::loadFirstPage(QString search) {
    // Numbered before the first wait, so of two overlapping calls, say 4 and 5, reply 4 is dropped
    // even when it arrives last.
    const int number = firstPages_.start();
    ArchivedContactsState loading = state();
    loading.isLoading = true;
    loading.search = search;
    loading.error.reset();
    loading.pagingError.reset();
    setState(loading);
    const LifetimeToken alive = guard();
    // A local copy keeps the repository alive through the wait even if the notifier is destroyed
    // meanwhile.
    const std::shared_ptr<ContactBookRepository> repository = repository_;
    QCoro::Task<Result<PaginatedContacts>> reading = repository->getArchivedContacts(1, search);
    const Result<PaginatedContacts> result = co_await reading;
    // alive is tested first because firstPages_ is a member and must not be touched once the
    // notifier is gone.
    if (!alive || !firstPages_.isLatest(number)) {
        co_return;
    }
    // Read again rather than reusing loading, since a restore may have changed the state during
    // the wait.
    ArchivedContactsState next = state();
    next.isLoading = false;
    // A further page dropped for this one leaves its flag to be cleared here.
    next.isLoadingMore = false;
    if (const PaginatedContacts* page = result.success() ? &result.success()->data : nullptr) {
        next.contacts = page->data;
        next.currentPage = int(page->meta.currentPage);
        next.hasNext = page->hasNext();
        devLogAs<ArchivedContactsNotifier>(
            QStringLiteral("READ archived contacts: %1 (page %2/%3, total %4)")
                .arg(page->data.size())
                .arg(page->meta.currentPage)
                .arg(page->meta.lastPage)
                .arg(page->meta.total));
    } else {
        next.error = result.error();
        devLogAs<ArchivedContactsNotifier>(QStringLiteral("READ archived contacts failed: ") +
                                           next.error.value_or(QString()));
    }
    setState(next);
}

QCoro::Task<void> ArchivedContactsNotifier::loadMore() {
    const ArchivedContactsState& now = state();
    if (now.isLoading || now.isLoadingMore || !now.hasNext) {
        co_return;
    }
    // The current number is borrowed, not advanced: a first page started during the wait moves the
    // counter on, so this page is dropped instead of being added to a different list.
    const int number = firstPages_.current();
    // Page and search are copied before setState, because now refers to the stored state. With
    // currentPage 2 this asks for page 3.
    const int page = now.currentPage + 1;
    const QString search = now.search;
    ArchivedContactsState loading = now;
    loading.isLoadingMore = true;
    loading.pagingError.reset();
    setState(loading);
    const LifetimeToken alive = guard();
    const std::shared_ptr<ContactBookRepository> repository = repository_;
    QCoro::Task<Result<PaginatedContacts>> reading = repository->getArchivedContacts(page, search);
    const Result<PaginatedContacts> result = co_await reading;
    if (!alive || !firstPages_.isLatest(number)) {
        co_return;
    }
    ArchivedContactsState next = state();
    next.isLoadingMore = false;
    if (const PaginatedContacts* fetched = result.success() ? &result.success()->data : nullptr) {
        appendUnlistedContacts(next.contacts, fetched->data);
        next.currentPage = int(fetched->meta.currentPage);
        next.hasNext = fetched->hasNext();
    } else {
        // hasNext stays, so a retry asks for the same page.
        next.pagingError = result.error();
        devLogAs<ArchivedContactsNotifier>(QStringLiteral("Archived contacts page %1 failed: %2")
                                               .arg(page)
                                               .arg(next.pagingError.value_or(QString())));
    }
    setState(next);
}

QCoro::Task<std::optional<Contact>> ArchivedContactsNotifier::restoreContact(Contact contact) {
    // A second restore is refused without a request, and the running one keeps its restoringId.
    if (state().restoringId) {
        co_return std::nullopt;
    }
    const QString id = contact.id;
    ArchivedContactsState restoring = state();
    restoring.restoringId = id;
    restoring.error.reset();
    setState(restoring);
    const LifetimeToken alive = guard();
    const std::shared_ptr<ContactBookRepository> repository = repository_;
    QCoro::Task<Result<std::optional<Contact>>> request = repository->unarchiveContact(id);
    const Result<std::optional<Contact>> result = co_await request;
    // No first-page check here: the row is removed by id, so the outcome fits whichever list is
    // loaded by then, and a list without that id stays as it is.
    if (!alive) {
        co_return std::nullopt;
    }
    ArchivedContactsState next = state();
    next.restoringId.reset();
    std::optional<Contact> restored;
    if (result.isSuccess()) {
        // A reply without the contact restores the one given.
        restored = result.dataOr(std::nullopt).value_or(contact);
        next.contacts.removeIf([&id](const Contact& row) { return row.id == id; });
        devLogAs<ArchivedContactsNotifier>(QStringLiteral("UNARCHIVE contact id=") + id);
    } else {
        next.error = result.error();
        devLogAs<ArchivedContactsNotifier>(QStringLiteral("UNARCHIVE contact id=%1 failed: %2")
                                               .arg(id, next.error.value_or(QString())));
    }
    setState(next);
    co_return restored;
}

void ArchivedContactsNotifier::clearError() {
    if (state().error) {
        ArchivedContactsState next = state();
        next.error.reset();
        setState(next);
    }
}
