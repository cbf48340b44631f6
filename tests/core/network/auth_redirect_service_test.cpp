/*
 * Checks what a 401 does to the session, both through ApiHarness and its fake backend and by
 * calling handle401Response() directly. A refused call can lead to a teardown: a forced logout,
 * then one replacement of the screens by the login screen with a toast. A 401 that the caller
 * accepts through validateStatus just pushes the login screen. Both depend on the stored token,
 * which must exist and match the one the request was sent with. SessionLinks carries the token
 * store, redirector and logout functions, so the tests swap these for counting ones.
 */
#include "api_harness.h"
#include "network_test_support.h"

#include "core/network/auth_redirect_service.h"
#include "core/network/exception_handler.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Links for the session-expiry path, with counters. The forced logout takes 100 ms of
// virtual time (its cleaners) and then clears the token, as the real one does.
struct ExpiryLinks {
    // The container may be null, which stands for a session scope that is not mounted. The
    // functions set below capture this object and the clock by address, so both must stay in place
    // for as long as the links can be called.
    explicit ExpiryLinks(VirtualTimeSource& time, ProviderContainer* container)
        // The token the harness's requests carry: the refused requests are this session's.
        : tokens(std::make_shared<InMemoryTokenStore>(QString::fromLatin1(ApiHarness::token))),
          redirector(std::make_shared<RecordingLoginRedirector>()),
          links(std::make_shared<SessionLinks>(SessionLinks::standIns())) {
        links->tokenStore = tokens;
        links->loginRedirector = redirector;
        links->sessionContainer = [container] { return container; };
        links->forcedLogout = [this, &time](ProviderContainer&) -> QCoro::Task<void> {
            // Counted on entry, so the number includes attempts that fail later.
            ++logouts;
            // The pause keeps the logout open for a while, which lets a test see a teardown in
            // flight and have other callers join it.
            co_await delay(time, 100);
            if (logoutFailures > 0) {
                // Each failure is used up as it is thrown: with logoutFailures = 1 the first
                // attempt throws and the second clears the token.
                --logoutFailures;
                throw std::runtime_error("cleaner exploded");
            }
            // Reached on success alone, so after a failed attempt the token is still stored and
            // the session still counts as signed in.
            tokens->clear();
        };
        links->clearSessionPreferences = [this]() -> QCoro::Task<void> {
            ++preferenceClears;
            tokens->clear();
            // Without this statement the lambda would not be a coroutine and would have to return
            // a finished task by hand.
            co_return;
        };
    }

    std::shared_ptr<InMemoryTokenStore> tokens;
    std::shared_ptr<RecordingLoginRedirector> redirector;
    std::shared_ptr<SessionLinks> links;
    int logouts = 0;
    int preferenceClears = 0;
    // How many of the coming logout attempts throw.
    int logoutFailures = 0;
};

class SessionExpiryTest : public ::testing::Test {
protected:
    // The installed links refer to objects local to a test body, so they are replaced before the
    // next test can reach them.
    void TearDown() override { SessionLinks::install(SessionLinks::standIns()); }
};

} // namespace

TEST_F(SessionExpiryTest, ThreeConcurrent401sRunOneForcedLogoutOneRedirectAndOneToast) {
    ApiHarness h;
    // Declared after the harness, so it is destroyed first, while the clock and container it
    // refers to still exist.
    ExpiryLinks expiry(h.time, &h.container);
    SessionLinks::install(*expiry.links);
    LogCapture log(QStringLiteral("AuthRedirectService"));
    h.backend.onJson("GET", QStringLiteral("/me"), 401,
                     apiFixture(QStringLiteral("unauthenticated_401.json")));

    std::vector<TaskResult<HttpResponse>> calls;
    for (int i = 0; i < 3; ++i) {
        // Started without waiting in between, so the three requests overlap.
        calls.emplace_back(h.repo->get(QStringLiteral("/me")));
    }
    ASSERT_TRUE(spinUntil([&] {
        return std::all_of(calls.begin(), calls.end(), [](auto& c) { return c.isDone(); });
    }));
    for (auto& call : calls) {
        try {
            call.get();
            ADD_FAILURE() << "a 401 must fail the call";
        } catch (...) {
            EXPECT_EQ(ExceptionHandler::handleException(std::current_exception()),
                      QString::fromUtf8(ExceptionHandler::sessionExpired));
        }
    }
    // The logout is still running; the others joined it.
    EXPECT_TRUE(AuthRedirectService::instance().isTeardownInFlight());
    // The screens change after the logout has ended, not when it starts, so nothing is replaced
    // during the 100 ms.
    EXPECT_EQ(expiry.redirector->replacements, 0);
    // Exactly the length of the logout; the redirect follows within the same advance.
    h.time.advance(100);

    EXPECT_FALSE(AuthRedirectService::instance().isTeardownInFlight());
    EXPECT_EQ(expiry.logouts, 1);
    EXPECT_EQ(expiry.redirector->replacements, 1);
    EXPECT_EQ(expiry.redirector->toasts, 1);
    // Of three callers one runs the teardown and the other two join it, which makes two lines.
    EXPECT_EQ(log.count(QStringLiteral(
                  "Session expiry already being handled — joining in-flight teardown.")),
              2);

    // A later 401 finds no token: nothing more happens.
    TaskResult<HttpResponse> late = finish(h.repo->get(QStringLiteral("/me")));
    ASSERT_TRUE(late.isDone() && late.hasFailed());
    try {
        late.get();
    } catch (...) {
        ExceptionHandler::handleException(std::current_exception());
    }
    // Ten times the length of a logout, so a second teardown would have shown up in the counts by
    // now.
    h.time.advance(1000);
    EXPECT_EQ(expiry.logouts, 1);
    EXPECT_EQ(expiry.redirector->replacements, 1);
}

TEST_F(SessionExpiryTest, EachPathOfTheTeardown) {
    // The defaults describe a signed-in user with screens up and expect no effect, so a row names
    // just what differs. Designated initialisers have to follow the order of these members.
    struct Case {
        const char* name;
        bool token = true;
        bool scopeMounted = true;
        bool navigator = true;
        bool onLogin = false;
        bool routeCheckFails = false;
        int logoutFailures = 0;
        // expected
        int logouts = 0;
        int preferenceClears = 0;
        int replacements = 0;
        int toasts = 0;
        const char* logLine = nullptr;
    };
    // The rows differ in where the path ends. Without a token it stops before any logout; on the
    // login screen or without a navigator it stops after the logout; a failed route check still
    // redirects, because not knowing the route must not leave the user on a dead session.
    const Case cases[] = {
        {.name = "signed in, screens up",
         .logouts = 1,
         .replacements = 1,
         .toasts = 1,
         .logLine = "Forced logout completed - session data cleared"},
        {.name = "no token stored",
         .token = false,
         .logLine = "Session expired called but no local token — already logged out, skipping "
                    "redirect (RootScreen handles login display reactively)."},
        {.name = "scope not mounted",
         .scopeMounted = false,
         .preferenceClears = 1,
         .replacements = 1,
         .toasts = 1,
         .logLine = "Session scope not mounted yet - clearing session prefs only"},
        {.name = "already on the login screen",
         .onLogin = true,
         .logouts = 1,
         .logLine = "Already on login screen - teardown done, skipping redirect"},
        {.name = "route check fails",
         .routeCheckFails = true,
         .logouts = 1,
         .replacements = 1,
         .toasts = 1,
         .logLine = "Error checking current route: route lookup failed"},
        {.name = "no navigator",
         .navigator = false,
         .logouts = 1,
         .logLine = "No valid context found for redirect after logout"},
        {.name = "forced logout fails once",
         .logoutFailures = 1,
         .logouts = 2,
         .replacements = 1,
         .toasts = 1,
         .logLine = "Critical error in handleSessionExpired: cleaner exploded"},
    };
    for (const Case& c : cases) {
        VirtualTimeSource time;
        ProviderContainer container(&time);
        // Passing null here selects the branch that clears the session preferences instead of
        // running the forced logout.
        ExpiryLinks expiry(time, c.scopeMounted ? &container : nullptr);
        if (!c.token) {
            expiry.tokens->clear();
        }
        expiry.redirector->navigatorMounted = c.navigator;
        expiry.redirector->onLoginScreen = c.onLogin;
        expiry.redirector->routeCheckFails = c.routeCheckFails;
        expiry.logoutFailures = c.logoutFailures;
        // A service of its own for each row, not the shared instance(), so no teardown state
        // carries over between rows.
        AuthRedirectService service(expiry.links);
        LogCapture log(QStringLiteral("AuthRedirectService"));

        TaskResult<void> done(service.handle401Response());
        // Steps from timer to timer, since rows need different amounts of time: none without a
        // token, 200 ms when the logout fails once. It also ends when no timer is left, so a stuck
        // teardown fails the assertion below instead of looping forever.
        while (!done.isDone() && time.advanceToNextTimer()) {
        }

        ASSERT_TRUE(done.isDone()) << c.name;
        // Even a logout that throws must not reach the caller, who just awaits the end of the
        // handling.
        EXPECT_FALSE(done.hasFailed()) << c.name;
        EXPECT_EQ(expiry.logouts, c.logouts) << c.name;
        EXPECT_EQ(expiry.preferenceClears, c.preferenceClears) << c.name;
        EXPECT_EQ(expiry.redirector->replacements, c.replacements) << c.name;
        EXPECT_EQ(expiry.redirector->toasts, c.toasts) << c.name;
        // The teardown replaces the screens; pushing is kept for accepted 401 responses.
        EXPECT_EQ(expiry.redirector->pushes, 0) << c.name;
        EXPECT_EQ(log.count(QString::fromUtf8(c.logLine)), 1)
            << c.name << "\n"
            << log.lines().join('\n').toStdString();
        EXPECT_FALSE(service.isTeardownInFlight()) << c.name;
    }
}

TEST_F(SessionExpiryTest, AnAccepted401ResponsePushesTheLoginScreenOnlyWhileATokenIsStored) {
    ApiHarness h;
    auto redirector = std::make_shared<RecordingLoginRedirector>();
    h.links->loginRedirector = redirector;
    h.backend.onJson("GET", QStringLiteral("/probe"), 401, QJsonObject{});
    // Builds options that make a 401 a normal result, so the call does not fail and no exception
    // reaches a handler.
    auto accepting401 = [] {
        HttpCallOptions options;
        options.validateStatus = [](int status) { return status == 200 || status == 401; };
        return options;
    };

    TaskResult<HttpResponse> withToken =
        finish(h.repo->get(QStringLiteral("/probe"), {}, accepting401()));
    ASSERT_TRUE(withToken.isDone() && !withToken.hasFailed());
    EXPECT_EQ(redirector->pushes, 1);

    h.tokens->clear();
    TaskResult<HttpResponse> withoutToken =
        finish(h.repo->get(QStringLiteral("/probe"), {}, accepting401()));
    ASSERT_TRUE(withoutToken.isDone() && !withoutToken.hasFailed());
    // Still the one push from before: without a stored token the second response adds none.
    EXPECT_EQ(redirector->pushes, 1);
}

TEST_F(SessionExpiryTest, AnAccepted401ToARequestSentWithAnOlderTokenPushesNothing) {
    ApiHarness h;
    auto redirector = std::make_shared<RecordingLoginRedirector>();
    h.links->loginRedirector = redirector;
    // Tells the first request from the second inside the handler, which is captured by reference
    // and so must not run after this test ends.
    int served = 0;
    h.backend.on("GET", QStringLiteral("/probe"), [&](const FakeHttpRequest&) {
        // The session's token changes while the request is out.
        if (++served == 1) {
            // The request being served already carries the old token, so its 401 arrives when the
            // store holds a different one.
            h.tokens->setToken(QStringLiteral("newer-token"));
        }
        return FakeHttpReply::json(401, QJsonObject{});
    });
    HttpCallOptions options;
    options.validateStatus = [](int status) { return status == 200 || status == 401; };

    TaskResult<HttpResponse> stale = finish(h.repo->get(QStringLiteral("/probe"), {}, options));
    ASSERT_TRUE(stale.isDone() && !stale.hasFailed());
    EXPECT_EQ(redirector->pushes, 0);

    // Sent with the newer token, which is still the stored one when the reply comes, so this time
    // the push happens.
    TaskResult<HttpResponse> current = finish(h.repo->get(QStringLiteral("/probe"), {}, options));
    ASSERT_TRUE(current.isDone() && !current.hasFailed());
    EXPECT_EQ(redirector->pushes, 1);
}

// A sign-in completing: requests that went out before the new token was there come back
// 401. They say nothing about the new session, which must survive them.
TEST_F(SessionExpiryTest, A401ForARequestWithoutTheCurrentTokenLeavesTheSessionAlone) {
    ApiHarness h;
    // Two token stores are at work: h.tokens supplies what a request carries, while expiry.tokens
    // is the current session's and keeps the harness token until a logout clears it.
    ExpiryLinks expiry(h.time, &h.container);
    SessionLinks::install(*expiry.links);
    LogCapture log(QStringLiteral("AuthRedirectService"));
    h.backend.onJson("GET", QStringLiteral("/me"), 401,
                     apiFixture(QStringLiteral("unauthenticated_401.json")));
    auto refusedWith = [&h](const QString& sentToken) {
        h.tokens->setToken(sentToken);
        TaskResult<HttpResponse> call = finish(h.repo->get(QStringLiteral("/me")));
        EXPECT_TRUE(call.isDone() && call.hasFailed());
        try {
            call.get();
        } catch (...) {
            EXPECT_EQ(ExceptionHandler::handleException(std::current_exception()),
                      QString::fromUtf8(ExceptionHandler::sessionExpired));
        }
        // The condition is never true, so this runs the event loop for the full 50 ms and gives a
        // wrongly started teardown the chance to begin; the next line then gives it time to
        // finish.
        spinUntil([] { return false; }, 50);
        h.time.advance(1000);
    };

    // An empty token stands for a request sent before sign-in, the next one for a request left
    // over from another session.
    refusedWith(QString());
    refusedWith(QStringLiteral("previous-session-token"));
    EXPECT_EQ(expiry.logouts, 0);
    EXPECT_EQ(expiry.redirector->replacements, 0);
    EXPECT_EQ(log.count(QStringLiteral(
                  "401 for a request sent without the current session's token — the session "
                  "stays.")),
              2);

    // The current token refused: that session has ended.
    refusedWith(QString::fromLatin1(ApiHarness::token));
    // The same steps now lead to a logout, which shows that the zeros above come from the token
    // comparison and not from links that were not connected.
    EXPECT_EQ(expiry.logouts, 1);
    EXPECT_EQ(expiry.redirector->replacements, 1);
}
