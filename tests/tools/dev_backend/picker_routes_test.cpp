/*
 * Checks the lists behind the pickers, namely company members, behaviour options and system roles,
 * on a seeded fake backend over loopback HTTP. Tests sign in as one of two users from different
 * companies and pass the token to each request, which shows that the lists follow the user's
 * current company. Replies are mostly compared through a helper that pulls one field out of every
 * row. The last test follows the roster's sync cycle: read the newest timestamp, change a member
 * through a debug route, then check and fetch what changed since.
 */
#include "dev_accounts.h"
#include "dev_world.h"
#include "fake_backend.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct PickerReply {
    int status = 0;
    QJsonObject json;

    // The `key` of every row of `data`, in order.
    QStringList column(const char* key) const {
        // One entry per row even when the field is missing or the row is not an object; such rows
        // give an empty string. Sizes and positions therefore match the data array, which the
        // behaviour test relies on.
        QStringList out;
        for (const QJsonValue& row : json.value(QStringLiteral("data")).toArray()) {
            out << row.toObject().value(QLatin1String(key)).toString();
        }
        return out;
    }
};

// The seeded world on a real loopback server; people are signed in through the world.
class DevPickerRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        seedWorld(backend_);
        ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        nam_.setProxy(QNetworkProxy::NoProxy);
    }

    // Uses EXPECT because gtest's ASSERT macros only work in functions returning void. For an
    // unknown email it records a failure and returns an empty token, which get then treats as
    // signed out.
    QString signIn(const QString& email) {
        DevAccounts& accounts = DevAccounts::of(backend_);
        DevAccounts::User* user = accounts.userWith({QStringLiteral("email"), email});
        EXPECT_NE(user, nullptr);
        return user ? accounts.signIn(*user, QStringLiteral("device-picker"),
                                      QStringLiteral("desktop"), QStringLiteral("Desk"))
                    : QString();
    }

    PickerReply get(const QString& pathAndQuery, const QString& token) {
        QNetworkRequest request(QUrl(backend_.httpBaseUrl() + pathAndQuery));
        // An empty token leaves the header out altogether, so "no credentials" and "wrong
        // credentials" can be tested as separate cases.
        if (!token.isEmpty()) {
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        }
        QNetworkReply* reply = nam_.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Bounds the wait; a request that never answers ends with status 0 instead of blocking the
        // run.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) {
            loop.exec();
        }
        PickerReply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.json = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return result;
    }

    // Declared before the network manager so that it is destroyed after it and outlives the
    // client's connections.
    FakeBackend backend_;
    QNetworkAccessManager nam_;
};

const QString kAung = QStringLiteral("aungminthu@shwepyitrading.com.mm");
const QString kSu = QStringLiteral("sumyatnoe@goldenlandlogistics.com.mm");

} // namespace

TEST_F(DevPickerRoutes, EveryPickerListWantsASignedInUser) {
    for (const char* path : {"/company/member-list/select?status=active",
                             "/gems/options?status=active", "/system-role/list"}) {
        // Covers a request without any token and one with a token the backend did not issue; both
        // must give 401.
        EXPECT_EQ(get(QString::fromLatin1(path), {}).status, 401) << path;
        EXPECT_EQ(get(QString::fromLatin1(path), QStringLiteral("not-a-token")).status, 401)
            << path;
    }
}

TEST_F(DevPickerRoutes, TheRosterIsTheCurrentCompanysMembersFilteredByStatus) {
    const QString aung = signIn(kAung);

    const PickerReply active = get("/company/member-list/select?status=active", aung);
    ASSERT_EQ(active.status, 200);
    const QStringList names = active.column("name");
    // The owner, the chat colleagues and the roster-only people; never the banned one.
    EXPECT_TRUE(names.contains(QStringLiteral("Aung Min Thu")));
    EXPECT_TRUE(names.contains(QStringLiteral("Kyaw Zin Htet")));
    EXPECT_TRUE(names.contains(QStringLiteral("Joanna Myint")));
    EXPECT_FALSE(names.contains(QStringLiteral("Soe Moe Kyaw")));
    // Another company's colleagues stay out.
    EXPECT_FALSE(names.contains(QStringLiteral("Zaw Myo Naing")));
    for (const QJsonValue& row : active.json.value(QStringLiteral("data")).toArray()) {
        const QJsonObject member = row.toObject();
        EXPECT_EQ(member.value(QStringLiteral("status")).toString(), QStringLiteral("active"));
        // The company id is compared as a string; a JSON number would read as empty here and fail.
        EXPECT_EQ(member.value(QStringLiteral("company_id")).toString(), QStringLiteral("1"));
        EXPECT_FALSE(member.value(QStringLiteral("id")).toString().isEmpty());
    }

    const PickerReply banned = get("/company/member-list/select?status=banned", aung);
    ASSERT_EQ(banned.status, 200);
    // Full equality rather than contains: the banned list holds this one member and nobody else.
    EXPECT_EQ(banned.column("name"), QStringList{QStringLiteral("Soe Moe Kyaw")});

    // An unknown status is refused instead of being treated as an empty result.
    EXPECT_EQ(get("/company/member-list/select?status=retired", aung).status, 422);

    // Su Myat Noe's current company is Golden Land: its own roster.
    const PickerReply golden = get("/company/member-list/select?status=active", signIn(kSu));
    ASSERT_EQ(golden.status, 200);
    EXPECT_TRUE(golden.column("name").contains(QStringLiteral("Zaw Myo Naing")));
    EXPECT_FALSE(golden.column("name").contains(QStringLiteral("Kyaw Zin Htet")));
}

TEST_F(DevPickerRoutes, BehaviourOptionsListTheCurrentCompanysActiveBehaviours) {
    const QString aung = signIn(kAung);
    const PickerReply active = get("/gems/options?status=active", aung);
    ASSERT_EQ(active.status, 200);
    // 32 behaviours, then a non-object element and an option without an id for the
    // pickers to drop.
    const QStringList names = active.column("name");
    ASSERT_EQ(names.size(), 34);
    EXPECT_EQ(names.mid(0, 3),
              (QStringList{"Sales Assistant", "Customer Support", "Import Paperwork Helper"}));
    // Index 32 is the non-object element, which has no name at all, and index 33 is the option
    // that has a name but no id.
    EXPECT_EQ(names.mid(32), (QStringList{QString(), "Unnamed draft"}));
    EXPECT_EQ(get("/gems/options?status=inactive", aung).column("name"),
              (QStringList{"Price List Bot", "Old Greeter", "Fax Reader", "Holiday Planner"}));
    EXPECT_EQ(get("/gems/options?status=paused", aung).status, 422);
    // The other company sees only its own two behaviours, followed by the same two malformed
    // entries, both of which read as empty in the id column.
    EXPECT_EQ(get("/gems/options?status=active", signIn(kSu)).column("id"),
              (QStringList{"g-31", "g-32", QString(), QString()}));
}

TEST_F(DevPickerRoutes, SystemRolesAreTheSevenTypesInRankOrder) {
    const PickerReply roles = get("/system-role/list", signIn(kSu));
    ASSERT_EQ(roles.status, 200);
    // The order is part of the contract, so the complete list is compared; adding a role or moving
    // one fails here.
    EXPECT_EQ(roles.column("key"), (QStringList{"owner", "bod", "management", "supervisor", "staff",
                                                "contractor", "entry"}));
    EXPECT_EQ(roles.column("name").first(), QStringLiteral("Owner"));
}

TEST_F(DevPickerRoutes, TheRosterCatchesUpThroughItsCheckAndSync) {
    const QString aung = signIn(kAung);
    const PickerReply roster = get("/company/member-list/select?status=active", aung);
    ASSERT_EQ(roster.status, 200);
    EXPECT_GE(roster.column("id").size(), 60);
    for (const QJsonValue& row : roster.json.value(QStringLiteral("data")).toArray()) {
        const QJsonObject member = row.toObject();
        // Holds for every listed row: bots stay out of the roster, and each member has the
        // timestamp that syncing depends on.
        EXPECT_FALSE(member.value(QStringLiteral("is_bot")).toBool());
        EXPECT_FALSE(member.value(QStringLiteral("updated_at")).toString().isEmpty());
    }
    // A name in Burmese script must survive the trip through JSON unchanged.
    EXPECT_TRUE(roster.column("name").contains(QString::fromUtf8("နှင်းဝေ")));

    // Asks whether the active roster changed after since and returns the data object, which is
    // empty if the request fails.
    const auto check = [&](const QString& since) {
        return get("/company/member-list/select/check?status=active&since=" +
                       QUrl::toPercentEncoding(since),
                   aung)
            .json.value(QStringLiteral("data"))
            .toObject();
    };
    const QJsonObject first = check(QStringLiteral("2020-01-01T00:00:00Z"));
    EXPECT_TRUE(first.value(QStringLiteral("need_to_sync")).toBool());
    const QString latest = first.value(QStringLiteral("latest_updated_at")).toString();
    // The whole object is compared, so an extra field would fail too. Asking with the newest
    // timestamp itself must report no change.
    EXPECT_EQ(
        check(latest),
        (QJsonObject{{"latest_updated_at", latest}, {"need_to_sync", false}, {"reset", false}}));
    EXPECT_EQ(get("/company/member-list/select/check?status=active&since=soon", aung).status, 422);

    // Changes a member behind the client's back and returns just the HTTP status. It needs no
    // token, unlike the picker lists.
    const auto debugMembers = [&](const QJsonObject& body) {
        QNetworkRequest request(QUrl(backend_.httpBaseUrl() + "/debug/members"));
        QNetworkReply* reply = nam_.post(request, QJsonDocument(body).toJson());
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) {
            loop.exec();
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    };
    // A rename keeps the member in the list, so a sync is due but no reset.
    EXPECT_EQ(debugMembers({{"action", "rename"}, {"id", "107"}, {"name", "Jo Myint"}}), 200);
    const QJsonObject renamed = check(latest);
    EXPECT_TRUE(renamed.value(QStringLiteral("need_to_sync")).toBool());
    EXPECT_FALSE(renamed.value(QStringLiteral("reset")).toBool());
    // The delta holds only rows changed after since: one renamed member out of a roster of at
    // least 60.
    const PickerReply delta = get("/company/member-list/select/sync?status=active&since=" +
                                      QUrl::toPercentEncoding(latest),
                                  aung);
    EXPECT_EQ(delta.column("name"), QStringList{QStringLiteral("Jo Myint")});

    // Moves the baseline past the rename, so the next check reports on the deactivation alone.
    const QString afterRename = renamed.value(QStringLiteral("latest_updated_at")).toString();
    EXPECT_EQ(debugMembers({{"action", "deactivate"}, {"id", "108"}}), 200);
    // A member who leaves the active list cannot appear as a changed row in it, so reset tells the
    // client to load the full roster again.
    EXPECT_TRUE(check(afterRename).value(QStringLiteral("reset")).toBool());
    EXPECT_FALSE(get("/company/member-list/select?status=active", aung)
                     .column("id")
                     .contains(QStringLiteral("108")));
    // The debug route distinguishes a member it cannot find (404) from an action it does not know
    // (422).
    EXPECT_EQ(debugMembers({{"action", "rename"}, {"id", "nobody"}, {"name", "X"}}), 404);
    EXPECT_EQ(debugMembers({{"action", "promote"}}), 422);
}
