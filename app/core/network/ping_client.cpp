#include "core/network/ping_client.h"

#include "core/logging/dev_log.h"
#include "framework/async/coro.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <memory>

PingClient::PingClient(TimeSource& time, QString livenessUrl, std::function<void(bool)> publish,
                       std::function<std::optional<bool>()> current)
    : time_(time), livenessUrl_(std::move(livenessUrl)), publish_(std::move(publish)),
      current_(std::move(current)) {
}

PingClient::~PingClient() {
    time_.cancel(timer_);
}

void PingClient::startMonitor() {
    stop();
    running_ = true;
    runTick();
}

void PingClient::stop() {
    running_ = false;
    time_.cancel(timer_);
    timer_ = 0;
    failures_ = 0;
}

void PingClient::probeNow() {
    // While offline the 10 s rhythm goes on by itself.
    if (!running_ || probing_ || current_() == std::optional<bool>(false)) {
        return;
    }
    time_.cancel(timer_);
    timer_ = 0;
    // A failure of this probe then turns the state false at once; a success forgets it.
    if (failures_ == 0) {
        failures_ = 1;
    }
    runTick();
}

void PingClient::runTick() {
    // Runs on its own; tick() never throws.
    tick();
}

QCoro::Task<void> PingClient::tick() {
    if (probing_) {
        co_return;
    }
    QPointer<PingClient> self(this);
    probing_ = true;
    co_await probe();
    if (!self) {
        co_return;
    }
    probing_ = false;
    if (!running_) {
        co_return;
    }
    timer_ = time_.singleShot(failures_ > 0 ? failingIntervalMs : healthyIntervalMs, this,
                              [this] { runTick(); });
}

QCoro::Task<void> PingClient::probe() {
    QPointer<PingClient> self(this);
    const bool reachable = co_await isServerReachable();
    if (!self) {
        co_return;
    }
    if (running_) {
        if (reachable) {
            failures_ = 0;
            publish_(true);
        } else {
            ++failures_;
            if (failures_ >= 2) {
                publish_(false);
            }
        }
    }
    emit probeFinished(reachable);
}

QCoro::Task<bool> PingClient::isServerReachable() {
    // A plain client of its own: no interceptors, no API headers.
    auto network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request{QUrl(livenessUrl_)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    ++probeCount_;
    QPointer<QNetworkReply> reply = network->get(request);
    TimeSource& time = time_;
    co_await awaitReply(reply.data(), time, probeTimeoutMs);
    bool reachable = false;
    if (reply) {
        // A status line means the backend answered, even when the body was cut short.
        reachable = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (!reachable) {
            const QString error = replyTimedOut(reply) ? QStringLiteral("time-out after 3000 ms")
                                                       : reply->errorString();
            devLog(QStringLiteral("Liveness probe failed: ") + error, QStringLiteral("PingClient"));
        }
        reply->abort();
    }
    // Deferred: this may run inside the reply's own finished signal.
    network.release()->deleteLater();
    co_return reachable;
}
