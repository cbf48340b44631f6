#include "core/lifecycle/app_exit_requests.h"

#include <QObject>

#include <algorithm>
#include <memory>

namespace {

struct ExitHandler {
    QPointer<QObject> owner;
    std::shared_ptr<AppExitRequests::Handler> handler;
};

QList<ExitHandler>& exitHandlers() {
    static QList<ExitHandler> handlers;
    return handlers;
}

bool& exitAsking() {
    static bool asking = false;
    return asking;
}

void dropGone() {
    exitHandlers().removeIf([](const ExitHandler& h) { return h.owner.isNull(); });
}

// One request: answered at once when every handler answered without waiting.
struct ExitRequestState {
    bool done = false;
    bool allowed = false;
    bool deferred = false;
};

QCoro::Task<void> askThenProceed(std::shared_ptr<ExitRequestState> state,
                                 std::function<void()> proceed) {
    QCoro::Task<bool> asked = AppExitRequests::ask();
    const bool allowed = co_await asked;
    state->done = true;
    state->allowed = allowed;
    if (state->deferred && allowed && proceed) {
        proceed();
    }
}

} // namespace

void AppExitRequests::join(QObject* owner, Handler handler) {
    dropGone();
    auto shared = std::make_shared<Handler>(std::move(handler));
    for (ExitHandler& h : exitHandlers()) {
        if (h.owner == owner) {
            h.handler = std::move(shared);
            return;
        }
    }
    exitHandlers().append({owner, std::move(shared)});
}

void AppExitRequests::leave(QObject* owner) {
    exitHandlers().removeIf([owner](const ExitHandler& h) { return h.owner == owner; });
    dropGone();
}

int AppExitRequests::joinedCount() {
    dropGone();
    return int(exitHandlers().size());
}

bool AppExitRequests::isAsking() {
    return exitAsking();
}

QCoro::Task<bool> AppExitRequests::ask() {
    dropGone();
    if (exitAsking()) {
        co_return false;
    }
    exitAsking() = true;
    // Copied: a handler may join or leave while the others are asked.
    const QList<ExitHandler> handlers = exitHandlers();
    bool allowed = true;
    for (const ExitHandler& h : handlers) {
        if (h.owner.isNull() || !h.handler || !*h.handler) {
            continue;
        }
        const std::shared_ptr<Handler> keep = h.handler;
        QCoro::Task<bool> answer = (*keep)();
        const bool ok = co_await answer;
        if (!ok) {
            allowed = false;
            break;
        }
    }
    exitAsking() = false;
    co_return allowed;
}

bool AppExitRequests::request(std::function<void()> proceed) {
    if (exitAsking()) {
        return false;
    }
    if (joinedCount() == 0) {
        return true;
    }
    auto state = std::make_shared<ExitRequestState>();
    askThenProceed(state, std::move(proceed));
    if (state->done) {
        return state->allowed;
    }
    state->deferred = true;
    return false;
}
