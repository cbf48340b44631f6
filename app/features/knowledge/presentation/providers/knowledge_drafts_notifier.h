#pragma once

#include "features/knowledge/domain/entities/knowledge.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class KnowledgeRepository;

struct KnowledgeDraftsState {
    QList<Knowledge> items;
    bool isLoading = false;
    bool isLoadingMore = false;
    bool hasMore = false;
    int currentPage = 1;
    // A failed first page or a failed delete.
    std::optional<QString> error;
    std::optional<QString> loadMoreError;
    QSet<QString> deletingIds;
    std::optional<QString> successMessageKey;

    // Unset keeps a field; `error`, `loadMoreError` and `successMessageKey` set to a none
    // value clear it.
    struct Changes {
        std::optional<QList<Knowledge>> items;
        std::optional<bool> isLoading;
        std::optional<bool> isLoadingMore;
        std::optional<bool> hasMore;
        std::optional<int> currentPage;
        std::optional<std::optional<QString>> error;
        std::optional<std::optional<QString>> loadMoreError;
        std::optional<QSet<QString>> deletingIds;
        std::optional<std::optional<QString>> successMessageKey;
    };
    KnowledgeDraftsState copyWith(const Changes& changes) const;

    bool operator==(const KnowledgeDraftsState&) const = default;
};

// The member's drafts, page by page, for the drafts sheet. Loading the first page also
// sets the list's draft count; a delete takes the draft off and lowers that count by one.
class KnowledgeDraftsNotifier : public Notifier<KnowledgeDraftsState> {
public:
    static constexpr char logName[] = "KnowledgeDraftsNotifier";

    QCoro::Task<void> load();
    // Nothing while a page loads, after the last page or after a failed page.
    QCoro::Task<void> loadMore();
    QCoro::Task<void> retryLoadMore();
    // Nothing when that draft's delete already runs.
    QCoro::Task<void> deleteDraft(QString id);
    void clearError();
    void consumeSuccessMessage();

protected:
    KnowledgeDraftsState build(Ref& ref) override;

private:
    std::shared_ptr<KnowledgeRepository> repository_;
    bool loadMoreRunning_ = false;
};
