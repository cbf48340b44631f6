/*
 * Searches the contact directory for a typed query and offers the matches minus the people already
 * reached. search() stores the first page of matches in the notifier's state, using generation_ to
 * let the latest query win. directorySearchResultsProvider derives the visible list from that
 * state and the contact book, so a change in either one recomputes it without a new request.
 */
#include "features/contact_book/presentation/providers/directory_search_notifier.h"

#include "core/logging/dev_log.h"
#include "features/contact_book/domain/repositories/contact_book_repository.h"
#include "features/contact_book/presentation/contact_book_providers.h"

#include <QSet>

const NotifierProvider<DirectorySearchNotifier> directorySearchProvider({.name = "directorySearch",
                                                                         .autoDispose = true});

const Provider<QList<Contact>> directorySearchResultsProvider(
    [](Ref& ref) {
        const QList<Contact>& results = ref.watch(directorySearchProvider).state().results;
        // Returning here leaves the contact book unwatched while there is nothing to filter.
        if (results.isEmpty()) {
            return QList<Contact>();
        }
        // Ids to hide. With results A, B, C and B held as invitationPending, the list becomes A, C
        // in the order of the results; a contact held with another status stays visible.
        QSet<QString> reached;
        for (const Contact& contact : ref.watch(contactBookProvider).state().contacts) {
            if (contact.status == ContactStatus::accountChatted ||
                contact.status == ContactStatus::invitationPending) {
                reached.insert(contact.id);
            }
        }
        QList<Contact> shown;
        for (const Contact& person : results) {
            if (!reached.contains(person.id)) {
                shown.append(person);
            }
        }
        return shown;
    },
    {.name = "directorySearchResults", .autoDispose = true});

DirectorySearchState DirectorySearchNotifier::build(Ref& ref) {
    repository_ = ref.watch(contactBookRepositoryProvider);
    return {};
}

QCoro::Task<void> DirectorySearchNotifier::search(QString text) {
    const QString query = text.trimmed();
    // Bumped before the empty check, so clearing the field also makes a reply still on its way
    // stale; otherwise it would fill the list that was just reset.
    const std::uint64_t generation = ++generation_;
    if (query.isEmpty()) {
        setState({});
        co_return;
    }
    // Starts from the current state, so the previous matches stay in place while the new query
    // runs, and also if it fails.
    DirectorySearchState searching = state();
    searching.isLoading = true;
    searching.query = query;
    searching.error.reset();
    setState(searching);
    const LifetimeToken alive = guard();
    // A local copy keeps the repository alive through the wait even if the notifier is destroyed
    // or build() replaces repository_.
    const std::shared_ptr<ContactBookRepository> repository = repository_;
    QCoro::Task<Result<PaginatedContacts>> reading = repository->getContacts(1, query);
    const Result<PaginatedContacts> result = co_await reading;
    if (!alive || generation != generation_) {
        co_return;
    }
    // A social id or a phone number: the log says only how long the query was.
    const QString asked =
        QStringLiteral("SEARCH contacts (query of %1 characters)").arg(query.size());
    DirectorySearchState next = state();
    next.isLoading = false;
    if (const PaginatedContacts* page = result.success() ? &result.success()->data : nullptr) {
        next.results = page->data;
        // Further pages are not fetched; the log line records that matches were left out.
        if (page->hasNext()) {
            devLogAs<DirectorySearchNotifier>(
                asked + QStringLiteral(": showing %1 of %2 — narrow the query to see the rest")
                            .arg(page->data.size())
                            .arg(page->meta.total));
        }
    } else {
        next.error = result.error();
        devLogAs<DirectorySearchNotifier>(asked + QStringLiteral(" failed: ") +
                                          next.error.value_or(QString()));
    }
    setState(next);
}

void DirectorySearchNotifier::clearError() {
    // With no error there is nothing to publish.
    if (state().error) {
        DirectorySearchState next = state();
        next.error.reset();
        setState(next);
    }
}
