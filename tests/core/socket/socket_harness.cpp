/*
 * Starts a fake backend on loopback, points the settings and the REST stack at it, and makes
 * ReverbService instances that share one hand-moved clock. Calls that would be asynchronous become
 * blocking here: connect() and subscribe() start the task, then spin the event loop until its
 * result is in. services_ keeps each service that makeService() made, because advance() and the
 * destructor have to reach them all. Where no target is passed, `service` is used.
 */
#include "socket_harness.h"

#include "core/socket/reverb_stream_subscription.h"
#include "shared/env.h"

#include <algorithm>

SocketHarness::SocketHarness()
    : tokens(std::make_shared<InMemoryTokenStore>(QString::fromLatin1(token))),
      links(std::make_shared<SessionLinks>(SessionLinks::standIns())) {
    // qFatal ends the whole test process, not just one test; the settings below would have no
    // backend to point at.
    if (!backend.start()) {
        qFatal("fake backend: %s", qPrintable(backend.errorString()));
    }
    backend.setBroadcastAuthBearer(true, QString::fromLatin1(token));
    Env::setOverrideForTesting(QStringLiteral("DEFAULT_URL"), backend.httpBaseUrl());
    Env::setOverrideForTesting(QStringLiteral("X_API_KEY"), QString::fromLatin1(apiKey));
    Env::setOverrideForTesting(QStringLiteral("SOCKET_URL"), backend.socketUrl());
    Env::setOverrideForTesting(QStringLiteral("SOCKET_APP_KEY"), backend.appKey());

    links->tokenStore = tokens;
    BaseAPIService::Config config;
    config.apiKey = QString::fromLatin1(apiKey);
    config.versionName = QStringLiteral("1.0.0");
    config.links = links;
    config.timeSource = &time;
    // Takes the upper bound as the draw, so randomised REST timing is the same on every run.
    config.randomDraw = [](std::int64_t max) { return max; };
    auth = std::make_shared<ReverbAuthService>(backend.httpBaseUrl(), config);
    // Comes last because makeService() passes `auth` and `time` to the new service.
    service = makeService();
}

SocketHarness::~SocketHarness() {
    // Disposal is awaited here, while the backend, the clock and the fields read by the services'
    // callbacks still exist; members are destroyed only after this body. Each service gets at most
    // 5 seconds of real time.
    for (const std::shared_ptr<ReverbService>& each : services_) {
        TaskResult<void> disposing(each->dispose());
        spin([&] { return disposing.isDone(); }, 5000);
    }
    Env::clearOverridesForTesting();
}

std::shared_ptr<ReverbService> SocketHarness::makeService() {
    // The callbacks read `foreground` and `random` when called, so a test can change them after
    // the service was made.
    auto made = ReverbService::create(
        auth, [this] { return foreground; }, time);
    made->setRandomSource([this] { return random; });
    services_.push_back(made);
    return made;
}

bool SocketHarness::connect(const std::shared_ptr<ReverbService>& target) {
    const std::shared_ptr<ReverbService> chosen = target ? target : service;
    TaskResult<void> connecting(chosen->connect());
    if (!spin([&] { return connecting.isDone(); })) {
        return false;
    }
    // A task that ended without an error is not enough; the service must also report itself
    // connected.
    return !connecting.hasFailed() && chosen->isConnected();
}

ReverbChannelSubscription SocketHarness::subscribe(const QString& channel,
                                                   ReverbHandlerMap handlers,
                                                   const std::shared_ptr<ReverbService>& target) {
    const std::shared_ptr<ReverbService> chosen = target ? target : service;
    TaskResult<ReverbChannelSubscription> subscribing(
        chosen->subscribeWithAutoReconnect(channel, std::move(handlers)));
    spin([&] { return subscribing.isDone(); });
    // A time-out and a failure both give a default-constructed subscription, so the caller cannot
    // tell them apart.
    return subscribing.isDone() && !subscribing.hasFailed() ? subscribing.get()
                                                            : ReverbChannelSubscription();
}

bool SocketHarness::waitConfirmed(const QString& channel,
                                  const std::shared_ptr<ReverbService>& target) {
    const std::shared_ptr<ReverbService> chosen = target ? target : service;
    return spin([&] { return chosen->isChannelConfirmed(channel); });
}

QStringList SocketHarness::logLines(const QString& prefix) const {
    QStringList found;
    for (const QString& line : log.lines) {
        if (line.startsWith(prefix)) {
            found.append(line);
        }
    }
    return found;
}

int SocketHarness::countLog(const QString& line) const {
    return int(log.lines.count(line));
}

void SocketHarness::advance(std::int64_t ms) {
    // Steps are at most one second: advance(2500) moves 1000, 1000 and then 500 ms, with a chance
    // for pongs to arrive after each.
    constexpr std::int64_t stepMs = 1000;
    while (ms > 0) {
        const std::int64_t step = std::min(ms, stepMs);
        time.advance(step);
        ms -= step;
        // With pongs switched off, waiting would use up the full real-time limit of spin() on each
        // step.
        if (!backend.pusher().answersPings()) {
            continue;
        }
        spin([this] {
            for (const std::shared_ptr<ReverbService>& each : services_) {
                // Only a connected service can still get its pong, so a disconnected one does not
                // hold up the wait.
                if (each->isConnected() && each->isAwaitingPong()) {
                    return false;
                }
            }
            return true;
        });
    }
}

bool SocketHarness::spin(const std::function<bool()>& done, int maxWaitMs) {
    return asyncdetail::spinEventLoopUntil(done, maxWaitMs);
}
