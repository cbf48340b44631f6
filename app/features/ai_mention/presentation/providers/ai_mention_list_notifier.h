#pragma once

#include "features/ai_mention/domain/entities/ai_mention.h"
#include "utils/common/request_sequence.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class AiMentionRepository;
class Debouncer;

struct AiMentionListState {
    QList<AiMention> items;
    bool isLoading = false;
    bool isLoadingMore = false;
    bool hasMore = true;
    int currentPage = 1;
    std::optional<QString> error;
    bool hasFetched = false;
    QString searchQuery;

    struct Changes {
        std::optional<QList<AiMention>> items;
        std::optional<bool> isLoading;
        std::optional<bool> isLoadingMore;
        std::optional<bool> hasMore;
        std::optional<int> currentPage;
        std::optional<QString> error;
        std::optional<bool> hasFetched;
        std::optional<QString> searchQuery;
        bool clearError = false;
    };
    AiMentionListState copyWith(const Changes& changes) const;

    bool operator==(const AiMentionListState&) const = default;
};

// The administration list of the company's active keywords: page by page, searched by
// name 1 s after the last change of the text. Only the latest refresh (and a page that no
// refresh overtook) writes the list.
class AiMentionListNotifier : public Notifier<AiMentionListState> {
public:
    static constexpr char logName[] = "AiMentionListNotifier";
    static constexpr int searchDelayMs = 1000;

    AiMentionListNotifier();
    ~AiMentionListNotifier() override;

    // The first page, once.
    QCoro::Task<void> ensureLoaded();
    QCoro::Task<void> refresh();
    QCoro::Task<void> loadMore();
    void setSearchQuery(const QString& text);
    void clearError();

protected:
    AiMentionListState build(Ref& ref) override;

private:
    std::shared_ptr<AiMentionRepository> repository_;
    std::unique_ptr<Debouncer> search_;
    RequestSequence requests_;
};

// Disposed with the settings page that watches it.
extern const NotifierProvider<AiMentionListNotifier> aiMentionListProvider;
