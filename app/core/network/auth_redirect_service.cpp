/*
 * Ends an expired session by forcing a logout and then moving to the login screen. A 401 is first
 * compared with the stored token; handleSessionExpired then joins the running Flight or creates
 * one, which drive carries through the teardown. Callers wait as coroutine handles in the shared
 * Flight until drive resumes them. Teardown failures are logged or dropped rather than passed on
 * to those callers. The flight state has no lock, so it relies on its callers sharing one thread.
 */
#include "core/network/auth_redirect_service.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/login_redirector.h"
#include "core/network/session_links.h"
#include "core/network/token_store.h"

#include <exception>

namespace {

const QString logNameAuthRedirectService = QStringLiteral("AuthRedirectService");

} // namespace

AuthRedirectService::AuthRedirectService(std::shared_ptr<SessionLinks> links)
    : links_(std::move(links)) {
}

AuthRedirectService::~AuthRedirectService() = default;

// The links are fetched once, on the first call, and kept for the life of the process.
AuthRedirectService& AuthRedirectService::instance() {
    static AuthRedirectService service(SessionLinks::installed());
    return service;
}

QCoro::Task<void> AuthRedirectService::handle401Response(std::optional<QString> sentToken) {
    if (sentToken) {
        QString current;
        try {
            current = co_await links_->tokenStore->readToken();
        } catch (...) {
            // Unreadable: the teardown decides, as for any 401.
            current = *sentToken;
        }
        // With "B" stored, a 401 for "A" or for an empty token ends here. An empty store goes on
        // to the teardown, which finds no token and stops there.
        if (!current.isEmpty() && current != *sentToken) {
            devLog(QStringLiteral("401 for a request sent without the current session's token "
                                  "— the session stays."),
                   logNameAuthRedirectService);
            co_return;
        }
    }
    co_await handleSessionExpired();
}

QCoro::Task<void> AuthRedirectService::handleSessionExpired() {
    if (inFlight_) {
        devLog(QStringLiteral("Session expiry already being handled — joining in-flight teardown."),
               logNameAuthRedirectService);
        co_await join(inFlight_);
        co_return;
    }
    auto flight = std::make_shared<Flight>();
    // Set before drive runs, because a QCoro task starts at once: calls made during the teardown
    // must find this flight. If drive finishes without suspending, join sees done and returns
    // straight away.
    inFlight_ = flight;
    // Runs on its own; it finishes the flight whether it succeeds or fails.
    drive(flight);
    co_await join(flight);
}

// The shared_ptr parameter lives in the coroutine frame, so the awaiter's raw pointer stays valid
// while suspended. A finished flight must not suspend: its waiters have already been taken, and
// nothing would resume a late one.
QCoro::Task<void> AuthRedirectService::join(std::shared_ptr<Flight> flight) {
    struct Awaiter {
        Flight* flight;
        bool await_ready() const noexcept { return flight->done; }
        void await_suspend(std::coroutine_handle<> handle) { flight->waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };
    // A named awaiter: GCC 12 mishandles temporaries in co_await.
    Awaiter awaiter{flight.get()};
    co_await awaiter;
}

QCoro::Task<void> AuthRedirectService::drive(std::shared_ptr<Flight> flight) {
    try {
        co_await runSessionExpiredTeardown();
    } catch (...) {
        // runSessionExpiredTeardown logs its own failures.
    }
    // Both marks come before the waiters resume: a waiter that reports another expiry then starts
    // a new flight instead of joining this finished one.
    flight->done = true;
    if (inFlight_ == flight) {
        inFlight_.reset();
    }
    const auto waiters = std::move(flight->waiters);
    for (std::coroutine_handle<> waiter : waiters) {
        waiter.resume();
    }
}

QCoro::Task<void> AuthRedirectService::runSessionExpiredTeardown() {
    QString token;
    try {
        token = co_await links_->tokenStore->readToken();
    } catch (...) {
        // The server refused the session; a store that cannot be read must not keep it.
        token = QStringLiteral("unreadable");
    }
    if (token.isEmpty()) {
        devLog(QStringLiteral("Session expired called but no local token — already logged out, "
                              "skipping redirect (RootScreen handles login display reactively)."),
               logNameAuthRedirectService);
        co_return;
    }
    devLog(QStringLiteral("Session expired detected - handling logout BEFORE redirect"),
           logNameAuthRedirectService);

    // Tells a failed logout from a failed redirect. If replaceWithLoginScreen throws, the logout
    // is already done and is not repeated; only the navigation and the toast are tried again.
    bool logoutDone = false;
    std::exception_ptr failure;
    try {
        co_await runForcedLogout();
        logoutDone = true;
        if (isOnLoginScreen()) {
            devLog(QStringLiteral("Already on login screen - teardown done, skipping redirect"),
                   logNameAuthRedirectService);
            co_return;
        }
        LoginRedirector& redirector = *links_->loginRedirector;
        if (!redirector.hasNavigator()) {
            devLog(QStringLiteral("No valid context found for redirect after logout"),
                   logNameAuthRedirectService);
            co_return;
        }
        redirector.replaceWithLoginScreen();
        redirector.showSessionExpiredToast();
        co_return;
    } catch (...) {
        // Kept for use after the handler, since co_await is not allowed inside a catch block and
        // the retry below needs it.
        failure = std::current_exception();
    }

    devLog(QStringLiteral("Critical error in handleSessionExpired: ") + exceptionText(failure),
           logNameAuthRedirectService);
    if (!logoutDone) {
        try {
            co_await runForcedLogout();
        } catch (...) {
            devLog(QStringLiteral("Forced logout failed again: ") +
                       exceptionText(std::current_exception()),
                   logNameAuthRedirectService);
        }
    }
    // Reached even when the second logout failed, so the user is still sent to the login screen if
    // a navigator exists.
    fallbackNavigateToLogin();
    try {
        links_->loginRedirector->showSessionExpiredToast();
    } catch (...) {
    }
}

// Chooses the logout by what is mounted: without a container, whether the getter is unset or
// returns null, only the stored session preferences are cleared. Exceptions pass to the teardown,
// which decides on the retry.
QCoro::Task<void> AuthRedirectService::runForcedLogout() {
    ProviderContainer* container = links_->sessionContainer ? links_->sessionContainer() : nullptr;
    if (!container) {
        devLog(QStringLiteral("Session scope not mounted yet - clearing session prefs only"),
               logNameAuthRedirectService);
        co_await links_->clearSessionPreferences();
        co_return;
    }
    co_await links_->forcedLogout(*container);
    devLog(QStringLiteral("Forced logout completed - session data cleared"),
           logNameAuthRedirectService);
}

bool AuthRedirectService::isOnLoginScreen() const {
    try {
        return links_->loginRedirector->isOnLoginScreen();
    } catch (...) {
        devLog(QStringLiteral("Error checking current route: ") +
                   exceptionText(std::current_exception()),
               logNameAuthRedirectService);
        // An unknown route counts as not being on the login screen, so the redirect goes ahead.
        return false;
    }
}

void AuthRedirectService::fallbackNavigateToLogin() {
    try {
        if (links_->loginRedirector->hasNavigator()) {
            links_->loginRedirector->replaceWithLoginScreen();
        }
    } catch (...) {
        devLog(QStringLiteral("Fallback navigation also failed: ") +
                   exceptionText(std::current_exception()),
               logNameAuthRedirectService);
    }
}
