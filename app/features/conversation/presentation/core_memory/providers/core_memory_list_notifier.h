#pragma once

#include "features/conversation/data/models/core_memory_model.h"
#include "features/conversation/domain/entities/core_memory.h"
#include "features/conversation/domain/entities/core_memory_check_result.h"
#include "features/conversation/domain/entities/core_memory_enums.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CoreMemoryRepository;
class DeleteCoreMemoryUseCase;
class GetCoreMemoriesUseCase;
class LifetimeToken;

// What copyWith changes; a clear flag empties its optional text and wins over a value given
// with it.
struct CoreMemoryListChange {
    std::optional<QList<CoreMemory>> memories;
    std::optional<bool> isLoading;
    std::optional<bool> isLoadingMore;
    std::optional<QString> error;
    std::optional<QString> loadMoreError;
    std::optional<int> currentPage;
    std::optional<int> totalPages;
    std::optional<int> total;
    std::optional<bool> hasMore;
    std::optional<QSet<QString>> deletingIds;
    std::optional<QString> successMessageKey;
    bool clearError = false;
    bool clearLoadMoreError = false;
    bool clearSuccessMessage = false;
};

struct CoreMemoryListState {
    // Newest first.
    QList<CoreMemory> memories;
    // A first-page load runs; screens show a spinner only while nothing is shown.
    bool isLoading = true;
    bool isLoadingMore = false;
    // One-shot texts: the screens show them and clear them through the notifier.
    std::optional<QString> error;
    // While set no further page is fetched.
    std::optional<QString> loadMoreError;
    int currentPage = 0;
    int totalPages = 1;
    int total = 0;
    bool hasMore = false;
    QSet<QString> deletingIds;
    std::optional<QString> successMessageKey;

    CoreMemoryListState copyWith(const CoreMemoryListChange& change) const;

    bool operator==(const CoreMemoryListState&) const = default;
};

// Which list a notifier serves: the cache key, what the server is asked for, and how the
// shown rows are narrowed.
struct CoreMemoryListConfig {
    QString listKind;
    QStringList statuses;
    std::optional<CoreMemoryType> type;

    // Sent memories.
    static CoreMemoryListConfig feed();
    // Drafts and scheduled items of both types.
    static CoreMemoryListConfig pending();
};

// One of the company's two core memory lists: cached rows first, then the server through a
// check and a delta sync. load, recheck and a socket check each start a generation; a step
// after a wait goes on only while its notifier lives and its generation is the newest.
class CoreMemoryListNotifier : public Notifier<CoreMemoryListState> {
public:
    static constexpr char logName[] = "CoreMemoryListNotifier";
    static constexpr int kPageSize = 30;

    explicit CoreMemoryListNotifier(CoreMemoryListConfig config);

    QCoro::Task<void> load(bool refresh = false);
    void applySocketCheckResult(const CoreMemoryCheckResult& result);
    // An HTTP check from the cursor, then a sync; silent on failure.
    QCoro::Task<void> recheck();
    QCoro::Task<void> loadMore();
    QCoro::Task<void> retryLoadMore();
    QCoro::Task<void> deleteMemory(QString id);
    void consumeSuccessMessage();
    void clearError();

    const CoreMemoryListConfig& config() const { return config_; }
    const QString& companyId() const { return companyId_; }

    // Newest created_at first; ascending id text on a tie.
    static bool compareDesc(const CoreMemory& a, const CoreMemory& b);
    // By id, an incoming item replacing a shown one, sorted by compareDesc.
    static QList<CoreMemory> mergeAndSort(const QList<CoreMemory>& current,
                                          const QList<CoreMemory>& incoming);
    // Whether an item of this status and type belongs to the list.
    bool belongs(const CoreMemory& memory) const;

protected:
    CoreMemoryListState build(Ref& ref) override;

private:
    QList<CoreMemory> shown(const QList<CoreMemoryModel>& rows) const;
    QList<CoreMemory> filtered(const QList<CoreMemoryModel>& rows) const;
    bool current(const LifetimeToken& alive, std::uint64_t generation) const;
    std::optional<QString> typeText() const;
    QCoro::Task<void> fullReload(std::uint64_t generation);
    QCoro::Task<void> deltaRefresh(std::uint64_t generation);
    QCoro::Task<void> applySocketCheck(CoreMemoryCheckResult result, std::uint64_t generation);
    QCoro::Task<void> applyCheckResult(CoreMemoryCheckResult result, std::uint64_t generation,
                                       QString cursor);

    CoreMemoryListConfig config_;
    std::shared_ptr<GetCoreMemoriesUseCase> getMemories_;
    std::shared_ptr<DeleteCoreMemoryUseCase> deleteMemory_;
    std::shared_ptr<CoreMemoryRepository> repository_;
    std::function<void()> requestCheck_;
    QString companyId_;
    bool busy_ = false;
    bool recheckAfterLoad_ = false;
    std::uint64_t generation_ = 0;
};
