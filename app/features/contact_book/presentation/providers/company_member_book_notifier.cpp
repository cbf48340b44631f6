#include "features/contact_book/presentation/providers/company_member_book_notifier.h"

#include "core/logging/dev_log.h"
#include "features/contact_book/domain/repositories/contact_book_repository.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/contact_book/presentation/providers/contact_rows.h"

#include <QMetaObject>

namespace {

void logMembers(const QString& line) {
    devLogAs<CompanyMemberBookNotifier>(line);
}

} // namespace

CompanyMemberBookState CompanyMemberBookNotifier::build(Ref& ref) {
    ref.listen(contactSearchQueryProvider, [this](const QString& text) {
        QCoro::Task<void> loading = loadFirstPage(text);
        Q_UNUSED(loading);
    });
    const QString search = ref.read(contactSearchQueryProvider).state().trimmed();
    // After build() has published the first state, which loadFirstPage() changes.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard(), search] {
            if (alive) {
                QCoro::Task<void> loading = loadFirstPage(search);
                Q_UNUSED(loading);
            }
        },
        Qt::QueuedConnection);
    return CompanyMemberBookState{.isLoading = true, .search = search};
}

QCoro::Task<void> CompanyMemberBookNotifier::loadFirstPage(QString text) {
    const QString search = text.trimmed();
    const std::uint64_t generation = ++generation_;
    CompanyMemberBookState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    loading.pagingError.reset();
    setState(loading);
    const LifetimeToken alive = guard();
    const std::shared_ptr<ContactBookRepository> repository =
        ref().read(contactBookRepositoryProvider);
    QCoro::Task<Result<PaginatedContacts>> reading = repository->getCompanyMembers(1, search);
    const Result<PaginatedContacts> result = co_await reading;
    if (!alive || generation != generation_) {
        co_return;
    }
    CompanyMemberBookState next = state();
    next.isLoading = false;
    // A next page dropped for this first page leaves its flag to be cleared here.
    next.isLoadingMore = false;
    if (const PaginatedContacts* page = result.success() ? &result.success()->data : nullptr) {
        next.members = page->data;
        next.search = search;
        next.currentPage = int(page->meta.currentPage);
        next.hasNext = page->hasNext();
        logMembers(QStringLiteral("READ company members: %1 (page %2/%3, total %4)")
                       .arg(page->data.size())
                       .arg(page->meta.currentPage)
                       .arg(page->meta.lastPage)
                       .arg(page->meta.total));
    } else {
        next.error = result.error();
        logMembers(QStringLiteral("READ company members failed: ") + next.error.value_or(""));
    }
    setState(next);
}

QCoro::Task<void> CompanyMemberBookNotifier::loadMore() {
    const CompanyMemberBookState& now = state();
    if (now.isLoading || now.isLoadingMore || !now.hasNext) {
        co_return;
    }
    const std::uint64_t generation = generation_;
    const QString search = now.search;
    const int page = now.currentPage + 1;
    CompanyMemberBookState loading = now;
    loading.isLoadingMore = true;
    loading.pagingError.reset();
    setState(loading);
    const LifetimeToken alive = guard();
    const std::shared_ptr<ContactBookRepository> repository =
        ref().read(contactBookRepositoryProvider);
    QCoro::Task<Result<PaginatedContacts>> reading = repository->getCompanyMembers(page, search);
    const Result<PaginatedContacts> result = co_await reading;
    if (!alive || generation != generation_) {
        co_return;
    }
    CompanyMemberBookState next = state();
    next.isLoadingMore = false;
    if (const PaginatedContacts* fetched = result.success() ? &result.success()->data : nullptr) {
        appendUnlistedContacts(next.members, fetched->data);
        next.currentPage = int(fetched->meta.currentPage);
        next.hasNext = fetched->hasNext();
    } else {
        next.pagingError = result.error();
        logMembers(QStringLiteral("READ company members page %1 failed: %2")
                       .arg(page)
                       .arg(next.pagingError.value_or("")));
    }
    setState(next);
}

QCoro::Task<std::optional<Contact>> CompanyMemberBookNotifier::startChat(QString memberId) {
    if (state().startingChatUserId) {
        co_return std::nullopt;
    }
    CompanyMemberBookState starting = state();
    starting.startingChatUserId = memberId;
    starting.error.reset();
    setState(starting);
    const LifetimeToken alive = guard();
    const std::shared_ptr<ContactBookRepository> repository =
        ref().read(contactBookRepositoryProvider);
    QCoro::Task<Result<Contact>> request = repository->startCompanyMemberChat(memberId);
    const Result<Contact> result = co_await request;
    if (!alive) {
        co_return std::nullopt;
    }
    CompanyMemberBookState next = state();
    next.startingChatUserId.reset();
    std::optional<Contact> started = result.data();
    if (started) {
        replaceListedContact(next.members, *started);
        logMembers(QStringLiteral("MEMBER-CHAT user=%1 -> %2 slug=%3")
                       .arg(memberId, contact_status::logName(started->status),
                            started->conversationSlug.value_or(QStringLiteral("null"))));
    } else {
        next.error = result.error();
        logMembers(QStringLiteral("MEMBER-CHAT user=%1 failed: %2")
                       .arg(memberId, next.error.value_or("")));
    }
    setState(next);
    co_return started;
}

void CompanyMemberBookNotifier::clearError() {
    if (state().error) {
        CompanyMemberBookState next = state();
        next.error.reset();
        setState(next);
    }
}
