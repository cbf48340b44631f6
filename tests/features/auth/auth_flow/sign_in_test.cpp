/*
 * Exercises the sign-in sequence and the form in front of it without any widget. The form holds
 * the typed values, refuses bad input before sending, and on submit passes them to the auth
 * controller. The controller clears the old session, fetches a push token, calls the server, hands
 * the device over and stores the new token. The harness stores, the push service and the replies
 * set up by answerLogged write to one event log, so the order of the steps can be read from
 * positions in that list, and a step that must not happen shows as a missing entry.
 */
#include "auth_flow_support.h"
#include "dev_log_capture.h"
#include "features/auth/domain/auth_identifier.h"
#include "features/auth/domain/auth_validators.h"
#include "features/auth/presentation/auth_form_notifier.h"
#include "features/auth/presentation/offered/auth_controller.h"
#include "features/auth/presentation/session_token_store.h"

namespace {

const AuthIdentifier alice{QStringLiteral("email"), QStringLiteral("alice@example.com")};

// Answers `path` from a fixture and notes the call in the harness's event log.
void answerLogged(AuthFlowHarness& h, const QString& path, int status, const char* fixture) {
    // The handler runs after this function has returned, so it captures copies and not the
    // caller's path by reference. The copied log handle still appends to the harness's own list,
    // and the body is read once and repeated for each call.
    EventLog events = h.log;
    const QJsonObject body = flowFixture(fixture);
    h.api.backend.on("POST", path, [events, path, status, body](const FakeHttpRequest&) {
        events->append(QStringLiteral("api ") + path);
        return FakeHttpReply::json(status, body);
    });
}

// The list holds the values the sign-in tests type or receive: address, token and code. A new
// secret in a test or fixture has to be added here to be looked for.
void expectNothingSecretIn(const QStringList& lines) {
    for (const QString& line : lines) {
        for (const char* secret : {"alice@example.com", "issued-session-token", "482913"}) {
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
        }
    }
}

AuthFormNotifier& form(AuthFlowHarness& h) {
    return h.container->read(authFormNotifierProvider);
}

} // namespace

TEST(SignIn, ClearsTheSessionFetchesThePushTokenSignsInHandsOverAndStoresInThatOrder) {
    AuthFlowHarness h;
    runTask(h.secure->write(QStringLiteral("token"), QStringLiteral("old-token")));
    // The stored owner u-0 differs from u-1 in the reply, which sends the hand-over down the path
    // that also wipes unsent work. Company c-9 must give way to the reply's c-1.
    runTask(h.prefs->saveString(QStringLiteral("last_session_user_id"), QStringLiteral("u-0")));
    runTask(h.prefs->saveString(QStringLiteral("company_id"), QStringLiteral("c-9")));
    h.log->clear();
    answerLogged(h, QStringLiteral("/login"), 200, "login_alice.json");
    DevLogCapture log;

    auto result = runTask(
        h.container->read(authControllerProvider).loginWithOtp(alice, QStringLiteral("482913")));

    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->isSuccess());
    // The token write is waited for by itself, not assumed to be done when the sign-in task
    // returns.
    ASSERT_TRUE(spinUntil([&] { return h.log->contains(QStringLiteral("secure write token")); }));
    const QStringList& events = *h.log;
    const auto at = [&events](const QString& event) { return events.indexOf(event); };
    const int cleared = at(QStringLiteral("secure remove token"));
    const int pushed = at(QStringLiteral("push register"));
    const int called = at(QStringLiteral("api /login"));
    const int handedOver = at(QStringLiteral("clear sync queue"));
    const int wipedWork = at(QStringLiteral("clear outbox"));
    const int stored = at(QStringLiteral("secure write token"));
    // indexOf gives the first position, or -1 for a missing entry. With the first step at 0 or
    // above and each later one greater than the one before, the chain also proves that none is
    // missing.
    EXPECT_GE(cleared, 0) << events.join(", ").toStdString();
    EXPECT_LT(cleared, pushed);
    EXPECT_LT(pushed, called);
    EXPECT_LT(called, handedOver);
    // Another user than the previous owner: the unsent work goes too.
    EXPECT_LT(handedOver, wipedWork);
    EXPECT_LT(wipedWork, stored);

    const auto requests = h.api.backend.requestsTo(QStringLiteral("/login"), "POST");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].jsonObject().value(QStringLiteral("device_token")).toString(),
              QStringLiteral("push-token-9"));
    EXPECT_EQ(h.secure->values.value(QStringLiteral("token")),
              QStringLiteral("issued-session-token"));
    const SessionState& session = h.container->read(sessionProvider).state();
    EXPECT_TRUE(session.isAuthenticated());
    EXPECT_EQ(session.user->id, QStringLiteral("u-1"));
    EXPECT_EQ(h.prefs->getString(QStringLiteral("last_session_user_id")), QStringLiteral("u-1"));
    EXPECT_EQ(h.prefs->getString(QStringLiteral("company_id")), QStringLiteral("c-1"));
    const auto& state = h.container->read(authControllerProvider).state();
    ASSERT_TRUE(state.hasValue() && state.value().has_value());
    EXPECT_EQ(state.value()->user->id, QStringLiteral("u-1"));
    expectNothingSecretIn(log.lines);
}

TEST(SignIn, GoesOnWithoutAPushTokenAndKeepsTheSameUsersWork) {
    AuthFlowHarness h;
    h.push->token.reset();
    runTask(h.prefs->saveString(QStringLiteral("last_session_user_id"), QStringLiteral("u-1")));
    answerLogged(h, QStringLiteral("/login"), 200, "login_alice.json");
    DevLogCapture log;

    auto result = runTask(
        h.container->read(authControllerProvider).loginWithOtp(alice, QStringLiteral("482913")));

    ASSERT_TRUE(result && result->isSuccess());
    const auto requests = h.api.backend.requestsTo(QStringLiteral("/login"), "POST");
    ASSERT_EQ(requests.size(), 1);
    // isNull() is true for a JSON null but not for an absent key, so the request must carry
    // device_token with an explicit null.
    EXPECT_TRUE(requests[0].jsonObject().value(QStringLiteral("device_token")).isNull());
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("AuthController: Pushy returned no device token (register failed or "
                       "timed out) — continuing login without push registration")))
        << log.lines.join('\n').toStdString();
    // The stored owner u-1 is also the user in the reply, so just the server caches go and unsent
    // work stays.
    EXPECT_EQ(h.clears(), AuthFlowHarness::serverCaches());
}

TEST(SignIn, AWrongCodeLeavesTheDeviceSignedOutAndTheFormShowsTheSignInMessage) {
    AuthFlowHarness h;
    runTask(h.secure->write(QStringLiteral("token"), QStringLiteral("old-token")));
    answerLogged(h, QStringLiteral("/login"), 422, "otp_invalid_422.json");
    form(h).onEmailChanged(QStringLiteral("alice@example.com"));
    form(h).onOtpChanged(QStringLiteral("111111"));

    auto ok = runTask(form(h).submit());

    ASSERT_TRUE(ok.has_value());
    // A refused code is reported as false from a task that finished, not as a failed task. The old
    // token is gone all the same, because the session is cleared before the request; a failed
    // sign-in does not bring the earlier session back.
    EXPECT_FALSE(*ok);
    // Login replaces the server's text with its own sentence, while registration below passes on
    // "The selected otp is invalid." from the same fixture.
    EXPECT_EQ(form(h).state().errorMessage,
              QStringLiteral("Login failed. Please check your OTP and try again."));
    EXPECT_FALSE(form(h).state().isSuccess);
    EXPECT_TRUE(h.container->read(authControllerProvider).state().hasError());
    EXPECT_FALSE(h.container->read(sessionProvider).state().isAuthenticated());
    EXPECT_FALSE(h.secure->values.contains(QStringLiteral("token")));
    // Nothing was handed over: the reply never came.
    EXPECT_TRUE(h.clears().isEmpty());
}

TEST(SignIn, RegistrationRunsTheSameSequenceAndReportsTheServersMessage) {
    AuthFlowHarness h;
    answerLogged(h, QStringLiteral("/register"), 200, "login_without_user.json");
    form(h).setMode(AuthMode::register_);
    // Six characters as typed but two once trimmed, so the minimum of three applies to the trimmed
    // name.
    form(h).onUsernameChanged(QStringLiteral("  Al  "));
    form(h).onEmailChanged(QStringLiteral("alice@example.com"));
    form(h).onOtpChanged(QStringLiteral("482913"));

    // Two characters after trimming.
    EXPECT_FALSE(*runTask(form(h).submit()));
    EXPECT_EQ(form(h).state().errorMessage,
              QStringLiteral("Username must be at least 3 characters"));

    form(h).onUsernameChanged(QStringLiteral("Alice"));
    ASSERT_TRUE(*runTask(form(h).submit()));
    EXPECT_TRUE(form(h).state().isSuccess);
    EXPECT_TRUE(h.container->read(sessionProvider).state().isAuthenticated());
    // Index 0 is the first request of all, so finding Alice there also shows that the refused
    // attempt before it sent nothing.
    EXPECT_EQ(h.api.backend.requestsTo(QStringLiteral("/register"), "POST")[0].field(
                  QStringLiteral("name")),
              QStringLiteral("Alice"));
    // A reply without a user id counts as another user.
    EXPECT_EQ(h.clears(), AuthFlowHarness::serverCaches() + AuthFlowHarness::localWork());
    EXPECT_EQ(h.prefs->getString(QStringLiteral("last_session_user_id")), QString());

    // A second harness gives the refusal a form and a session untouched by the success above.
    AuthFlowHarness refused;
    refused.api.backend.onJson("POST", QStringLiteral("/register"), 422,
                               flowFixture("otp_invalid_422.json"));
    AuthFormNotifier& again = form(refused);
    again.setMode(AuthMode::register_);
    again.onUsernameChanged(QStringLiteral("Alice"));
    again.onEmailChanged(QStringLiteral("alice@example.com"));
    again.onOtpChanged(QStringLiteral("482913"));
    EXPECT_FALSE(*runTask(again.submit()));
    EXPECT_EQ(again.state().errorMessage, QStringLiteral("The selected otp is invalid."));
    EXPECT_FALSE(again.state().isRequestingOtp);
}

TEST(AuthForm, ValidatesBeforeSendingAnything) {
    struct Case {
        const char* name;
        AuthMode mode;
        AuthIdentifierMethod method;
        QString username;
        QString identifier;
        std::optional<QString> error; // nothing: valid, the request goes out
    };
    // Limits are tested from both sides: 6 and 7 digits, 10 and 11 digits, 30 and 31 letters.
    // Blank input counts as missing, not as malformed. The phone cases expect keys such as
    // invalid_phone_number and the others whole sentences, compared with the state as it is.
    const Case cases[] = {
        {"6 digits",
         AuthMode::login,
         AuthIdentifierMethod::phone,
         {},
         "912345",
         QStringLiteral("invalid_phone_number")},
        {"7 digits", AuthMode::login, AuthIdentifierMethod::phone, {}, "9123456", std::nullopt},
        {"10 digits", AuthMode::login, AuthIdentifierMethod::phone, {}, "9123456789", std::nullopt},
        {"11 digits",
         AuthMode::login,
         AuthIdentifierMethod::phone,
         {},
         "91234567890",
         QStringLiteral("invalid_phone_number")},
        {"no phone",
         AuthMode::login,
         AuthIdentifierMethod::phone,
         {},
         "  ",
         QStringLiteral("enter_your_phone_number")},
        {"no e-mail",
         AuthMode::login,
         AuthIdentifierMethod::email,
         {},
         "",
         QStringLiteral("Please enter your email!")},
        {"bad e-mail",
         AuthMode::login,
         AuthIdentifierMethod::email,
         {},
         "a..b@example.com",
         QStringLiteral("Please enter a valid email!")},
        {"no user name", AuthMode::register_, AuthIdentifierMethod::email, " ", "alice@example.com",
         QStringLiteral("Please enter your username")},
        {"31 characters", AuthMode::register_, AuthIdentifierMethod::email, QString(31, 'a'),
         "alice@example.com", QStringLiteral("Username must be less than 30 characters")},
        {"30 characters", AuthMode::register_, AuthIdentifierMethod::email, QString(30, 'a'),
         "alice@example.com", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AuthFlowHarness h;
        h.api.backend.onJson("GET", QStringLiteral("/request-otp"), 200,
                             flowFixture("otp_sent.json"));
        AuthFormNotifier& f = form(h);
        // The mode goes first: a new mode starts the form over, so values entered before it could
        // be lost.
        f.setMode(c.mode);
        f.setIdentifierMethod(c.method);
        f.onUsernameChanged(c.username);
        if (c.method == AuthIdentifierMethod::phone) {
            f.onPhoneChanged(c.identifier);
        } else {
            f.onEmailChanged(c.identifier);
        }

        // This holds for the refused cases too. It says that the task ran to its end; the state
        // and the request count below say with what outcome.
        ASSERT_TRUE(runTask(f.requestOtp()));

        EXPECT_EQ(f.state().errorMessage, c.error);
        EXPECT_EQ(f.state().showOtp, !c.error.has_value());
        // An error and a request exclude each other: exactly one of the two is expected in each
        // case.
        EXPECT_EQ(h.api.backend.requestsTo(QStringLiteral("/request-otp")).size(), c.error ? 0 : 1);
    }
}

TEST(AuthForm, EmailRuleAndCountdownFormat) {
    // 64 + 1 + 251 + 4 = 320 characters, the longest address accepted here. Adding m turns the
    // ending into .comm, which is still all letters, so it is the length of 321 that gets refused.
    const QString local64 = QString(64, 'a');
    const QString long320 =
        local64 + QStringLiteral("@") + QString(251, 'b') + QStringLiteral(".com");
    ASSERT_EQ(long320.size(), 320);
    struct Case {
        QString email;
        bool valid;
    };
    const Case cases[] = {
        {QStringLiteral("alice@example.com"), true},
        {long320, true},
        {long320 + QStringLiteral("m"), false},
        {QStringLiteral("a..b@example.com"), false},
        {QStringLiteral(".alice@example.com"), false},
        {QStringLiteral("alice.@example.com"), false},
        {QStringLiteral("alice@example.c"), false},
        {QStringLiteral("alice@example"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!AuthValidators::validateEmail(c.email).has_value(), c.valid)
            << c.email.left(40).toStdString();
    }
    EXPECT_EQ(AuthValidators::formatTimerDuration(180), QStringLiteral("03:00"));
    EXPECT_EQ(AuthValidators::formatTimerDuration(59), QStringLiteral("00:59"));
    EXPECT_EQ(AuthValidators::formatTimerDuration(0), QStringLiteral("00:00"));
}

TEST(AuthForm, TheResendCountdownRunsThreeMinutesOnVirtualTimeAndRestartsOnResend) {
    AuthFlowHarness h;
    h.api.backend.onJson("GET", QStringLiteral("/request-otp"), 200, flowFixture("otp_sent.json"));
    AuthFormNotifier& f = form(h);
    f.onEmailChanged(QStringLiteral("alice@example.com"));
    ASSERT_TRUE(runTask(f.requestOtp()));
    ASSERT_TRUE(f.state().showOtp);
    EXPECT_EQ(f.formatTimerDuration(), QStringLiteral("03:00"));

    h.api.time.advance(1000);
    EXPECT_EQ(f.formatTimerDuration(), QStringLiteral("02:59"));
    // 1 s + 179 s = 180 s: the display has reached zero, but a resend is allowed only with the
    // second after it, at 181 s.
    h.api.time.advance(179'000);
    EXPECT_EQ(f.formatTimerDuration(), QStringLiteral("00:00"));
    EXPECT_FALSE(f.state().canResendOtp);
    h.api.time.advance(1000);
    EXPECT_TRUE(f.state().canResendOtp);

    // Switching the method is refused while the code step shows.
    f.setIdentifierMethod(AuthIdentifierMethod::phone);
    EXPECT_EQ(f.state().identifierMethod, AuthIdentifierMethod::email);

    // The same call serves the first request and the resend; it sets the display back to 180 s and
    // takes the permission to resend away again.
    ASSERT_TRUE(runTask(f.requestOtp()));
    EXPECT_EQ(f.formatTimerDuration(), QStringLiteral("03:00"));
    EXPECT_FALSE(f.state().canResendOtp);
    EXPECT_EQ(h.api.backend.requestsTo(QStringLiteral("/request-otp")).size(), 2);

    // A new mode stops the countdown and starts over.
    f.setMode(AuthMode::register_);
    // A countdown still running would show 02:55 after these five seconds.
    h.api.time.advance(5000);
    EXPECT_EQ(f.formatTimerDuration(), QStringLiteral("03:00"));
    EXPECT_FALSE(f.state().showOtp);
}

TEST(AuthForm, ACodeRequestFailureShowsTheServersMessageOrTheModesFallback) {
    AuthFlowHarness h;
    h.api.backend.onJson("GET", QStringLiteral("/request-otp"), 422,
                         flowFixture("otp_invalid_422.json"));
    AuthFormNotifier& f = form(h);
    f.onEmailChanged(QStringLiteral("alice@example.com"));
    ASSERT_TRUE(runTask(f.requestOtp()));
    // The form stays on the address step and is no longer marked as requesting, so the user can
    // try again.
    EXPECT_FALSE(f.state().showOtp);
    EXPECT_FALSE(f.state().isRequestingOtp);
    EXPECT_EQ(f.state().errorMessage, QStringLiteral("The selected otp is invalid."));
}

// The shell starts its first requests the moment the session is published; they must carry
// the new token whether the secure store answers at once, late, or not at all.
TEST(SignIn, TheNewSessionsFirstRequestCarriesItsTokenHoweverTheSecureStoreAnswers) {
    // How the secure store behaves during one sign-in: a delay in virtual milliseconds before a
    // write is done, or a refusal to write.
    struct Case {
        const char* name;
        std::int64_t writeDelayMs;
        bool refuseWrites;
    };
    const Case cases[] = {
        {"store answers at once", 0, false},
        {"store answers after 2 s", 2000, false},
        {"store refuses the token", 0, true},
    };
    for (const Case& c : cases) {
        AuthFlowHarness h;
        // The store counts its delay on the harness clock, so the 2 s pass by advancing that clock
        // and not by waiting.
        h.secure->time = &h.api.time;
        h.secure->writeDelayMs = c.writeDelayMs;
        h.secure->refuseWrites = c.refuseWrites;
        // The HTTP layer reads the token as the app wires it.
        h.api.links->tokenStore = std::make_shared<SessionTokenStore>(
            [&h] { return h.container.get(); }, std::make_shared<SecureTokenStore>(h.secure));
        answerLogged(h, QStringLiteral("/login"), 200, "login_alice.json");
        h.api.backend.onJson("GET", QStringLiteral("/company/list"), 200,
                             QJsonObject{{"data", QJsonArray()}});
        // Empty until the session is published, which lets the test tell "not started" from
        // "running". The listener can be called again while the session is signed in, and its
        // check for an empty value keeps it to one request.
        std::optional<TaskResult<HttpResponse>> companies;
        auto shell = h.container->listen(sessionProvider, [&h, &companies] {
            if (!companies && h.container->read(sessionProvider).state().isAuthenticated()) {
                companies.emplace(h.api.repo->get(QStringLiteral("/company/list")));
            }
        });
        DevLogCapture log;

        TaskResult<Result<LoginResponse>> signIn(
            h.container->read(authControllerProvider)
                .loginWithOtp(alice, QStringLiteral("482913")));
        ASSERT_TRUE(spinUntil([&] { return h.log->contains(QStringLiteral("api /login")); }))
            << c.name;
        if (c.writeDelayMs > 0) {
            // The write must have started before the clock moves, since time that passes earlier
            // would not count towards its delay.
            ASSERT_TRUE(spinUntil([&] { return h.secure->writesStarted > 0; })) << c.name;
            h.api.time.advance(c.writeDelayMs - 1);
            // At 1999 of 2000 ms the session must still be unpublished, because a request started
            // now would go out before the token is stored.
            EXPECT_FALSE(companies) << c.name << ": published before the token was stored";
            h.api.time.advance(1);
        }
        ASSERT_TRUE(spinUntil([&] { return signIn.isDone() && companies && companies->isDone(); }))
            << c.name;
        ASSERT_TRUE(signIn.get().isSuccess()) << c.name;
        EXPECT_FALSE(companies->hasFailed()) << c.name;

        const auto requests = h.api.backend.requestsTo(QStringLiteral("/company/list"), "GET");
        ASSERT_EQ(requests.size(), 1) << c.name;
        // In the refused case the secure store holds no token, so the header can only come from
        // the session in memory.
        EXPECT_EQ(requests[0].header("Authorization"), QByteArray("Bearer issued-session-token"))
            << c.name;
        EXPECT_TRUE(h.container->read(sessionProvider).state().isAuthenticated()) << c.name;
        // A refused write must not end the session it failed to store, so no scope reset is
        // expected in any case.
        EXPECT_EQ(h.scopeController->resets, 0) << c.name;
        const QString inMemoryLine = QStringLiteral(
            "could not store the token — the session is kept in memory for this run only");
        // filter() keeps the lines that contain the text. A refused write must give exactly one,
        // so the notice is neither lost nor repeated, and a successful write gives none.
        EXPECT_EQ(log.lines.filter(inMemoryLine).size(), c.refuseWrites ? 1 : 0) << c.name;
        EXPECT_EQ(h.secure->values.value(QStringLiteral("token")),
                  c.refuseWrites ? QString() : QStringLiteral("issued-session-token"))
            << c.name;
    }
}
