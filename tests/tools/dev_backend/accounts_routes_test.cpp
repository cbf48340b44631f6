/*
 * Drives the development backend's account, company, settings, voice key and profile routes over
 * HTTP and checks status codes, message texts and the state left behind. The fixture seeds and
 * starts a new backend for each test, and requests go through one helper that waits in an event
 * loop for the reply. Signing in takes two requests, one to issue a code and one to spend it, with
 * the code read directly from the backend in between. The token returned then goes with later
 * calls. Tests that expect a pushed event confirm their channel subscription before making the
 * request that causes it.
 */
#include "dev_accounts.h"
#include "dev_world.h"
#include "fake_backend.h"
#include "pusher_test_client.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Two seeded users. The phone number is held without its leading zero, so a test can add the zero
// and check that both forms reach the same user.
const QString kAungEmail = QStringLiteral("aungminthu@shwepyitrading.com.mm");
const QString kSuPhone = QStringLiteral("9790012345");

// What one request gave back. A body that is not a JSON object leaves json empty, and looking up a
// key in it then yields an undefined value that fails the comparison instead of stopping the test.
struct Reply {
    int status = 0;
    QJsonObject json;
};

// The seeded world behind a real loopback server, driven with QNetworkAccessManager.
class DevAccountsRoutes : public ::testing::Test {
protected:
    // The world is seeded before the server starts, so the first request already finds its users
    // and companies. A failed start is fatal here, and GoogleTest then skips the test body. The
    // proxy is turned off so that a system proxy cannot take the loopback requests.
    void SetUp() override {
        seedWorld(backend_);
        ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        nam_.setProxy(QNetworkProxy::NoProxy);
    }

    // Sends one request and waits for its reply, which lets the tests read as straight sequences.
    // The body goes out as given, even when it is not valid JSON, and the verb is free, so DELETE
    // uses the same path as GET and POST.
    Reply send(const QByteArray& verb, const QString& pathAndQuery, const QByteArray& body = {},
               const QString& token = {}) {
        QNetworkRequest request(QUrl(backend_.httpBaseUrl() + pathAndQuery));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // An empty token sends no Authorization header at all, which is how the tests act as a
        // caller who is not signed in.
        if (!token.isEmpty()) {
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        }
        QNetworkReply* reply = nam_.sendCustomRequest(request, verb, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Gives up after 10 seconds, so a reply that never comes fails the test instead of hanging
        // it. The loop is the timer's context object, so a timer still pending when this method
        // returns is dropped with it.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        // A reply that finished before exec() would have sent its quit to a loop that was not
        // running, and the wait would then last the full 10 seconds.
        if (!reply->isFinished()) {
            loop.exec();
        }
        Reply result;
        // Without an HTTP answer, as when the connection is refused, the attribute is invalid and
        // toInt() gives 0, which matches none of the expected codes.
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.json = QJsonDocument::fromJson(reply->readAll()).object();
        // The manager does not delete replies by itself after they finish, so each one is released
        // here, once its body has been read.
        reply->deleteLater();
        return result;
    }
    Reply get(const QString& path, const QString& token = {}) {
        return send("GET", path, {}, token);
    }
    Reply post(const QString& path, const QJsonObject& body, const QString& token = {}) {
        return send("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), token);
    }

    // Asks for a code and returns the one the backend issued (it is only printed).
    QString requestCode(const QString& field, const QString& value, const QString& type) {
        QUrlQuery query{{field, value}, {"type", type}};
        const Reply reply = get("/request-otp?" + query.toString(QUrl::FullyEncoded));
        EXPECT_EQ(reply.status, 200) << QJsonDocument(reply.json).toJson().toStdString();
        DevAccounts::Identifier identifier{field, value};
        // The lookup has to use the number as the backend keeps it: a typed 09790012345 is looked
        // up as 9790012345. Only phone values are changed, so an e-mail address that begins with 0
        // stays whole.
        if (field == QLatin1String("phone") && value.startsWith(u'0')) {
            identifier.value = value.mid(1); // the backend drops a typed trunk zero
        }
        // When no code is pending for this type and identifier the result is an empty text. The
        // caller's next request then fails on its status, so the helper needs no error path of its
        // own.
        return DevAccounts::of(backend_).pendingCode(type, identifier).value_or(QString());
    }

    // Runs the whole sign-in: request a code, then spend it together with the device details. The
    // device id and name sent here are the ones the tests later look for in the user's device list
    // and last login.
    Reply login(const QString& field, const QString& value) {
        const QString code = requestCode(field, value, "login");
        return post("/login", {{field, value},
                               {"otp", code},
                               {"device_id", "device-a"},
                               {"platform", "desktop"},
                               {"device", "Test PC"},
                               {"device_token", QJsonValue::Null}});
    }

    // The status check is not fatal, because a method that returns a value cannot use ASSERT.
    // After a failed sign-in the token is empty and the later calls go out unauthenticated.
    QString signIn(const QString& field, const QString& value) {
        const Reply reply = login(field, value);
        EXPECT_EQ(reply.status, 200);
        return reply.json.value("token").toString();
    }

    // Collects ids in the order received, so comparing the list checks order and membership
    // together. An id sent as a number becomes an empty text here and fails the comparison as
    // well.
    static QStringList ids(const QJsonArray& companies) {
        QStringList list;
        for (const QJsonValue& c : companies) {
            list.append(c.toObject().value("id").toString());
        }
        return list;
    }

    FakeBackend backend_;
    QNetworkAccessManager nam_;
};

TEST_F(DevAccountsRoutes, SignInGivesTokenUserAndCompaniesWithPendingRegistration) {
    const Reply reply = login("email", kAungEmail);
    ASSERT_EQ(reply.status, 200);
    const QJsonObject& body = reply.json;
    EXPECT_FALSE(body.value("token").toString().isEmpty());
    const QJsonObject user = body.value("user").toObject();
    EXPECT_EQ(user.value("id"), QJsonValue("1")); // ids are texts: a number fails the app's read
    EXPECT_EQ(user.value("email").toString(), kAungEmail);
    EXPECT_EQ(user.value("role").toString(), "owner");
    // Two seeded devices and the one just signed in with, the current one.
    const QJsonArray devices = user.value("active_devices").toArray();
    // Fatal, because the checks below read fixed positions and would say little about a list of
    // another length.
    ASSERT_EQ(devices.size(), 3);
    EXPECT_EQ(devices[2].toObject().value("device_id").toString(), "device-a");
    EXPECT_TRUE(devices[2].toObject().value("is_current").toBool());
    EXPECT_FALSE(devices[0].toObject().value("is_current").toBool());
    EXPECT_EQ(user.value("last_login").toObject().value("device").toString(), "Test PC");
    EXPECT_TRUE(body.value("has_company").toBool());
    EXPECT_FALSE(body.value("has_invitation").toBool());

    const QJsonArray companies = body.value("companies").toArray();
    // The first three seeded companies stand for three cases: 1 is owned, 2 is a registration
    // still waiting for approval, and 3 is a membership that cannot be cancelled this way. Later
    // tests rely on these ids.
    ASSERT_EQ(ids(companies), QStringList({"1", "2", "3"}));
    const QJsonObject owned = companies[0].toObject();
    // An exact count, so a field added to or dropped from the company object shows up here even
    // when no other check reads it.
    EXPECT_EQ(owned.size(), 18);
    EXPECT_EQ(owned.value("role").toObject().value("system_type").toString(), "owner");
    EXPECT_FALSE(owned.value("can_cancel_registration").toBool());
    EXPECT_TRUE(companies[1].toObject().value("can_cancel_registration").toBool());
    EXPECT_FALSE(companies[2].toObject().value("can_cancel_registration").toBool());
    EXPECT_EQ(body.value("current_company").toObject().value("id").toString(), "1");

    // A code is good for one sign-in only.
    const QString code = requestCode("email", kAungEmail, "login");
    // Only the identifier and the code are sent this time, so the device fields are shown to be
    // optional.
    EXPECT_EQ(post("/login", {{"email", kAungEmail}, {"otp", code}}).status, 200);
    const Reply again = post("/login", {{"email", kAungEmail}, {"otp", code}});
    EXPECT_EQ(again.status, 422);
    EXPECT_EQ(again.json.value("message").toString(), "The OTP is invalid.");
}

TEST_F(DevAccountsRoutes, RefusedCodesAndIdentifiersGiveAMessage) {
    const QString code = requestCode("email", kAungEmail, "login");
    // Picks a code that is certain to differ from the issued one: 000000 normally, or 111111 if
    // the issued code happens to be 000000.
    const QString wrong = code == "000000" ? "111111" : "000000";
    // A valid code, but issued for registration. Posting it to /login below shows that a code is
    // tied to the type it was requested for.
    const QString registerCode = requestCode("email", "new@example.com", "register");
    struct Case {
        const char* name;
        QByteArray verb;
        QString path;
        QByteArray body;
        int status;
        QString message;
    };
    // Bodies are raw bytes so that a case can send broken JSON. The pieces around a code join into
    // one object, for example {"email":"...","otp":"000000"}. A body that cannot be parsed counts
    // as one without fields, which is why it gets the same message as a request with no
    // identifier.
    const QList<Case> cases = {
        {"wrong code", "POST", "/login",
         R"({"email":"aungminthu@shwepyitrading.com.mm","otp":")" + wrong.toUtf8() + R"("})", 422,
         "The OTP is invalid."},
        {"code of the other kind", "POST", "/login",
         R"({"email":"new@example.com","otp":")" + registerCode.toUtf8() + R"("})", 422,
         "The OTP is invalid."},
        {"no code", "POST", "/login", R"({"email":"aungminthu@shwepyitrading.com.mm"})", 422,
         "The otp field is required."},
        {"not JSON", "POST", "/login", "{not json", 422, "enter_your_phone_number"},
        {"no identifier", "GET", "/request-otp?type=login", {}, 422, "enter_your_phone_number"},
        {"short phone",
         "GET",
         "/request-otp?phone=12345&type=login",
         {},
         422,
         "invalid_phone_number"},
        {"bad e-mail",
         "GET",
         "/request-otp?email=nobody&type=login",
         {},
         422,
         "The email must be a valid email address."},
        {"bad type",
         "GET",
         "/request-otp?email=a%40b.mm&type=reset",
         {},
         422,
         "The selected type is invalid."},
        {"unknown user",
         "GET",
         "/request-otp?email=nobody%40example.com&type=login",
         {},
         404,
         "No account uses this email address."},
        {"taken on registration",
         "GET",
         "/request-otp?phone=09421234567&type=register",
         {},
         422,
         "This phone number has already been taken."},
        {"short name", "POST", "/register", R"({"name":"Zy","email":"zy@example.com","otp":"1"})",
         422, "The name must be between 3 and 30 characters."},
    };
    // The cases share one backend and run in order. The trace puts the case's name into a failure
    // message, as the loop would otherwise report the same place for each of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = send(c.verb, c.path, c.body);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.json.value("message").toString(), c.message);
    }
    // The wrong tries did not use up the code.
    EXPECT_EQ(post("/login", {{"email", kAungEmail}, {"otp", code}}).status, 200);
}

TEST_F(DevAccountsRoutes, ExpiredCodeIsRefused) {
    // With a lifetime of zero the code has run out by the time it is posted, so the test needs no
    // waiting. The refusal differs from that of a wrong code: it tells the user to request a new
    // one.
    DevAccounts::of(backend_).setCodeLifetime(std::chrono::milliseconds(0));
    const QString code = requestCode("email", kAungEmail, "login");
    const Reply reply = post("/login", {{"email", kAungEmail}, {"otp", code}});
    EXPECT_EQ(reply.status, 422);
    EXPECT_EQ(reply.json.value("message").toString(),
              "The OTP has expired. Please request a new one.");
    // The refusal also lists its texts per field under "errors", here one entry for "otp".
    EXPECT_EQ(reply.json.value("errors").toObject().value("otp").toArray().size(), 1);
}

TEST_F(DevAccountsRoutes, RegistrationMakesAUserWithoutCompanies) {
    const QString code = requestCode("email", "kyawzin@example.com", "register");
    // The name is sent with blanks around it and comes back trimmed, as the check on the stored
    // name shows.
    const Reply reply = post("/register", {{"name", "  Kyaw Zin Oo "},
                                           {"email", "kyawzin@example.com"},
                                           {"otp", code},
                                           {"device_id", "device-b"},
                                           {"device_token", QJsonValue::Null}});
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json.value("user").toObject().value("name").toString(), "Kyaw Zin Oo");
    EXPECT_FALSE(reply.json.value("has_company").toBool());
    // The type is checked first, because toArray() turns a missing or null value into an empty
    // array and the emptiness check alone would pass for those too.
    EXPECT_TRUE(reply.json.value("companies").isArray());
    EXPECT_TRUE(reply.json.value("companies").toArray().isEmpty());
    EXPECT_TRUE(reply.json.value("current_company").isNull());
    const QString token = reply.json.value("token").toString();
    // With no company the list is an empty array, while the settings have no current company to
    // belong to and answer 404.
    EXPECT_TRUE(get("/company/list", token).json.value("data").toArray().isEmpty());
    EXPECT_EQ(get("/company/settings", token).status, 404);

    // The new user now signs in like the seeded ones.
    EXPECT_EQ(login("email", "kyawzin@example.com").status, 200);
}

TEST_F(DevAccountsRoutes, CompanyRoutesWantASignedInUser) {
    const QString token = signIn("email", kAungEmail);
    // Signing out revokes the token, which then serves below as one that was once valid.
    EXPECT_EQ(post("/logout", {}, token).status, 200);
    // Three ways of not being signed in: no header, a token that was never issued, and a revoked
    // one. Each is tried on the 8 routes, which makes 24 requests with the same expected answer.
    const QStringList tokens = {QString(), "1|not-a-token", token /* revoked */};
    const QList<QPair<QByteArray, QString>> routes = {
        {"GET", "/company/list"},      {"POST", "/company/register"},
        {"POST", "/company/switch"},   {"POST", "/company/update-detail/1"},
        {"DELETE", "/company/2"},      {"GET", "/company/settings"},
        {"POST", "/company/settings"}, {"POST", "/logout"}};
    for (const QString& t : tokens) {
        for (const auto& [verb, path] : routes) {
            SCOPED_TRACE((verb + " " + path.toUtf8() + " token " + t.toUtf8()).toStdString());
            // One body serves the whole table, although it does not suit each route. The expected
            // 401 therefore also shows that the token is checked before the fields and before the
            // company is looked up.
            const Reply reply = send(verb, path, R"({"name":"X","company_id":"1"})", t);
            EXPECT_EQ(reply.status, 401);
            EXPECT_EQ(reply.json.value("message").toString(), "Unauthenticated.");
        }
    }
}

TEST_F(DevAccountsRoutes, RegisterSwitchAndUpdateACompany) {
    const QString token = signIn("email", kAungEmail);

    PusherTestClient socket;
    // The channel is private, so its subscription must be signed for this very connection: the
    // socket id has to be known before the auth token can be made. The number that ends the
    // channel name is the id of the signed-in user.
    const QString socketId = socket.connectTo(backend_.socketUrl(), backend_.appKey());
    const QString channel = "private-App.Models.User.1";
    socket.subscribe(channel, backend_.authToken(socketId, channel));
    // Registering before the subscription is confirmed could send the event while nobody is
    // listening, and the wait for it further down would fail.
    ASSERT_FALSE(socket.waitForEvent("pusher_internal:subscription_succeeded").isEmpty());

    const Reply created = post("/company/register", {{"name", "Yadanar Tech Co., Ltd."}}, token);
    ASSERT_EQ(created.status, 201);
    const QJsonObject company = created.json.value("company").toObject();
    // The backend picks the id, so the rest of the test uses this value and not a fixed number.
    const QString id = company.value("id").toString();
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(company.value("name").toString(), "Yadanar Tech Co., Ltd.");
    EXPECT_EQ(company.value("owner_name").toString(), "Aung Min Thu");

    const QJsonObject announced = socket.waitForEvent("NewCompany");
    // The event's "data" is itself a text holding JSON, as in the Pusher protocol, so it is parsed
    // a second time. The object inside has a "data" member of its own with the company.
    const QJsonObject payload =
        QJsonDocument::fromJson(announced.value("data").toString().toUtf8()).object();
    EXPECT_EQ(payload.value("data").toObject().value("id").toString(), id);

    EXPECT_EQ(ids(get("/company/list", token).json.value("data").toArray()),
              QStringList({"1", "2", "3", id}));
    // The search ignores case: "yadanar" finds "Yadanar Tech Co., Ltd.".
    EXPECT_EQ(ids(get("/company/list?search=yadanar", token).json.value("data").toArray()),
              QStringList({id}));
    // Only company 1 falls inside 2023, so both the older companies 2 and 3 and the one just
    // registered are filtered out.
    EXPECT_EQ(ids(get("/company/list?start_date=2023-01-01&end_date=2023-12-31", token)
                      .json.value("data")
                      .toArray()),
              QStringList({"1"}));

    // Makes the new company the current one, which the settings calls below depend on, since they
    // name no company themselves.
    const Reply switched = post("/company/switch", {{"company_id", id}}, token);
    ASSERT_EQ(switched.status, 200);
    EXPECT_EQ(switched.json.value("data").toObject().value("id").toString(), id);

    const Reply updated =
        post("/company/update-detail/" + id,
             {{"name", "Yadanar Tech"}, {"llm_config_mode", "individual"}, {"upload_id", "up-7"}},
             token);
    ASSERT_EQ(updated.status, 200);
    const QJsonObject data = updated.json.value("data").toObject();
    EXPECT_EQ(data.value("name").toString(), "Yadanar Tech");
    EXPECT_EQ(data.value("llm_config_mode").toString(), "individual");
    // The id of the upload has to show up in the profile address, which proves that the picture
    // sent with the update was taken over.
    EXPECT_TRUE(data.value("profile").toString().contains("up-7"));

    // Settings follow the current company.
    const Reply stored =
        post("/company/settings", {{"key", "chatting_policy"}, {"value", "restrict"}}, token);
    ASSERT_EQ(stored.status, 200);
    EXPECT_EQ(stored.json.value("data").toObject(),
              QJsonObject({{"key", "chatting_policy"}, {"value", "restrict"}}));
    // Reads the settings back with a new request, so the check covers what was stored and not just
    // the echo in the reply above.
    const QJsonArray settings = get("/company/settings", token).json.value("data").toArray();
    EXPECT_TRUE(
        settings.contains(QJsonObject({{"key", "chatting_policy"}, {"value", "restrict"}})));
    // Back in company 1 the same key still reads non_restrict, so the value saved a moment ago
    // went to the new company alone.
    ASSERT_EQ(post("/company/switch", {{"company_id", "1"}}, token).status, 200);
    EXPECT_TRUE(
        get("/company/settings", token)
            .json.value("data")
            .toArray()
            .contains(QJsonObject({{"key", "chatting_policy"}, {"value", "non_restrict"}})));

    // After signing in again the session names the new company too.
    EXPECT_EQ(ids(login("email", kAungEmail).json.value("companies").toArray()),
              QStringList({"1", "2", "3", id}));
}

TEST_F(DevAccountsRoutes, EachUserActsOnTheirOwnCompaniesOnly) {
    // The two users stay signed in side by side, each with a token of their own, so one table can
    // mix requests from both.
    const QString su = signIn("phone", "0" + kSuPhone); // a typed trunk zero is accepted
    const QString aung = signIn("email", kAungEmail);
    struct Case {
        const char* name;
        QString token;
        QByteArray verb;
        QString path;
        QJsonObject body;
        int status;
        QString message;
    };
    // Another user's company answers 404, as if it did not exist, while a company the user is tied
    // to but may not act in answers 403. The remaining cases are refused for their content with
    // 422. The company id is accepted as a text or as a number: the pending case sends 2, others
    // send "1".
    const QList<Case> cases = {
        {"switch to another's company",
         su,
         "POST",
         "/company/switch",
         {{"company_id", "1"}},
         404,
         "Company not found."},
        {"update another's company",
         su,
         "POST",
         "/company/update-detail/1",
         {{"name", "X"}},
         404,
         "Company not found."},
        {"cancel in another's company", su, "DELETE", "/company/2", {}, 404, "Company not found."},
        {"switch to a pending registration",
         aung,
         "POST",
         "/company/switch",
         {{"company_id", 2}},
         403,
         "Your registration in this company is still pending."},
        {"update as a pending member",
         aung,
         "POST",
         "/company/update-detail/2",
         {{"name", "X"}},
         403,
         "Only the company owner can change the company."},
        {"cancel an active membership",
         aung,
         "DELETE",
         "/company/1",
         {},
         422,
         "Only a pending registration can be cancelled."},
        {"switch without an id",
         aung,
         "POST",
         "/company/switch",
         {},
         422,
         "The company id field is required."},
        {"update with nothing",
         aung,
         "POST",
         "/company/update-detail/1",
         {},
         422,
         "no_fields_to_update"},
        {"update with an empty name",
         aung,
         "POST",
         "/company/update-detail/1",
         {{"name", " "}},
         422,
         "The name must be between 1 and 100 characters."},
        {"update with a number as name",
         aung,
         "POST",
         "/company/update-detail/1",
         {{"name", 5}},
         422,
         "The name must be a string."},
        {"update with an unknown mode",
         aung,
         "POST",
         "/company/update-detail/1",
         {{"llm_config_mode", "team"}},
         422,
         "The llm config mode must be company or individual."},
        {"register without a name",
         aung,
         "POST",
         "/company/register",
         {},
         422,
         "The name must be between 1 and 100 characters."},
        {"setting with an unknown value",
         aung,
         "POST",
         "/company/settings",
         {{"key", "transparency_policy"}, {"value", "open"}},
         422,
         "The value of transparency_policy must be one of: transparency, privacy."},
        {"setting without a key",
         aung,
         "POST",
         "/company/settings",
         {{"value", "x"}},
         422,
         "The key field is required."},
        {"bad list date",
         aung,
         "GET",
         "/company/list?start_date=soon",
         {},
         422,
         "The start_date is not a valid date."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty object is sent as {} even with GET and DELETE.
        const Reply reply =
            send(c.verb, c.path, QJsonDocument(c.body).toJson(QJsonDocument::Compact), c.token);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.json.value("message").toString(), c.message);
    }

    // The first user's companies 1 and 2 must not appear in this list; company 3 is the one the
    // two users share.
    const QJsonArray suCompanies = get("/company/list", su).json.value("data").toArray();
    ASSERT_EQ(ids(suCompanies), QStringList({"3"}));
    // Arrays compare in order, so this fixes the sequence of the settings as well as their values.
    // No switch has succeeded for this user, so these belong to the company she started in.
    EXPECT_EQ(get("/company/settings", su).json.value("data").toArray(),
              QJsonArray({QJsonObject{{"key", "chatting_policy"}, {"value", "restrict"}},
                          QJsonObject{{"key", "transparency_policy"}, {"value", "privacy"}}}));
    // Nothing of user 1's world changed.
    EXPECT_EQ(get("/company/list", aung).json.value("data").toArray()[0].toObject().value("name"),
              QJsonValue("Shwe Pyi Trading Co., Ltd."));
}

TEST_F(DevAccountsRoutes, CancellingAPendingRegistrationLeavesTheCompany) {
    const QString token = signIn("email", kAungEmail);
    const Reply cancelled = send("DELETE", "/company/2", {}, token);
    ASSERT_EQ(cancelled.status, 200);
    EXPECT_EQ(cancelled.json.value("message").toString(), "Registration cancelled successfully.");
    EXPECT_EQ(ids(get("/company/list", token).json.value("data").toArray()),
              QStringList({"1", "3"}));
    // A second cancel finds no registration any more and gets 404, not the 422 given for an active
    // membership.
    EXPECT_EQ(send("DELETE", "/company/2", {}, token).status, 404);
}

} // namespace

TEST_F(DevAccountsRoutes, PolicyCompaniesReadTheFallbacksAndOneSettingKeyCanBeMadeToFail) {
    // This user's companies hold the unusual settings. They are found by name, so the test does
    // not depend on the ids the seeding gave them.
    const QString thiri = signIn("email", "thiriaung@yomacraft.com.mm");
    QHash<QString, QString> idByName;
    for (const QJsonValue& c : get("/company/list", thiri).json.value("data").toArray()) {
        idByName.insert(c.toObject().value("name").toString(), c.toObject().value("id").toString());
    }
    ASSERT_TRUE(idByName.contains("Yoma Craft Studio"));
    ASSERT_TRUE(idByName.contains("Bago Rice Traders"));
    ASSERT_EQ(post("/company/switch", {{"company_id", idByName.value("Yoma Craft Studio")}}, thiri)
                  .status,
              200);
    // A company with nothing stored returns an empty list; the backend does not fill in defaults,
    // so the reader has to supply them.
    EXPECT_TRUE(get("/company/settings", thiri).json.value("data").toArray().isEmpty());
    ASSERT_EQ(post("/company/switch", {{"company_id", idByName.value("Bago Rice Traders")}}, thiri)
                  .status,
              200);
    // Seeded values come back exactly as stored, including the capital letter in "Restrict", so a
    // client has to cope with spellings other than those it saves.
    const QJsonArray bago = get("/company/settings", thiri).json.value("data").toArray();
    EXPECT_TRUE(bago.contains(QJsonObject({{"key", "chatting_policy"}, {"value", "Restrict"}})));
    EXPECT_TRUE(bago.contains(QJsonObject({{"key", "transparency_policy"}, {"value", ""}})));

    // The debug route needs no token. It makes saves of one named key answer 500 while other keys
    // still store, so a client can be tried against a half-failed save.
    ASSERT_EQ(post("/debug/company-settings", {{"fail_key", "chatting_policy"}}).status, 200);
    EXPECT_EQ(post("/company/settings", {{"key", "chatting_policy"}, {"value", "restrict"}}, thiri)
                  .status,
              500);
    EXPECT_EQ(
        post("/company/settings", {{"key", "transparency_policy"}, {"value", "privacy"}}, thiri)
            .status,
        200);
    // Ends the forced failure; the save that gave 500 before now succeeds.
    ASSERT_EQ(post("/debug/company-settings", {{"fail_key", ""}}).status, 200);
    EXPECT_EQ(post("/company/settings", {{"key", "chatting_policy"}, {"value", "restrict"}}, thiri)
                  .status,
              200);
}

TEST_F(DevAccountsRoutes, VoiceKeysAreListedTestedAndRemovedPerCompany) {
    const QString aung = signIn("email", kAungEmail);
    const QJsonArray seeded = get("/voices/configs", aung).json.value("data").toArray();
    QStringList providers;
    for (const QJsonValue& v : seeded) {
        providers << v.toObject().value("provider").toString();
    }
    // Three seeded entries, in this order. The count is followed to the end of the test: adding
    // openai makes 4, and removing openai and gemini leaves 2.
    EXPECT_EQ(providers, QStringList({"gemini", "elevenlabs", "velmora_tts"}));
    EXPECT_EQ(seeded[0].toObject().value("api_key").toString().size(), 20);

    // The provider is the same in both posts, so it is the key that decides: this one is refused
    // with a message, the next one is stored and gets an id.
    const Reply refused = post("/voices/company-config/provider",
                               {{"provider", "openai"}, {"api_key", "sk-123"}}, aung);
    EXPECT_EQ(refused.status, 422);
    EXPECT_FALSE(refused.json.value("message").toString().isEmpty());
    const Reply stored = post("/voices/company-config/provider",
                              {{"provider", "openai"}, {"api_key", "AIzaOpenVoice1"}}, aung);
    ASSERT_EQ(stored.status, 200);
    const QString id = stored.json.value("data").toObject().value("id").toString();
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(stored.json.value("data").toObject().value("is_setup"), QJsonValue(true));

    // Removal is a POST whose last path part may be the entry's id or the provider's name.
    // Removing the same provider again gives 404.
    EXPECT_EQ(post("/voices/company-config/provider/" + id, {}, aung).status, 200);
    EXPECT_EQ(post("/voices/company-config/provider/gemini", {}, aung).status, 200);
    EXPECT_EQ(post("/voices/company-config/provider/gemini", {}, aung).status, 404);
    EXPECT_EQ(get("/voices/configs", aung).json.value("data").toArray().size(), 2);
}

TEST_F(DevAccountsRoutes, TheOwnProfileSignsOutADeviceAndRefusesAnUnsettledUploadOnce) {
    const QString token = signIn("email", kAungEmail);
    Reply profile = get("/users/profile", token);
    ASSERT_EQ(profile.status, 200);
    const QJsonObject user = profile.json.value("data").toObject();
    EXPECT_TRUE(user.value("profile_photo").toString().contains("/dev-avatars/"));
    EXPECT_EQ(user.value("member_since").toString(), "2023-06-12");
    EXPECT_TRUE(user.value("last_login").isObject());
    const QJsonArray devices = user.value("active_devices").toArray();
    ASSERT_EQ(devices.size(), 3);
    // Takes the id of the list entry, not its device_id. Entry 0 is a seeded device and not the
    // one in use, so the token keeps working after that device is signed out.
    const QString phone = devices[0].toObject().value("id").toString();

    PusherTestClient socket;
    const QString socketId = socket.connectTo(backend_.socketUrl(), backend_.appKey());
    const QString channel = QStringLiteral("private-App.Models.User.1");
    socket.subscribe(channel, backend_.authToken(socketId, channel));
    ASSERT_FALSE(socket.waitForEvent("pusher_internal:subscription_succeeded").isEmpty());
    // The first removal also announces the changed profile on the user's channel. Repeating it
    // gives 404, and the list read afterwards has gone from 3 devices to 2.
    EXPECT_EQ(send("DELETE", "/users/devices/" + phone, {}, token).status, 200);
    EXPECT_FALSE(socket.waitForEvent("UserProfileUpdated").isEmpty());
    EXPECT_EQ(send("DELETE", "/users/devices/" + phone, {}, token).status, 404);
    profile = get("/users/profile", token);
    EXPECT_EQ(profile.json.value("data").toObject().value("active_devices").toArray().size(), 2);

    // Renames; with the settle switch on, a save naming an upload is refused once.
    EXPECT_EQ(post("/users/profile", {{"name", "Aung Min Htet"}}, token).status, 200);
    EXPECT_EQ(get("/users/profile", token).json.value("data").toObject().value("name"),
              QJsonValue("Aung Min Htet"));
    EXPECT_EQ(post("/users/profile", {{"name", ""}}, token).status, 422);
    EXPECT_EQ(post("/debug/profile", {{"settle_uploads", true}}).status, 200);
    // No upload called up-x was ever made. The switch turns the first save away as not completed
    // and is then used up, so the second save reaches the ordinary lookup and gets a different
    // message.
    const Reply refused = post("/users/profile", {{"name", "A"}, {"upload_id", "up-x"}}, token);
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.json.value("message").toString(), "upload_not_completed");
    const Reply unknown = post("/users/profile", {{"name", "A"}, {"upload_id", "up-x"}}, token);
    EXPECT_EQ(unknown.json.value("message").toString(), "upload_not_found")
        << "refused once only; an upload the server never stored is still refused";
    EXPECT_EQ(get("/users/profile").status, 401);
}
