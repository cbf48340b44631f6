#include "features/contact_book/presentation/contact_book_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/contact_book/data/repositories/contact_book_repository.h"
#include "shared/env.h"

#include <QMetaObject>
#include <QSet>

const Provider<std::shared_ptr<ContactBookRepository>> contactBookRepositoryProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<ContactBookRepository>(BaseAPIService::shared());
    },
    {.name = "contactBookRepository"});

const NotifierProvider<ValueNotifier<QString>>
    contactSearchQueryProvider({.name = "contactSearchQuery", .autoDispose = true});

const NotifierProvider<CompanyMemberBookNotifier>
    companyMemberBookProvider({.name = "companyMemberBook", .autoDispose = true});

CompanyMemberBookState CompanyMemberBookNotifier::build(Ref& ref) {
    ref.listen(contactSearchQueryProvider, [this](const QString& text) {
        QCoro::Task<void> loading = loadFirstPage(text.trimmed());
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

QCoro::Task<void> CompanyMemberBookNotifier::loadFirstPage(QString search) {
    const std::uint64_t load = ++loadCount_;
    CompanyMemberBookState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    loading.pagingError.reset();
    setState(loading);
    const LifetimeToken alive = guard();
    const std::shared_ptr<ContactBookRepository> repository =
        ref().read(contactBookRepositoryProvider);
    QCoro::Task<Result<CompanyMemberBookPage>> reading =
        repository->getCompanyMemberBook(1, search);
    const Result<CompanyMemberBookPage> result = co_await reading;
    if (!alive || load != loadCount_) {
        co_return;
    }
    CompanyMemberBookState next = state();
    next.isLoading = false;
    if (const std::optional<CompanyMemberBookPage> page = result.data()) {
        next.members = page->members;
        next.currentPage = int(page->meta.currentPage);
        next.hasNext = page->meta.hasNextPage();
        next.search = search;
        next.isLoadingMore = false;
    } else {
        next.error = result.error();
    }
    setState(next);
}

QCoro::Task<void> CompanyMemberBookNotifier::loadMore() {
    const CompanyMemberBookState& now = state();
    if (now.isLoading || now.isLoadingMore || !now.hasNext) {
        co_return;
    }
    const std::uint64_t load = loadCount_;
    const QString search = now.search;
    const int page = now.currentPage + 1;
    CompanyMemberBookState loading = now;
    loading.isLoadingMore = true;
    loading.pagingError.reset();
    setState(loading);
    const LifetimeToken alive = guard();
    const std::shared_ptr<ContactBookRepository> repository =
        ref().read(contactBookRepositoryProvider);
    QCoro::Task<Result<CompanyMemberBookPage>> reading =
        repository->getCompanyMemberBook(page, search);
    const Result<CompanyMemberBookPage> result = co_await reading;
    if (!alive || load != loadCount_) {
        co_return;
    }
    CompanyMemberBookState next = state();
    next.isLoadingMore = false;
    if (const std::optional<CompanyMemberBookPage> fetched = result.data()) {
        QSet<QString> listed;
        for (const Contact& member : next.members) {
            listed.insert(member.id);
        }
        for (const Contact& member : fetched->members) {
            if (!listed.contains(member.id)) {
                listed.insert(member.id);
                next.members.append(member);
            }
        }
        next.currentPage = int(fetched->meta.currentPage);
        next.hasNext = fetched->meta.hasNextPage();
    } else {
        next.pagingError = result.error();
    }
    setState(next);
}

QCoro::Task<std::optional<Contact>> CompanyMemberBookNotifier::startChat(QString memberId) {
    if (state().startingChatUserId) {
        co_return std::nullopt;
    }
    CompanyMemberBookState starting = state();
    starting.startingChatUserId = memberId;
    setState(starting);
    const LifetimeToken alive = guard();
    const std::shared_ptr<ContactBookRepository> repository =
        ref().read(contactBookRepositoryProvider);
    QCoro::Task<Result<ContactRecord>> request = repository->startCompanyMemberChat(memberId);
    const Result<ContactRecord> result = co_await request;
    if (!alive) {
        co_return std::nullopt;
    }
    CompanyMemberBookState next = state();
    next.startingChatUserId.reset();
    std::optional<Contact> started;
    if (const std::optional<ContactRecord> record = result.data()) {
        Contact member;
        member.id = memberId;
        member.name = record->name;
        for (Contact& row : next.members) {
            if (row.id == memberId) {
                row.slug = record->slug;
                member = row;
            }
        }
        member.slug = record->slug;
        started = member;
    } else {
        next.error = result.error();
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
