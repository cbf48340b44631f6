#pragma once

#include <QCoroTask>
#include <QString>

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

struct SessionLinks;

// The single-flight session-expiry teardown: on a 401 while a token is stored, run the
// forced logout, then show the login screen (removing every route beneath) and one
// session-expired toast. 401s that arrive while a teardown runs join it, so however many
// requests fail at once there is one logout, one redirect and one toast.
class AuthRedirectService {
public:
    explicit AuthRedirectService(std::shared_ptr<SessionLinks> links);
    ~AuthRedirectService();
    AuthRedirectService(const AuthRedirectService&) = delete;
    AuthRedirectService& operator=(const AuthRedirectService&) = delete;

    // The process-wide instance, on SessionLinks::installed().
    static AuthRedirectService& instance();

    // Completes when the teardown it started or joined has finished. `sentToken` is the
    // bearer token the refused request carried (empty: none); a 401 for a request that did
    // not carry the current token says nothing about the current session, which stays.
    // Unset: not known, treated as the current token.
    QCoro::Task<void> handle401Response(std::optional<QString> sentToken = std::nullopt);
    // The single-flight entry point.
    QCoro::Task<void> handleSessionExpired();
    bool isOnLoginScreen() const;
    bool isTeardownInFlight() const { return inFlight_ != nullptr; }

private:
    struct Flight {
        bool done = false;
        std::vector<std::coroutine_handle<>> waiters;
    };

    QCoro::Task<void> drive(std::shared_ptr<Flight> flight);
    QCoro::Task<void> runSessionExpiredTeardown();
    QCoro::Task<void> runForcedLogout();
    void fallbackNavigateToLogin();
    static QCoro::Task<void> join(std::shared_ptr<Flight> flight);

    std::shared_ptr<SessionLinks> links_;
    std::shared_ptr<Flight> inFlight_;
};
