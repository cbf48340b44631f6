/*
 * Loads contacts page by page for the two notifiers instantiated at the end, which differ in state
 * type and in the row field, repository call and noun held in paging_. build() publishes a loading
 * state and queues the first load; a change of the search text starts another. loadFirstPage()
 * replaces the rows and loadMore() appends to them. Both suspend on the repository, then compare
 * the generation they started with against generation_, so a reply overtaken by a newer first page
 * changes nothing.
 */
#include "features/contact_book/presentation/providers/contact_page_notifier.h"

#include "core/logging/dev_log.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/contact_book/presentation/providers/company_member_book_notifier.h"
#include "features/contact_book/presentation/providers/contact_book_notifier.h"
#include "features/contact_book/presentation/providers/contact_rows.h"

#include <QMetaObject>

template <class Derived, class State>
void ContactPageNotifier<Derived, State>::log(const QString& line) const {
    devLogAs<Derived>(line);
}

template <class Derived, class State> State ContactPageNotifier<Derived, State>::build(Ref& ref) {
    ref.listen(contactSearchQueryProvider, [this](const QString& text) {
        // Dropping the task does not cancel it: a QCoro task starts at once and runs on without
        // its handle.
        QCoro::Task<void> loading = loadFirstPage(text);
        Q_UNUSED(loading);
    });
    const QString search = ref.read(contactSearchQueryProvider).state().trimmed();
    // After build() has published the first state, which loadFirstPage() changes.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = this->guard(), search] {
            // The queued call can run after the notifier is gone, so the guard is tested before
            // any member is touched.
            if (alive) {
                QCoro::Task<void> loading = loadFirstPage(search);
                Q_UNUSED(loading);
            }
        },
        Qt::QueuedConnection);
    // isLoading is set from the start, which also makes loadMore() return early until a first page
    // has arrived.
    return State{.isLoading = true, .search = search};
}

template <class Derived, class State>
QCoro::Task<void> ContactPageNotifier<Derived, State>::loadFirstPage(QString text) {
    const QString search = text.trimmed();
    // Bumped before the read starts. If load 4 is waiting when load 5 begins, the reply to 4 finds
    // generation_ at 5 and is dropped, whichever arrives first.
    const std::uint64_t generation = ++generation_;
    State loading = this->state();
    loading.isLoading = true;
    loading.error.reset();
    loading.pagingError.reset();
    this->setState(loading);
    const LifetimeToken alive = this->guard();
    const std::shared_ptr<ContactBookRepository> repository =
        this->ref().read(contactBookRepositoryProvider);
    QCoro::Task<Result<PaginatedContacts>> reading = ((*repository).*paging_.readPage)(1, search);
    const Result<PaginatedContacts> result = co_await reading;
    if (!alive || generation != generation_) {
        co_return;
    }
    // The state is read afresh after the wait, so changes made meanwhile to other fields are kept.
    State next = this->state();
    next.isLoading = false;
    // A next page dropped for this first page leaves its flag to be cleared here.
    next.isLoadingMore = false;
    if (const PaginatedContacts* page = result.success() ? &result.success()->data : nullptr) {
        next.*paging_.rows = page->data;
        next.search = search;
        next.currentPage = int(page->meta.currentPage);
        next.hasNext = page->hasNext();
        log(QStringLiteral("READ %1: %2 (page %3/%4, total %5)")
                .arg(QLatin1String(paging_.noun))
                .arg(page->data.size())
                .arg(page->meta.currentPage)
                .arg(page->meta.lastPage)
                .arg(page->meta.total));
    } else {
        // On failure the old rows, search, currentPage and hasNext stay together, so a later
        // loadMore() continues the list that is still shown.
        next.error = result.error();
        log(QStringLiteral("READ %1 failed: ").arg(QLatin1String(paging_.noun)) +
            next.error.value_or(""));
    }
    this->setState(next);
}

template <class Derived, class State>
QCoro::Task<void> ContactPageNotifier<Derived, State>::loadMore() {
    const State& now = this->state();
    if (now.isLoading || now.isLoadingMore || !now.hasNext) {
        co_return;
    }
    // Taken without a bump: a further page must give way to a new first page but does not replace
    // one. Search and page number are copied too, because now is a reference and setState() below
    // changes the state.
    const std::uint64_t generation = generation_;
    const QString search = now.search;
    const int page = now.currentPage + 1;
    State loading = now;
    loading.isLoadingMore = true;
    loading.pagingError.reset();
    this->setState(loading);
    const LifetimeToken alive = this->guard();
    const std::shared_ptr<ContactBookRepository> repository =
        this->ref().read(contactBookRepositoryProvider);
    QCoro::Task<Result<PaginatedContacts>> reading =
        ((*repository).*paging_.readPage)(page, search);
    const Result<PaginatedContacts> result = co_await reading;
    if (!alive || generation != generation_) {
        co_return;
    }
    State next = this->state();
    next.isLoadingMore = false;
    if (const PaginatedContacts* fetched = result.success() ? &result.success()->data : nullptr) {
        // Rows can shift between pages while the user reads, so a contact may come back on the
        // next page; those already listed are skipped.
        appendUnlistedContacts(next.*paging_.rows, fetched->data);
        next.currentPage = int(fetched->meta.currentPage);
        next.hasNext = fetched->hasNext();
    } else {
        // currentPage is left alone, so a retry asks for the same page: with currentPage 2, page 3
        // failed and page 3 is requested again.
        next.pagingError = result.error();
        log(QStringLiteral("READ %1 page %2 failed: %3")
                .arg(QLatin1String(paging_.noun))
                .arg(page)
                .arg(next.pagingError.value_or("")));
    }
    this->setState(next);
}

// The member functions are defined in this .cpp, so each notifier built on the template needs its
// instantiation here or it will not link.
template class ContactPageNotifier<ContactBookNotifier, ContactBookState>;
template class ContactPageNotifier<CompanyMemberBookNotifier, CompanyMemberBookState>;
