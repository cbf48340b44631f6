#pragma once

#include "features/ai_api/domain/entities/ai_behavior.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

enum class AiBehaviorStatus { active, inactive };

// One list of AI behaviours (active or inactive): every page loaded so far.
struct AiBehaviorsState {
    QList<AiBehavior> items;
    bool hasMore = false;
    bool isLoadingMore = false;
    std::optional<QString> loadMoreError;

    bool operator==(const AiBehaviorsState&) const = default;
};

// The behaviours of one status, 15 a page. Further pages are appended by loadMore, which
// never throws: a failed page is held as `loadMoreError` and its number kept for the retry.
// The local edits patch the loaded list and do nothing before it has data.
class AiBehaviorsNotifier : public AsyncNotifier<AiBehaviorsState> {
public:
    static constexpr char logName[] = "AiBehaviorsNotifier";

    explicit AiBehaviorsNotifier(AiBehaviorStatus status) : status_(status) {}

    QCoro::Task<void> loadMore();
    QCoro::Task<void> retryLoadMore();
    void addLocally(const AiBehavior& behavior);
    void replaceLocally(const AiBehavior& behavior);
    void removeLocally(const QString& id);

    int nextPage() const { return nextPage_; }

protected:
    QCoro::Task<AiBehaviorsState> build(Ref& ref) override;

private:
    QCoro::Task<AiBehaviorsPage> fetchPage(int page);
    void patch(const std::function<void(QList<AiBehavior>&)>& change);

    AiBehaviorStatus status_;
    int nextPage_ = 1;
};
