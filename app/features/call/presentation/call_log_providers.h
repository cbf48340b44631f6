#pragma once

#include "features/call/domain/entities/call_detail.h"
#include "features/call/domain/entities/call_log_page.h"
#include "features/call/domain/entities/call_presence.h"
#include "features/call/presentation/call_log_list_state.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QMap>
#include <QString>

#include <cstdint>
#include <memory>

class CallLogRepository;

// The history client on the shared API client; kept for the container's life.
extern const Provider<std::shared_ptr<CallLogRepository>> callLogRepositoryProvider;

// The history's search text and whether its search field is open.
extern const NotifierProvider<ValueNotifier<QString>> callLogSearchQueryProvider;
extern const NotifierProvider<ValueNotifier<bool>> callLogSearchExpandedProvider;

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

extern const AsyncNotifierProvider<CallLogsNotifier> callLogsProvider;
extern const AsyncNotifierProviderFamily<PeerCallLogsNotifier, QString> peerCallLogsProvider;

// One call with its recordings.
class CallDetailNotifier : public AsyncNotifier<CallDetail> {
public:
    explicit CallDetailNotifier(QString callId) : callId_(std::move(callId)) {}

protected:
    QCoro::Task<CallDetail> build(Ref& ref) override;

private:
    QString callId_;
};

extern const AsyncNotifierProviderFamily<CallDetailNotifier, QString> callDetailProvider;

// The distinct peer ids of the loaded history, sorted and joined with ",": a text, so the
// presence lookup runs again only when the set of peers changes.
extern const Provider<QString> callLogPeerIdsProvider;

// Peer id to call status for the loaded history; empty without a PBX, without peers, or
// when the lookup failed (logged). Looked up once per set of peers.
class CallLogPeerStatusNotifier : public AsyncNotifier<QMap<QString, CallPeerStatus>> {
protected:
    QCoro::Task<QMap<QString, CallPeerStatus>> build(Ref& ref) override;
};

extern const AsyncNotifierProvider<CallLogPeerStatusNotifier> callLogPeerStatusProvider;
