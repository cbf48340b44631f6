#pragma once

#include "features/knowledge/domain/entities/knowledge.h"
#include "utils/common/request_sequence.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class KnowledgeRepository;

struct KnowledgeListState {
    // Published entries in server order, pages appended.
    QList<Knowledge> items;
    bool isLoading = false;
    bool isLoadingMore = false;
    bool hasMore = false;
    int currentPage = 1;
    // Never negative.
    int draftCount = 0;
    std::optional<QString> error;
    std::optional<QString> loadMoreError;

    // Unset keeps a field; `error` and `loadMoreError` set to a none value clear it.
    struct Changes {
        std::optional<QList<Knowledge>> items;
        std::optional<bool> isLoading;
        std::optional<bool> isLoadingMore;
        std::optional<bool> hasMore;
        std::optional<int> currentPage;
        std::optional<int> draftCount;
        std::optional<std::optional<QString>> error;
        std::optional<std::optional<QString>> loadMoreError;
    };
    KnowledgeListState copyWith(const Changes& changes) const;

    // Nothing listed, nothing loading, no error: the page's empty state.
    bool isEmptyResult() const { return items.isEmpty() && !isLoading && !error; }
    // The listed entry of that id, else the first one; only while items is not empty.
    QString selectedOrFirstId(const std::optional<QString>& selectedId) const;

    bool operator==(const KnowledgeListState&) const = default;
};

// The company's published entries, page by page, with the member's draft count. The
// editor and the drafts sheet keep it current after their own saves, so it never reloads
// after one. A first-page reply overtaken by a newer load is dropped.
class KnowledgeListNotifier : public Notifier<KnowledgeListState> {
public:
    static constexpr char logName[] = "KnowledgeListNotifier";

    QCoro::Task<void> load();
    // Nothing while a page loads, after the last page or after a failed page.
    QCoro::Task<void> loadMore();
    QCoro::Task<void> retryLoadMore();
    // A saved entry: a draft leaves the list, a published one is replaced in place or put
    // first.
    void upsert(const Knowledge& entry);
    void remove(const QString& id);
    void setDraftCount(int count);
    void bumpDraftCount(int delta);

protected:
    KnowledgeListState build(Ref& ref) override;

private:
    std::shared_ptr<KnowledgeRepository> repository_;
    RequestSequence loads_;
    bool loadMoreRunning_ = false;
};
