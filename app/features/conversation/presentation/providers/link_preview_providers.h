#pragma once

#include "features/conversation/domain/entities/link_preview.h"

#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <QString>

#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <optional>

class OpenGraphFetcher;
struct OpenGraphData;

// Permits for link card fetches: a fixed number run at once, the rest wait in the order
// they asked.
class LinkPreviewFetchGate {
public:
    static constexpr int defaultPermits = 4;

    explicit LinkPreviewFetchGate(int permits = defaultPermits) : limit_(permits) {}

    struct Acquire {
        LinkPreviewFetchGate* gate;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiter);
        void await_resume() const noexcept {}
    };
    // co_await it for a permit; release() it on every path afterwards.
    Acquire acquire() { return Acquire{this}; }
    // Hands the permit straight to the first waiter, if one waits.
    void release();

    int inUse() const { return inUse_; }
    int waiting() const { return int(waiters_.size()); }

private:
    int limit_;
    int inUse_ = 0;
    std::deque<std::coroutine_handle<>> waiters_;
};

// The card of one address, fetched once (behind the gate) and kept 300 s after its last
// listener; a failure stays a failure until the provider is built again.
class LinkPreviewNotifier : public AsyncNotifier<std::optional<LinkPreview>> {
public:
    static constexpr char logName[] = "LinkPreview";
    static constexpr std::int64_t keepCardMs = 300000;

    explicit LinkPreviewNotifier(QString url) : url_(std::move(url)) {}

    static LinkPreview toLinkPreview(const OpenGraphData& data, const QString& requestedUrl);
    // Why a fetch failed, short: "timed out", "HTTP <code>", or the error's first line
    // (at most 80 characters, then "…"), with the query of any address in it dropped.
    static QString failureReason(std::exception_ptr error);
    // The address as log lines show it: no user information, query or fragment, since a
    // pasted link may be a signed one.
    static QString logUrl(const QString& url);

protected:
    QCoro::Task<std::optional<LinkPreview>> build(Ref& ref) override;

private:
    QString url_;
};

extern const Provider<std::shared_ptr<OpenGraphFetcher>> openGraphFetcherProvider;
extern const Provider<std::shared_ptr<LinkPreviewFetchGate>> linkPreviewFetchGateProvider;
// Auto-disposed (after the 300 s a fetched card is kept); no automatic retry.
extern const AsyncNotifierProviderFamily<LinkPreviewNotifier, QString> linkPreviewProvider;
