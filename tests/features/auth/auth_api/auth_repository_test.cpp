/*
 * Runs the auth repository against a fake backend and checks both sides of each call: the request
 * that goes out and the result, error or log lines that come back. Every test builds its own
 * AuthFixture, so requests, preferences and virtual time start fresh. The sign-in tests compare
 * whole JSON bodies and look for identifiers, codes and tokens in the log. The logout tests centre
 * on one rule: the stored user is dropped however the server call ends, be it success, error, late
 * answer or cancellation.
 */
#include "api_harness.h"
#include "json_fixture.h"

#include "base_repositories/api/http_request_error.h"
#include "core/device/device_repository.h"
#include "core/types/json_fields.h"
#include "dev_log_capture.h"
#include "fake_http_responder.h"
#include "features/auth/data/remote/auth_repository_impl.h"
#include "features/auth/domain/auth_enums.h"
#include "features/auth/domain/auth_identifier.h"
#include "features/auth/domain/login_response.h"
#include "test_dirs.h"
#include "test_env_path.h"
#include "utils/shared_pref_utils.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// The folder comes from the environment, so the tests do not depend on the directory they are
// started in.
QJsonValue fixture(const QString& name) {
    return jsonFixture(testEnvPath("AUTH_API_FIXTURES_DIR"), name);
}

// Fixed answers let the request bodies be compared as whole objects, device fields included.
class FixedDeviceRepository final : public DeviceRepository {
public:
    QCoro::Task<QString> getDeviceId() override { co_return QStringLiteral("machine-77"); }
    QCoro::Task<DeviceInfo> getDeviceInfo() override {
        co_return DeviceInfo{QStringLiteral("machine-77"), DevicePlatform::desktop,
                             QStringLiteral("Alice's Workstation")};
    }
    QCoro::Task<QString> getDeviceName() override {
        co_return QStringLiteral("Alice's Workstation");
    }
    DevicePlatform getPlatform() const override { return DevicePlatform::desktop; }
};

const AuthIdentifier aliceEmail{QStringLiteral("email"), QStringLiteral("alice@example.com")};
const AuthIdentifier alicePhone{QStringLiteral("phone"), QStringLiteral("912345678")};

// A repository on the harness's service, virtual time and a preference store of its own
// holding the profile's copy of the user.
struct AuthFixture {
    // The preferences are initialised before the user is stored, and the user is stored before the
    // repository exists, so each test starts with a profile copy that logout can remove.
    AuthFixture() {
        prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
        runTask(prefs->init());
        runTask(prefs->saveString(QString::fromLatin1(AuthRepositoryImpl::currentUserKey),
                                  QStringLiteral("{\"id\":\"u-1\"}")));
        // The service is handed over by reference from the harness. The repository is declared
        // last in this struct and is therefore destroyed before the harness.
        repository = std::make_unique<AuthRepositoryImpl>(
            *h.service, std::make_shared<FixedDeviceRepository>(), h.time, prefs);
    }

    // Looks only at whether the key has a value, not at its content.
    bool currentUserKept() const {
        return prefs->getString(QString::fromLatin1(AuthRepositoryImpl::currentUserKey))
            .has_value();
    }

    TestDirs dirs;
    ApiHarness h;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<AuthRepositoryImpl> repository;
};

// No secret of the exchange in any log line.
void expectNothingSecretIn(const QStringList& lines) {
    for (const QString& line : lines) {
        for (const char* secret : {"alice@example.com", "912345678", "482913",
                                   "issued-session-token", "session-token-1", "push-token-9"}) {
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
        }
    }
}

} // namespace

// Covers both identifier kinds and both OTP types. The identifier's field name becomes the query
// key, so the email case sends email and type, and the phone case sends phone and type.
TEST(AuthRepositoryRequestOtp, SendsTheIdentifierAndTypeAsQueryAndPassesTheBodyOn) {
    struct Case {
        AuthIdentifier identifier;
        OtpType type;
        const char* typeText;
        const char* logLine;
    };
    const Case cases[] = {
        {aliceEmail, OtpType::login, "login",
         "AuthRepositoryImpl: Requesting OTP for email: a***@example.com, type: login"},
        {alicePhone, OtpType::register_, "register",
         "AuthRepositoryImpl: Requesting OTP for phone: ***678, type: register"},
    };
    // A new fixture per case keeps the request count at one and prevents a route or log line of
    // the previous case from satisfying this one.
    for (const Case& c : cases) {
        AuthFixture f;
        f.h.backend.onJson("GET", QStringLiteral("/request-otp"), 200, fixture("otp_sent.json"));
        // The capture starts before the call, since lines logged earlier would not be in it.
        DevLogCapture log;

        auto result = runTask(f.repository->requestOtp(c.identifier, c.type));

        ASSERT_TRUE(result.has_value());
        ASSERT_TRUE(result->isSuccess());
        EXPECT_EQ(*result->data(), fixture("otp_sent.json"));
        const auto requests = f.h.backend.requestsTo(QStringLiteral("/request-otp"), "GET");
        ASSERT_EQ(requests.size(), 1);
        // Full decoding makes the comparison independent of how characters such as @ were escaped
        // in the URL.
        EXPECT_EQ(requests[0].query.queryItemValue(c.identifier.field, QUrl::FullyDecoded),
                  c.identifier.value);
        EXPECT_EQ(requests[0].query.queryItemValue(QStringLiteral("type")),
                  QLatin1String(c.typeText));
        // Exactly two items means that nothing besides the identifier and the type travels in the
        // URL.
        EXPECT_EQ(requests[0].query.queryItems().size(), 2);
        EXPECT_EQ(requests[0].bearerToken(), QLatin1String(ApiHarness::token));
        EXPECT_EQ(requests[0].header("X-DEVICE-ID"), ApiHarness::deviceId);
        EXPECT_TRUE(log.lines.contains(QLatin1String(c.logLine)))
            << log.lines.join('\n').toStdString();
        EXPECT_TRUE(
            log.lines.contains(QStringLiteral("AuthRepositoryImpl: OTP request status: 200")));
        expectNothingSecretIn(log.lines);
    }
}

// Runs the same login with and without a push token. A missing token is still sent, as a JSON
// null, and the log tells only whether one was present.
TEST(AuthRepositoryLogin, PostsTheDeviceAndCodeAndReadsTheSession) {
    struct Case {
        std::optional<QString> pushToken;
        QJsonValue sentToken;
        const char* presentLine;
    };
    const Case cases[] = {
        {std::nullopt, QJsonValue(QJsonValue::Null),
         "AuthRepositoryImpl: device_token present: false"},
        {QStringLiteral("push-token-9"), QJsonValue(QStringLiteral("push-token-9")),
         "AuthRepositoryImpl: device_token present: true"},
    };
    for (const Case& c : cases) {
        AuthFixture f;
        f.h.backend.onJson("POST", QStringLiteral("/login"), 200, fixture("login_success.json"));
        DevLogCapture log;

        auto reply =
            runTask(f.repository->loginWithOtp(aliceEmail, QStringLiteral("482913"), c.pushToken));

        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->token, QStringLiteral("issued-session-token"));
        ASSERT_TRUE(reply->user.has_value());
        EXPECT_EQ(reply->user->id, QStringLiteral("u-1"));
        EXPECT_EQ(reply->hasCompany, true);
        ASSERT_TRUE(reply->companies.has_value());
        EXPECT_EQ(reply->companies->size(), 2);
        ASSERT_TRUE(reply->currentCompany.has_value());
        EXPECT_EQ(reply->currentCompany->id, QStringLiteral("c-1"));

        const auto requests = f.h.backend.requestsTo(QStringLiteral("/login"), "POST");
        ASSERT_EQ(requests.size(), 1);
        // Comparing the whole object makes an extra key fail as well as a missing one. The
        // device_token key must therefore be there even when its value is null.
        const QJsonObject expected{
            {"email", "alice@example.com"},    {"otp", "482913"},
            {"device_id", "machine-77"},       {"platform", "desktop"},
            {"device", "Alice's Workstation"}, {"device_token", c.sentToken},
        };
        EXPECT_EQ(requests[0].jsonObject(), expected);
        EXPECT_TRUE(log.lines.contains(QLatin1String(c.presentLine)));
        EXPECT_TRUE(log.lines.contains(
            QStringLiteral("AuthRepositoryImpl: Logging in with OTP for email: a***@example.com")));
        expectNothingSecretIn(log.lines);
    }
}

// Unlike the login body, this one carries no platform or device name, and the identifier goes
// under phone because that is its field.
TEST(AuthRepositoryRegister, PostsNameIdentifierCodeAndDeviceIdOnlyAndLogsASummary) {
    AuthFixture f;
    f.h.backend.onJson("POST", QStringLiteral("/register"), 200,
                       fixture("register_without_companies.json"));
    DevLogCapture log;

    auto reply = runTask(f.repository->registerWithOtp(QStringLiteral("Bob"), alicePhone,
                                                       QStringLiteral("482913"), std::nullopt));

    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->user->id, QStringLiteral("u-2"));
    // A reply without companies leaves the optional empty rather than holding an empty list; the
    // log summary still prints it as companies=0.
    EXPECT_FALSE(reply->companies.has_value());
    const auto requests = f.h.backend.requestsTo(QStringLiteral("/register"), "POST");
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject expected{
        {"name", "Bob"},
        {"phone", "912345678"},
        {"otp", "482913"},
        {"device_id", "machine-77"},
        {"device_token", QJsonValue(QJsonValue::Null)},
    };
    EXPECT_EQ(requests[0].jsonObject(), expected);
    // Each text has to match a complete log line, in any order. The phone shows only its last
    // three digits and the token is replaced by asterisks, whereas the name and device id appear
    // as they are.
    const QStringList wanted = {
        "AuthRepositoryImpl: Device ID for registration: machine-77",
        "AuthRepositoryImpl: Verifying OTP and registering user: Bob, ***678",
        "AuthRepositoryImpl: Registration response: user=u-2, hasCompany=false, "
        "hasInvitation=true, companies=0, token=***",
    };
    for (const QString& line : wanted) {
        EXPECT_TRUE(log.lines.contains(line)) << line.toStdString() << "\n"
                                              << log.lines.join('\n').toStdString();
    }
    expectNothingSecretIn(log.lines);
}

// Separates two kinds of failure. A 422 status surfaces as a request error that keeps the
// response, while a 200 whose JSON has the wrong shape surfaces as JsonShapeError.
TEST(AuthRepositorySignIn, ErrorStatusesAndMalformedRepliesFailTheCall) {
    struct Case {
        const char* path;
        int status;
        const char* fixtureName;
        bool requestError; // else a reply shape error
    };
    // The malformed replies come with status 200, so the status check cannot catch them and the
    // parser has to.
    const Case cases[] = {
        {"/login", 422, "otp_invalid_422.json", true},
        {"/register", 422, "otp_invalid_422.json", true},
        {"/login", 200, "login_reply_list.json", false},
        {"/register", 200, "login_reply_list.json", false},
        {"/login", 200, "login_user_id_number.json", false},
    };
    for (const Case& c : cases) {
        AuthFixture f;
        const QString path = QLatin1String(c.path);
        f.h.backend.onJson("POST", path, c.status, fixture(QLatin1String(c.fixtureName)));
        // The result object keeps the failure, so the test can first see that the call failed and
        // then bring out the error to check its type.
        TaskResult<LoginResponse> result(
            path == QLatin1String("/login")
                ? f.repository->loginWithOtp(aliceEmail, QStringLiteral("482913"), std::nullopt)
                : f.repository->registerWithOtp(QStringLiteral("Bob"), aliceEmail,
                                                QStringLiteral("482913"), std::nullopt));
        ASSERT_TRUE(spinUntil([&] { return result.isDone(); })) << c.fixtureName;
        ASSERT_TRUE(result.hasFailed()) << c.path << " " << c.fixtureName;
        if (c.requestError) {
            const auto error = requestErrorOf(result);
            ASSERT_TRUE(error.has_value()) << c.fixtureName;
            EXPECT_EQ(error->kind(), HttpErrorKind::BadResponse);
            EXPECT_EQ(error->response()->statusCode, c.status);
        } else {
            // Calling get on a failed result throws the stored error again, which exposes its
            // exact type.
            EXPECT_THROW(result.get(), JsonShapeError) << c.path << " " << c.fixtureName;
        }
    }
}

TEST(AuthRepositoryLogout, RevokesTheServerSessionAndDropsTheProfileCopy) {
    AuthFixture f;
    f.h.backend.onJson("POST", QStringLiteral("/logout"), 200, fixture("logout_success.json"));
    DevLogCapture log;

    auto done = runTask(f.repository->logout());

    ASSERT_TRUE(done.has_value());
    const auto requests = f.h.backend.requestsTo(QStringLiteral("/logout"), "POST");
    ASSERT_EQ(requests.size(), 1);
    // The request has no body; what identifies the session is the bearer token checked next.
    EXPECT_TRUE(requests[0].body.isEmpty());
    EXPECT_EQ(requests[0].bearerToken(), QLatin1String(ApiHarness::token));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("AuthRepositoryImpl: server session revoked")));
    EXPECT_FALSE(f.currentUserKept());
    // Logout starts a time limit next to the request. Nothing may be left on the virtual clock
    // once the call has finished.
    EXPECT_EQ(f.h.time.pendingTimers(), 0);
}

// The two outcomes are independent: the caller sees the 500 as an error, and the stored user is
// gone all the same. The success line must not be logged.
TEST(AuthRepositoryLogout, AFailedRevocationStillDropsTheProfileCopyAndReachesTheCaller) {
    AuthFixture f;
    f.h.backend.onJson("POST", QStringLiteral("/logout"), 500, QJsonObject{});
    DevLogCapture log;

    TaskResult<void> result(f.repository->logout());

    ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));
    const auto error = requestErrorOf(result);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), HttpErrorKind::BadResponse);
    EXPECT_FALSE(f.currentUserKept());
    EXPECT_FALSE(log.lines.contains(QStringLiteral("AuthRepositoryImpl: server session revoked")));
}

// Logout has to finish its local part even when its repository is destroyed in the middle of the
// call, so the code that runs after the reply cannot rely on the repository object.
TEST(AuthRepositoryLogout, AnAnswerAfterTheRepositoryWentStillEndsTheSessionLocally) {
    AuthFixture f;
    QPointer<FakeHttpResponder> held;
    f.h.backend.onDeferred("POST", QStringLiteral("/logout"),
                           [&held](const FakeHttpRequest&, FakeHttpResponder* r) { held = r; });

    TaskResult<void> result(f.repository->logout());
    // Waiting for the responder proves that the request has reached the server. Only then does the
    // reset fall between sending and answering.
    ASSERT_TRUE(spinUntil([&] { return !held.isNull(); }));
    // The signed-out container takes the repository with it while the server works.
    f.repository.reset();
    held->send(FakeHttpReply::json(200, fixture("logout_success.json")));

    ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));
    // The fixture shares ownership of the preferences, so they can still be read after the
    // repository is gone.
    EXPECT_FALSE(f.currentUserKept());
    EXPECT_EQ(f.h.time.pendingTimers(), 0) << "the time budget outlived the call";
}

// Checks the limit on both sides of its edge: at 4999 ms the call is still open and the user still
// stored, and one more millisecond, 5000 in all, ends both.
TEST(AuthRepositoryLogout, AServerThatDoesNotAnswerIsCancelledAfterFiveSeconds) {
    AuthFixture f;
    // The handler ignores its responder, so the request stays open until the client gives up.
    f.h.backend.onDeferred("POST", QStringLiteral("/logout"),
                           [](const FakeHttpRequest&, FakeHttpResponder*) {});
    DevLogCapture log;

    TaskResult<void> result(f.repository->logout());
    ASSERT_TRUE(spinUntil([&] { return f.h.backend.requests().size() == 1; }));
    // Let the request swap its connect time-out for the receive time-out.
    ASSERT_TRUE(spinUntil([&] { return f.h.time.nextDueInMs() == 5000; }));

    f.h.time.advance(4999);
    // The condition never becomes true, so this just lets the event loop run briefly. A call that
    // ended too early would then show up in the next check.
    spinUntil([] { return false; }, 20);
    EXPECT_FALSE(result.isDone());
    EXPECT_TRUE(f.currentUserKept());

    f.h.time.advance(1);
    ASSERT_TRUE(spinUntil([&] { return result.isDone(); }));
    const auto error = requestErrorOf(result);
    ASSERT_TRUE(error.has_value());
    // Running out of time is reported as a cancellation, not as a time-out kind, and the stored
    // user is still dropped.
    EXPECT_EQ(error->kind(), HttpErrorKind::Cancelled);
    EXPECT_FALSE(f.currentUserKept());
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("AuthRepositoryImpl: logout revoke exceeded time budget")));
}
