/*
 * Parses canned JSON replies into User and LoginResponse and checks which value wins when a key is
 * missing, null or of another type, then writes the records back to JSON and compares. Each test
 * loads its own fixtures through authFixture, so no state passes from one to the next. The last
 * test leaves JSON aside and runs a table of AuthIdentifier values through redacted().
 */
#include "auth_test_support.h"

#include "core/types/json_fields.h"
#include "features/auth/domain/auth_identifier.h"
#include "features/auth/domain/login_response.h"
#include "features/auth/domain/user.h"

#include <QJsonArray>

TEST(UserRecord, AFullUserReadsEveryNestedRecord) {
    const User user = User::fromJson(authFixture("user_full.json"));
    EXPECT_EQ(user.id, QStringLiteral("u1"));
    EXPECT_EQ(user.profilePhoto, QStringLiteral("photos/su.png"));
    EXPECT_FALSE(user.active);
    EXPECT_EQ(user.lastLogin, QStringLiteral("2024-05-01 10:00"));
    // ASSERT ends the test here, since the next line dereferences lastLoginInfo and must not do so
    // when it is empty.
    ASSERT_TRUE(user.lastLoginInfo);
    EXPECT_EQ(user.lastLoginInfo->deviceId, QStringLiteral("d1"));
    EXPECT_EQ(user.isTolvikConnected, true);

    ASSERT_EQ(user.activeDevices.size(), 1) << "the number in the array is skipped";
    const ActiveDevice& device = *user.activeDevices.first();
    EXPECT_FALSE(device.browser) << "false reads as absent";
    EXPECT_EQ(device.os, QStringLiteral("Linux"));
    EXPECT_TRUE(device.isCurrent);
    ASSERT_TRUE(device.location);
    EXPECT_EQ(device.location->lat, QStringLiteral("16.8"));
    EXPECT_EQ(device.location->lon, QString());
    ASSERT_TRUE(device.lastUsedAt);
    EXPECT_EQ(device.lastUsedAt->timeSpec(), Qt::UTC);
    ASSERT_TRUE(device.loggedInAt);
    // Converting to UTC first makes the expected text independent of the zone the value is held
    // in. ISODateWithMs keeps the .123 that plain ISODate would drop.
    EXPECT_EQ(device.loggedInAt->toUTC().toString(Qt::ISODateWithMs),
              QStringLiteral("2024-05-01T02:30:00.123Z"));
    EXPECT_FALSE(device.createdAt);
}

TEST(UserRecord, WritingAndReadingBackKeepsTheValues) {
    const User user = User::fromJson(authFixture("user_full.json"));
    const QJsonObject written = user.toJson();
    // Counting the keys catches one that is added to or dropped from toJson even when no other
    // check names it.
    EXPECT_EQ(written.keys().size(), 11);
    EXPECT_TRUE(written.value("last_login").isObject());
    const QJsonObject device = written.value("active_devices").toArray().first().toObject();
    EXPECT_EQ(device.value("browser"), QJsonValue(false));
    EXPECT_EQ(device.value("last_used_at").toString(), QStringLiteral("2024-05-01T10:00:00.000Z"));
    // isNull() is false for a missing key, whose value is Undefined, so this also proves that
    // created_at is written. An absent browser is written as false instead.
    EXPECT_TRUE(device.value("created_at").isNull());

    const User back = User::fromJson(written);
    // JSON compares by content, while == on User tells nested objects apart by identity. The two
    // checks together show equal values in different objects.
    EXPECT_EQ(back.toJson(), written);
    EXPECT_NE(back, user) << "nested records come back as new objects";
    // With the nested parts removed, == and qHash can be checked by value. Without lastLoginInfo,
    // last_login is written as the text "yesterday" rather than as an object.
    User plain = user;
    plain.lastLoginInfo.reset();
    plain.activeDevices.clear();
    plain.lastLogin = QStringLiteral("yesterday");
    EXPECT_EQ(User::fromJson(plain.toJson()), plain);
    // Equal users must hash alike, or a QHash or QSet could miss a user that == calls equal.
    EXPECT_EQ(qHash(User::fromJson(plain.toJson())), qHash(plain));
}

TEST(UserRecord, MissingAndOddValuesFollowTheReadingRules) {
    const User text = User::fromJson(authFixture("user_last_login_text.json"));
    EXPECT_EQ(text.lastLogin, QStringLiteral("2024-04-30 08:00"));
    EXPECT_FALSE(text.lastLoginInfo);
    EXPECT_EQ(text.toJson().value("last_login").toString(), QStringLiteral("2024-04-30 08:00"));
    EXPECT_EQ(text.profilePhoto, QStringLiteral("photos/mg.png")) << "null photo falls back";
    EXPECT_TRUE(text.active) << "missing active reads as true";
    EXPECT_FALSE(text.phone);
    EXPECT_FALSE(text.isTolvikConnected);

    const User object = User::fromJson(authFixture("user_last_login_no_logged_at.json"));
    // Text and object forms of last_login land in different fields: here lastLoginInfo is filled
    // and lastLogin is empty, the reverse of the case above.
    EXPECT_EQ(object.lastLogin, QString());
    ASSERT_TRUE(object.lastLoginInfo);
    EXPECT_EQ(object.lastLoginInfo->device, QStringLiteral("Phone"));
    EXPECT_EQ(object.profilePhoto, QString()) << "an empty photo is kept; profile_url ignored";
    EXPECT_TRUE(object.activeDevices.isEmpty());

    // Loaded outside EXPECT_THROW, so that trouble with the fixture itself cannot pass for the
    // JsonShapeError expected from a wrongly typed id.
    const QJsonObject numberId = authFixture("user_id_number.json");
    EXPECT_THROW(User::fromJson(numberId), JsonShapeError);
}

TEST(LoginResponseRecord, RepliesAreReadWithTheirOptionalParts) {
    const LoginResponse full = LoginResponse::fromJson(authFixture("login_response_full.json"));
    EXPECT_EQ(full.token, QStringLiteral("secret-token-123"));
    // Comparing with true checks the value itself. On an optional, EXPECT_TRUE would only ask
    // whether a value is present and would pass for one holding false.
    EXPECT_EQ(full.hasCompany, true);
    EXPECT_EQ(full.hasExternalConversation, true);
    EXPECT_EQ(full.isTolvikConnected, true) << "the user's flag wins over the top level";
    ASSERT_TRUE(full.companies);
    EXPECT_EQ(full.companies->size(), 2);
    ASSERT_TRUE(full.currentCompany);
    EXPECT_EQ(full.currentCompany->id, QStringLiteral("c1"));

    const LoginResponse bare = LoginResponse::fromJson(authFixture("login_response_bare.json"));
    ASSERT_TRUE(bare.companies) << "an empty list is present";
    EXPECT_TRUE(bare.companies->isEmpty());
    EXPECT_FALSE(bare.currentCompany) << "an empty object is no company";
    EXPECT_FALSE(bare.hasCompany);
    EXPECT_EQ(bare.isTolvikConnected, true) << "top level when the user has none";

    const LoginResponse noId =
        LoginResponse::fromJson(authFixture("login_response_company_without_id.json"));
    // A current company without an id counts as no company and does not fail the reply, whereas a
    // companies list of the wrong shape does.
    EXPECT_FALSE(noId.currentCompany);
    EXPECT_FALSE(noId.companies);

    const QJsonObject bad = authFixture("login_response_companies_not_objects.json");
    EXPECT_THROW(LoginResponse::fromJson(bad), JsonShapeError);
}

TEST(LoginResponseRecord, ItsJsonMasksTheToken) {
    const LoginResponse reply = LoginResponse::fromJson(authFixture("login_response_full.json"));
    const QJsonObject json = reply.toJson();
    EXPECT_EQ(json.value("token").toString(), QStringLiteral("***"));
    // Searches the whole document, so a copy of the token under another key would fail here too.
    EXPECT_FALSE(QJsonDocument(json).toJson().contains("secret-token-123"));
    EXPECT_TRUE(json.contains("current_company"));
    EXPECT_FALSE(LoginResponse::fromJson(authFixture("login_response_company_without_id.json"))
                     .toJson()
                     .contains("companies"));
}

TEST(AuthIdentifierRecord, RedactedKeepsOnlyWhatALogLineMayShow) {
    // An email keeps its first letter and its domain; with nothing before the @, or no @ at all,
    // it is masked whole. A phone keeps its last three digits only when it has more than three:
    // 9123 gives ***123, but 912 would be shown in full and so becomes ***.
    const struct {
        const char* field;
        const char* value;
        const char* redacted;
    } cases[] = {
        {"email", "", "(empty)"},          {"email", "susu@example.test", "s***@example.test"},
        {"email", "@example.test", "***"}, {"email", "no-at-sign", "***"},
        {"phone", "912345678", "***678"},  {"phone", "912", "***"},
        {"phone", "9123", "***123"},       {"phone", "", "(empty)"},
    };
    for (const auto& c : cases) {
        const AuthIdentifier id{QLatin1String(c.field), QString::fromUtf8(c.value)};
        EXPECT_EQ(id.redacted(), QString::fromUtf8(c.redacted)) << c.field << " " << c.value;
    }
    const AuthIdentifier phone{QStringLiteral("phone"), QStringLiteral("912345678")};
    // Unlike redacted(), wireFields() carries the full value, under the field's own name.
    EXPECT_EQ(phone.wireFields(), (QVariantMap{{"phone", "912345678"}}));
}
