#pragma once

#include "core/types/result.h"
#include "features/member/domain/entities/company_member.h"
#include "features/member/domain/entities/company_member_list_response.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class MemberRemoteDatasource;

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
