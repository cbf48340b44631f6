/*
 * Carries a check from request to reply or fallback. A request resolves user, company and cursor,
 * sends the whisper through the port and arms one timer; a reply cancels that timer, and its
 * expiry runs the HTTP recheck. The in-flight flag covers the time up to the end of the send and
 * the timer covers the wait after it, so together they keep checks from overlapping. Disposal is
 * tested again after each wait, since it can happen while a coroutine is suspended.
 */
#include "core/socket/check/socket_check_coordinator.h"

#include "core/logging/dev_log.h"
#include "core/socket/check/socket_check_port.h"
#include "core/socket/check/socket_check_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

#include <QObject>

SocketCheckCoordinator::SocketCheckCoordinator(Ref& ref, Config config,
                                               std::shared_ptr<SocketCheckPort> port)
    : ref_(&ref), config_(std::move(config)), port_(std::move(port)), time_(ref.timeSource()),
      lifetime_(std::make_unique<QObject>()) {
}

SocketCheckCoordinator::~SocketCheckCoordinator() {
    // The timer callback holds a raw this, so it must not outlive the object.
    if (fallbackTimer_ != 0) {
        time_.cancel(fallbackTimer_);
    }
}

QCoro::Task<void> SocketCheckCoordinator::requestCheck() {
    // Keeps the coordinator alive while the coroutine is suspended, even if its provider lets go
    // of it. This requires the object to be owned by a shared_ptr.
    const std::shared_ptr<SocketCheckCoordinator> self = shared_from_this();
    if (disposed_) {
        co_return;
    }
    if (config_.logsEntry) {
        log(QStringLiteral("requestCheck fired"));
    }
    if (isBusy()) {
        co_return;
    }
    // Set before the first wait, so a request arriving during the cursor read is dropped. Each
    // exit below has to clear it, or later checks would be blocked.
    inFlight_ = true;
    try {
        const QString userId = signedInUserId();
        // With nobody signed in there is no check and no fallback.
        if (userId.isEmpty()) {
            inFlight_ = false;
            co_return;
        }
        const QString companyId = currentCompanyId();
        if (companyId.isEmpty() && config_.withoutCompany != Missing::proceed) {
            inFlight_ = false;
            if (config_.withoutCompany == Missing::httpFallback) {
                bumpHttpFallback();
            }
            co_return;
        }
        QCoro::Task<std::optional<QString>> reading = readCursor(companyId);
        const std::optional<QString> cursor = co_await reading;
        if (disposed_) {
            inFlight_ = false;
            co_return;
        }
        if (!cursor || cursor->isEmpty()) {
            inFlight_ = false;
            if (config_.withoutCursor == Missing::httpFallback) {
                log(QStringLiteral("no cursor — HTTP fallback, whisper skipped"));
                bumpHttpFallback();
            }
            co_return;
        }
        QCoro::Task<Result<bool>> sending = port_->sendCheck(*cursor, companyId, userId);
        const Result<bool> sent = co_await sending;
        // No wait lies between this and armFallback, so no other request can slip in between the
        // two busy states.
        inFlight_ = false;
        if (disposed_) {
            co_return;
        }
        if (const Failure* failure = sent.failure()) {
            log(QStringLiteral("whisper not sent — HTTP fallback (") + failure->message +
                QStringLiteral(")"));
            bumpHttpFallback();
            co_return;
        }
        armFallback();
    } catch (...) {
        inFlight_ = false;
        throw;
    }
}

QCoro::Task<std::optional<QString>> SocketCheckCoordinator::readCursor(QString companyId) {
    const std::shared_ptr<SocketCheckPort> port = port_;
    QCoro::Task<std::optional<QString>> reading = port->cachedSince(companyId, config_.listKind);
    co_return co_await reading;
}

void SocketCheckCoordinator::onResultReceived() {
    // The id stays non-zero after the cancel; isAwaitingReply therefore also asks the time source
    // whether the timer still runs.
    if (fallbackTimer_ != 0) {
        time_.cancel(fallbackTimer_);
    }
}

void SocketCheckCoordinator::dispose() {
    disposed_ = true;
    if (fallbackTimer_ != 0) {
        time_.cancel(fallbackTimer_);
        fallbackTimer_ = 0;
    }
}

bool SocketCheckCoordinator::isAwaitingReply() const {
    return fallbackTimer_ != 0 && time_.isActive(fallbackTimer_);
}

bool SocketCheckCoordinator::isBusy() const {
    return inFlight_ || isAwaitingReply();
}

void SocketCheckCoordinator::armFallback() {
    // At most one fallback timer exists. For a whisper sent at 0 ms it fires at 5000 ms, unless a
    // reply at, say, 1200 ms cancels it.
    if (fallbackTimer_ != 0) {
        time_.cancel(fallbackTimer_);
    }
    fallbackTimer_ = time_.singleShot(fallbackMs, lifetime_.get(), [this] {
        if (!disposed_) {
            onNoReply();
        }
    });
}

void SocketCheckCoordinator::onNoReply() {
    log(QStringLiteral("no socket reply in 5s — HTTP fallback"));
    bumpHttpFallback();
}

void SocketCheckCoordinator::bumpHttpFallback() {
    if (disposed_) {
        return;
    }
    ++httpFallbacks_;
    runHttpFallback();
}

void SocketCheckCoordinator::runHttpFallback() {
    // A member without a port, such as the conversation one, must override this to have any
    // fallback.
    if (port_) {
        port_->recheck(ref_->container());
    }
}

void SocketCheckCoordinator::log(const QString& line) const {
    devLog(config_.linePrefix + line, config_.logName);
}

QString SocketCheckCoordinator::signedInUserId() const {
    return ref_->read(sessionProvider).state().userId();
}

QString SocketCheckCoordinator::currentCompanyId() const {
    return ref_->read(socketCheckCompanyIdProvider);
}
