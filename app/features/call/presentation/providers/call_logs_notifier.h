#pragma once

#include "features/call/domain/entities/call_log_page.h"
#include "features/call/presentation/call_log_list_state.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>

// The signed-in user's history, filtered by the trimmed search text. A non-empty search
// waits 300 ms first: a newer query (or the list's release) meanwhile ends the build with an
// empty list and no request. Further pages come one at a time.
class CallLogsNotifier : public AsyncNotifier<CallLogListState> {
public:
    static constexpr std::int64_t searchDebounceMs = 300;

    CallLogsNotifier() = default;

    // Fetches the next page, unless the list is loading, has no more rows, is already
    // fetching one, or the last page failed (see retryLoadMore).
    QCoro::Task<void> loadMore();
    // Clears the failure of the last page and fetches it again.
    QCoro::Task<void> retryLoadMore();

protected:
    explicit CallLogsNotifier(QString peerId) : peerId_(std::move(peerId)), isPeerList_(true) {}

    QCoro::Task<CallLogListState> build(Ref& ref) override;

private:
    QString currentSearch() const;
    // What a build whose search wait was abandoned ends with: nothing new, no request.
    CallLogListState abandonedBuildState() const;
    QCoro::Task<CallLogPage> fetch(qint64 offset, QString search);

    QString peerId_;
    bool isPeerList_ = false;
    // Counts builds, so a page fetched for an older build is dropped.
    std::uint64_t buildCount_ = 0;
};

// The calls with one peer (keyed by the peer's member user id); never searched.
class PeerCallLogsNotifier : public CallLogsNotifier {
public:
    explicit PeerCallLogsNotifier(const QString& peerId) : CallLogsNotifier(peerId) {}
};
