/*
 * Loads company members in two ways, as single table pages and as a list that grows page by page,
 * along with the member counts. The table page and the counts are async loads that throw on
 * failure. The growing list keeps its rows, position and error in one state instead: build()
 * schedules loadFirstPage(), and loadMore() appends to what that left. Its flags decide whether a
 * further request may start, and invalidateCompanyMemberLists() drops the three kinds of data
 * together.
 */
#include "features/member/presentation/providers/company_members_providers.h"

#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/member/data/datasources/member_remote_datasource.h"
#include "features/member/presentation/member_providers.h"

#include "framework/state/provider_container.h"

#include <QObject>
#include <QTimer>

namespace {
// One rule for first and later pages; its answer decides whether loadMore() may send another
// request.
bool hasMoreAfter(const PageMeta& meta) {
    return meta.hasNextPage();
}
} // namespace

QCoro::Task<CompanyMemberListResponse> CompanyMembersPageNotifier::build(Ref& ref) {
    const std::shared_ptr<MemberRemoteDatasource> source =
        ref.watch(memberRemoteDatasourceProvider);
    const CompanyMembersQuery query = query_;
    // An unset status is passed as an empty string, while search and role are passed on as
    // optionals.
    QCoro::Task<Result<CompanyMemberListResponse>> fetching = source->fetchCompanyMembers(
        query.page, query.status.value_or(QString()), query.search, query.role);
    const Result<CompanyMemberListResponse> result = co_await fetching;
    if (const Failure* failure = result.failure()) {
        devLog(QStringLiteral("Error fetching company members: ") + failure->message,
               QStringLiteral("companyMembersProvider"));
        // Logged first, then thrown, so the caller awaiting the page gets the message as an error
        // and not an empty page.
        throw ApiMessageException(failure->message);
    }
    const CompanyMemberListResponse page = result.success()->data;
    co_return page;
}

const AsyncNotifierProviderFamily<CompanyMembersPageNotifier, CompanyMembersQuery>
    companyMembersProvider({.name = "companyMembers"});

QCoro::Task<MemberSummary> MemberSummaryNotifier::build(Ref& ref) {
    const std::shared_ptr<MemberRemoteDatasource> source =
        ref.watch(memberRemoteDatasourceProvider);
    QCoro::Task<Result<MemberSummary>> fetching = source->fetchMemberSummary();
    const Result<MemberSummary> result = co_await fetching;
    if (const Failure* failure = result.failure()) {
        devLog(QStringLiteral("Error fetching member summary: ") + failure->message,
               QStringLiteral("memberSummaryProvider"));
        throw ApiMessageException(failure->message);
    }
    const MemberSummary summary = result.success()->data;
    co_return summary;
}

const AsyncNotifierProvider<MemberSummaryNotifier> memberSummaryProvider({.name = "memberSummary",
                                                                          .autoDispose = true});

CompanyMembersListState CompanyMembersListNotifier::build(Ref& ref) {
    // Read, not watched: a replaced data source does not rebuild this notifier and so does not
    // throw away the loaded pages.
    source_ = ref.read(memberRemoteDatasourceProvider);
    // Started once build has returned: the state it changes exists only then.
    QTimer::singleShot(0, ref.lifetime(), [this] {
        // A QCoro task starts when called and runs on after its handle is dropped, so nothing has
        // to hold it. The timer is tied to the lifetime object and does not fire once that is
        // gone.
        QCoro::Task<void> loading = loadFirstPage();
        Q_UNUSED(loading);
    });
    CompanyMembersListState loading;
    // Already loading before the timer fires, so an early loadMore() returns without a request.
    loading.isLoading = true;
    return loading;
}

QCoro::Task<Result<CompanyMemberListResponse>> CompanyMembersListNotifier::fetch(int page) {
    // Holds one slug or none; an empty list leaves no conversation's members out.
    QStringList except;
    if (key_.exceptConversationSlug) {
        except << *key_.exceptConversationSlug;
    }
    const std::shared_ptr<MemberRemoteDatasource> source = source_;
    return source->fetchCompanyMembers(page, key_.status.value_or(QString()), key_.search,
                                       key_.role, except);
}

QCoro::Task<void> CompanyMembersListNotifier::loadFirstPage() {
    // Starts from a fresh state, so former rows, page number and error are gone as soon as a
    // reload begins.
    CompanyMembersListState loading;
    loading.isLoading = true;
    setState(loading);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<CompanyMemberListResponse>> fetching = fetch(1);
    const Result<CompanyMemberListResponse> result = co_await fetching;
    if (!alive) {
        co_return;
    }
    CompanyMembersListState next = state();
    next.isLoading = false;
    if (const Failure* failure = result.failure()) {
        devLogAs<CompanyMembersListNotifier>(
            QStringLiteral("CompanyMembersListNotifier: page 1 failed - ") + failure->message);
        // The page stays 0 and hasMore stays true after this failure, so a later loadMore() asks
        // for page 0 + 1 = 1 and serves as a retry.
        next.error = failure->message;
        setState(std::move(next));
        co_return;
    }
    const CompanyMemberListResponse& page = result.success()->data;
    next.items = page.members;
    next.isLoadingMore = false;
    next.hasMore = hasMoreAfter(page.meta);
    // The position is the page the server reports, not the number asked for; loadMore() counts on
    // from it.
    next.page = int(page.meta.currentPage);
    next.error.reset();
    setState(std::move(next));
}

QCoro::Task<void> CompanyMembersListNotifier::loadMore() {
    // Both flags are set before the request is sent, so calls made during the wait stop here, as
    // do calls after the last page.
    if (state().isLoading || state().isLoadingMore || !state().hasMore) {
        co_return;
    }
    const int nextPage = state().page + 1;
    CompanyMembersListState loading = state();
    loading.isLoadingMore = true;
    loading.error.reset();
    setState(std::move(loading));
    const LifetimeToken alive = guard();
    QCoro::Task<Result<CompanyMemberListResponse>> fetching = fetch(nextPage);
    const Result<CompanyMemberListResponse> result = co_await fetching;
    if (!alive) {
        co_return;
    }
    // Taken again after the wait, so the result is applied to the present state and not to the
    // copy made before the request.
    CompanyMembersListState next = state();
    next.isLoadingMore = false;
    if (const Failure* failure = result.failure()) {
        devLogAs<CompanyMembersListNotifier>(
            QStringLiteral("CompanyMembersListNotifier: page %1 failed - %2")
                .arg(nextPage)
                .arg(failure->message));
        // Rows, page and hasMore are left alone, so the list stays usable. If page 3 fails after
        // page 2, the page stays 2 and the next call asks for 3 again.
        next.error = failure->message;
        setState(std::move(next));
        co_return;
    }
    const CompanyMemberListResponse& page = result.success()->data;
    next.items.append(page.members);
    next.page = int(page.meta.currentPage);
    next.hasMore = hasMoreAfter(page.meta);
    setState(std::move(next));
}

const NotifierProviderFamily<CompanyMembersListNotifier, CompanyMembersListKey>
    companyMembersListProvider({.name = "companyMembersList", .autoDispose = true});

// The two families are dropped for all their keys, since a membership change can affect any filter
// or page. A growing list that is built again starts over at page 1.
void invalidateCompanyMemberLists(ProviderContainer& container) {
    container.invalidate(companyMembersProvider);
    container.invalidate(companyMembersListProvider);
    container.invalidate(memberSummaryProvider);
}
