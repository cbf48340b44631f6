#pragma once

#include "features/knowledge/domain/entities/knowledge_tag.h"
#include "utils/common/request_sequence.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class KnowledgeTagRepository;

struct KnowledgeTagPageState {
    QList<KnowledgeTag> rows;
    PageMeta meta;
    bool isLoading = false;
    bool isLoadingMore = false;
    std::optional<QString> error;
    std::optional<QString> loadMoreError;

    // Unset keeps a field; `error` and `loadMoreError` set to a none value clear it.
    struct Changes {
        std::optional<QList<KnowledgeTag>> rows;
        std::optional<PageMeta> meta;
        std::optional<bool> isLoading;
        std::optional<bool> isLoadingMore;
        std::optional<std::optional<QString>> error;
        std::optional<std::optional<QString>> loadMoreError;
    };
    KnowledgeTagPageState copyWith(const Changes& changes) const;

    // A further page exists and none loads; a failed page does not stop it, so the next
    // scroll near the end asks for that page again.
    bool canLoadMore() const { return meta.hasNextPage() && !isLoading && !isLoadingMore; }

    bool operator==(const KnowledgeTagPageState&) const = default;
};

// The tags page's list for one search text, page by page. A first page overtaken by a
// newer one is dropped.
class KnowledgeTagPageNotifier : public Notifier<KnowledgeTagPageState> {
public:
    static constexpr char logName[] = "KnowledgeTagPageNotifier";

    explicit KnowledgeTagPageNotifier(const QString& searchText) : text_(searchText.trimmed()) {}

    QCoro::Task<void> loadFirstPage();
    QCoro::Task<void> loadMore();
    QCoro::Task<void> retryLoadMore();

    const QString& searchText() const { return text_; }

protected:
    KnowledgeTagPageState build(Ref& ref) override;

private:
    std::optional<QString> nameQuery() const;

    QString text_;
    std::shared_ptr<KnowledgeTagRepository> repository_;
    RequestSequence firstPages_;
};
