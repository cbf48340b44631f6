#pragma once

#include "core/network/in_memory_token_store.h"
#include "core/network/session_links.h"
#include "core/socket/reverb_auth_service.h"
#include "core/socket/reverb_service.h"
#include "dev_log_capture.h"
#include "fake_backend.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// A fake backend on loopback, virtual time, and a ReverbService pointed at the backend:
// the settings (DEFAULT_URL, X_API_KEY, SOCKET_URL, SOCKET_APP_KEY) are overridden while the
// harness lives, and channel authorisation goes through the real HTTP stack with a bearer
// token the backend insists on. Nothing is connected until connect().
//
//   SocketHarness h;
//   ASSERT_TRUE(h.connect());
//   auto sub = h.subscribe(SocketChannels::privateUser("7"), {{"NewMessage", handler}});
//   ASSERT_TRUE(h.waitConfirmed(SocketChannels::privateUser("7")));
//   h.backend.pushEvent(SocketChannels::privateUser("7"), "NewMessage", QJsonObject{...});
struct SocketHarness {
    static constexpr char apiKey[] = "socket-test-api-key";
    static constexpr char token[] = "socket-test-token";

    SocketHarness();
    ~SocketHarness();
    SocketHarness(const SocketHarness&) = delete;
    SocketHarness& operator=(const SocketHarness&) = delete;

    // Another service on the same backend and time (a second device of the user).
    std::shared_ptr<ReverbService> makeService();

    // Connects `service` (default: the harness's) and waits for the handshake.
    bool connect(const std::shared_ptr<ReverbService>& service = nullptr);
    // Subscribes with handlers and waits until the subscription call has returned.
    ReverbChannelSubscription subscribe(const QString& channel, ReverbHandlerMap handlers,
                                        const std::shared_ptr<ReverbService>& service = nullptr);
    // Waits until the server confirmed `channel` to the service.
    bool waitConfirmed(const QString& channel,
                       const std::shared_ptr<ReverbService>& service = nullptr);
    // Lines of the developer log that begin with `prefix`.
    QStringList logLines(const QString& prefix) const;
    int countLog(const QString& line) const;

    // Advances virtual time in steps, letting the backend's answers arrive between them: a
    // connected service's ping is answered before its pong time-out can run out (unless the
    // backend was told not to answer).
    void advance(std::int64_t ms);

    // Spins the event loop (real time, bounded) until `done` holds.
    static bool spin(const std::function<bool()>& done, int maxWaitMs = 10000);

    DevLogCapture log;
    FakeBackend backend;
    VirtualTimeSource time;
    std::shared_ptr<InMemoryTokenStore> tokens;
    std::shared_ptr<SessionLinks> links;
    std::shared_ptr<ReverbAuthService> auth;
    // True while the "application" is in the foreground.
    bool foreground = true;
    // What the jitter draws; 0.5 gives the base delays exactly.
    double random = 0.5;
    std::shared_ptr<ReverbService> service;

private:
    std::vector<std::shared_ptr<ReverbService>> services_;
};
