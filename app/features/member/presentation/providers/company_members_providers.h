#pragma once

#include "core/types/result.h"
#include "features/member/domain/entities/company_member.h"
#include "features/member/domain/entities/company_member_list_response.h"
#include "features/member/domain/entities/member_summary.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class MemberRemoteDatasource;
class ProviderContainer;

// One page of the member table per filter.
struct CompanyMembersQuery {
    int page = 1;
    std::optional<QString> role;
    std::optional<QString> search;
    std::optional<QString> status;

    bool operator==(const CompanyMembersQuery&) const = default;
};
inline size_t qHash(const CompanyMembersQuery& query, size_t seed = 0) {
    return qHashMulti(seed, query.page, query.role.value_or(QString()),
                      query.search.value_or(QString()), query.status.value_or(QString()));
}

// One page of GET "/company/member-list" (no conversation left out); fails with an
// ApiMessageException carrying the data source's text.
class CompanyMembersPageNotifier : public AsyncNotifier<CompanyMemberListResponse> {
public:
    explicit CompanyMembersPageNotifier(CompanyMembersQuery query) : query_(std::move(query)) {}

protected:
    QCoro::Task<CompanyMemberListResponse> build(Ref& ref) override;

private:
    CompanyMembersQuery query_;
};
// Kept until invalidated, so a page seen once shows again at once; a refresh keeps the
// previous page on screen until the new one arrives.
extern const AsyncNotifierProviderFamily<CompanyMembersPageNotifier, CompanyMembersQuery>
    companyMembersProvider;

class MemberSummaryNotifier : public AsyncNotifier<MemberSummary> {
protected:
    QCoro::Task<MemberSummary> build(Ref& ref) override;
};
// Auto-disposed: the company's member counts.
extern const AsyncNotifierProvider<MemberSummaryNotifier> memberSummaryProvider;

// The filters of a growing member list; `exceptConversationSlug` leaves out that
// conversation's members.
struct CompanyMembersListKey {
    std::optional<QString> exceptConversationSlug;
    std::optional<QString> role;
    std::optional<QString> search;
    std::optional<QString> status;

    bool operator==(const CompanyMembersListKey&) const = default;
};
inline size_t qHash(const CompanyMembersListKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.exceptConversationSlug.value_or(QString()),
                      key.role.value_or(QString()), key.search.value_or(QString()),
                      key.status.value_or(QString()));
}

struct CompanyMembersListState {
    // Every row loaded so far, in the server's order.
    QList<CompanyMember> items;
    // The first page is being fetched.
    bool isLoading = false;
    // A further page is being fetched.
    bool isLoadingMore = false;
    bool hasMore = true;
    // The last page loaded; 0 before any.
    int page = 0;
    std::optional<QString> error;

    bool operator==(const CompanyMembersListState&) const = default;
};

// A member list loaded page by page (30 a page). Its first page is asked for as soon as the
// notifier exists; loadMore ignores calls while a page is on its way, so a burst of scroll
// events sends one request. Neither ever throws.
class CompanyMembersListNotifier : public Notifier<CompanyMembersListState> {
public:
    static constexpr char logName[] = "CompanyMembersListNotifier";

    explicit CompanyMembersListNotifier(CompanyMembersListKey key) : key_(std::move(key)) {}

    QCoro::Task<void> loadFirstPage();
    QCoro::Task<void> loadMore();

protected:
    CompanyMembersListState build(Ref& ref) override;

private:
    QCoro::Task<Result<CompanyMemberListResponse>> fetch(int page);

    CompanyMembersListKey key_;
    std::shared_ptr<MemberRemoteDatasource> source_;
};
// Auto-disposed: a new key starts from page 1; the old key's pages go with its notifier.
extern const NotifierProviderFamily<CompanyMembersListNotifier, CompanyMembersListKey>
    companyMembersListProvider;

// After a change of the company's membership: the member table pages, the growing lists and
// the counts are read again where they are shown.
void invalidateCompanyMemberLists(ProviderContainer& container);
