#pragma once

#include "core/types/page_meta.h"
#include "features/token_management/domain/entities/member_token_usage.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "utils/common/request_sequence.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class Debouncer;
class TokenUsageRepository;

struct TokenUsageListState {
    // As typed, not trimmed.
    QString search;
    std::optional<QString> roleId;
    // One page (desktop) or every page loaded so far (mobile).
    QList<MemberTokenUsage> members;
    std::optional<PageMeta> meta;
    // The number of the first row of members.
    int startIndex = 1;
    bool isLoading = true;
    std::optional<QString> error;
    bool isLoadingMore = false;
    // Counts the successful replacing loads: the mobile list goes back to the top on a change.
    int generation = 0;
    std::optional<QString> loadMoreError;

    struct Changes {
        std::optional<QString> search;
        std::optional<QString> roleId;
        std::optional<QList<MemberTokenUsage>> members;
        std::optional<PageMeta> meta;
        std::optional<int> startIndex;
        std::optional<bool> isLoading;
        std::optional<QString> error;
        std::optional<bool> isLoadingMore;
        std::optional<int> generation;
        std::optional<QString> loadMoreError;
        // A clearing switch wins over a value given for the same field.
        bool clearRole = false;
        bool clearError = false;
        bool clearLoadMoreError = false;
    };
    TokenUsageListState copyWith(const Changes& changes) const;

    bool hasMore() const { return meta && meta->hasNextPage(); }
    bool isFiltered() const { return !search.trimmed().isEmpty() || roleId.has_value(); }

    bool operator==(const TokenUsageListState&) const = default;
};

// The token usage page's member list: numbered pages on desktop, appended pages on mobile.
// Only the newest replacing load writes the state; an appending load a replacing one
// overtook is dropped too. The search loads 1 s after the last change of the text.
class TokenUsageListNotifier : public Notifier<TokenUsageListState> {
public:
    static constexpr int searchDelayMs = 1000;

    TokenUsageListNotifier();
    ~TokenUsageListNotifier() override;

    void search(const QString& text);
    void selectRole(std::optional<QString> roleId);
    void goToPage(int page);
    QCoro::Task<void> loadMore();
    QCoro::Task<void> retryLoadMore();
    void refresh();

protected:
    TokenUsageListState build(Ref& ref) override;

private:
    QCoro::Task<void> fetch(int page, bool replacing);
    void startReplacing(int page);

    std::shared_ptr<TokenUsageRepository> repository_;
    std::unique_ptr<Debouncer> searchTimer_;
    bool loadMoreGuard_ = false;
    RequestSequence requests_;
};

// Disposed with the token usage page: the next opening starts from page 1, unfiltered.
extern const NotifierProvider<TokenUsageListNotifier> tokenUsageListProvider;
