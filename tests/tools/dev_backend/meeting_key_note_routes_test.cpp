/*
 * Checks over real HTTP how members' notes on meeting minutes are listed, read in full and saved.
 * Setup seeds a fake backend, starts it and signs one user in, and every request then goes through
 * one blocking helper that carries that user's token. The tests first walk the minutes listing to
 * find a minute with the property they need, then build the note routes from its id. A listing or
 * detail carries at most the first 300 characters of a long note plus a truncation flag, while the
 * note routes return the whole text.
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

struct KeyNoteRouteReply {
    int status = 0;
    QJsonObject json;
};

// The seeded world on a real loopback server, signed in as Aung (Shwe Pyi).
class DevKeyNoteRoutes : public ::testing::Test {
protected:
    // A failed ASSERT leaves SetUp early and gtest then skips the test body, so user is not
    // dereferenced when the lookup found nobody. Seeding has to come before the lookup, because
    // the account is part of the seeded world.
    void SetUp() override {
        seedWorld(backend_);
        ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        // Keeps loopback requests from being routed through a proxy configured on the machine.
        nam_.setProxy(QNetworkProxy::NoProxy);
        DevAccounts& accounts = DevAccounts::of(backend_);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        ASSERT_NE(user, nullptr);
        // Kept so that memberOf can find the signed-in user's own entry among a minute's members.
        userId_ = user->id;
        token_ = accounts.signIn(*user, QStringLiteral("device-notes"), QStringLiteral("desktop"),
                                 QStringLiteral("Desk"));
    }

    // Turns an asynchronous request into a blocking call by spinning a local event loop. Any
    // method other than "GET" goes out as a POST, and the body is ignored for GET. Without an HTTP
    // response the status attribute is invalid and reads as 0, so a comparison with a real status
    // code fails.
    KeyNoteRouteReply send(const QByteArray& method, const QString& path,
                           const QJsonObject& body = {}) {
        QNetworkRequest request(QUrl(backend_.httpBaseUrl() + path));
        request.setRawHeader("Authorization", "Bearer " + token_.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply =
            method == "GET"
                ? nam_.get(request)
                : nam_.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Ends the wait after ten seconds so a silent server cannot hang the run. The loop is the
        // timer's context object, so a timer still pending when this function returns does
        // nothing.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) {
            loop.exec();
        }
        KeyNoteRouteReply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.json = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return result;
    }
    // The minutes of the six seeded weeks.
    QJsonArray minutes() {
        const QString from = QDate::currentDate().addDays(-21).toString(Qt::ISODate);
        const QString to = QDate::currentDate().addDays(21).toString(Qt::ISODate);
        QJsonArray all;
        for (int page = 1; page <= 10; ++page) {
            // The page fills %1 first, then the two-argument arg fills %2 and %3 with the dates in
            // one pass.
            const KeyNoteRouteReply reply =
                send("GET", QStringLiteral("/meeting-minutes?page=%1&start_date=%2&end_date=%3")
                                .arg(page)
                                .arg(from, to));
            for (const QJsonValue& row : reply.json.value("data").toArray()) {
                all.append(row);
            }
            // With last_page 3 the loop reads pages 1, 2 and 3 and stops. A reply without meta
            // reads as 0 and stops after the first page, and the loop bound caps the walk at ten
            // pages.
            if (page >= reply.json.value("meta").toObject().value("last_page").toInt()) {
                break;
            }
        }
        return all;
    }
    // Returns an empty object when the user is not a member, so callers test for "id" before
    // relying on the result.
    static QJsonObject memberOf(const QJsonObject& minute, const QString& userId) {
        for (const QJsonValue& member : minute.value("members").toArray()) {
            if (member.toObject().value("id").toString() == userId) {
                return member.toObject();
            }
        }
        return {};
    }

    FakeBackend backend_;
    QNetworkAccessManager nam_;
    QString token_;
    QString userId_;
};

} // namespace

TEST_F(DevKeyNoteRoutes, ACutNoteIsWholeFromItsMemberRouteAndAMissingOwnNoteIs404) {
    QString cutMinute;
    QString cutMember;
    QString cutText;
    QString emptyMinute;
    for (const QJsonValue& row : minutes()) {
        const QJsonObject minute = row.toObject();
        for (const QJsonValue& value : minute.value("members").toArray()) {
            const QJsonObject member = value.toObject();
            if (cutMinute.isEmpty() && member.value("is_truncated").toBool()) {
                cutMinute = minute.value("id").toString();
                cutMember = member.value("id").toString();
                cutText = member.value("key_note").toString();
            }
        }
        const QJsonObject own = memberOf(minute, userId_);
        // An absent member and a member without a note both give an empty key_note; the "id" check
        // keeps only minutes the user belongs to.
        if (emptyMinute.isEmpty() && own.contains("id") &&
            own.value("key_note").toString().isEmpty()) {
            emptyMinute = minute.value("id").toString();
        }
    }
    ASSERT_FALSE(cutMinute.isEmpty());
    EXPECT_EQ(cutText.size(), 300);
    const KeyNoteRouteReply whole = send(
        "GET", QStringLiteral("/meeting-minutes/%1/members/%2/note").arg(cutMinute, cutMember));
    ASSERT_EQ(whole.status, 200);
    const QString wholeText = whole.json.value("data").toObject().value("key_note").toString();
    EXPECT_GT(wholeText.size(), 300);
    // The listed text must be an exact prefix of the full note, with no ellipsis or other marker
    // added.
    EXPECT_TRUE(wholeText.startsWith(cutText));

    ASSERT_FALSE(emptyMinute.isEmpty());
    EXPECT_EQ(send("GET", QStringLiteral("/meeting-minutes/%1/my-note").arg(emptyMinute)).status,
              404);
}

TEST_F(DevKeyNoteRoutes, ASavedOwnNoteComesBackAndTheMemberFollowsInTheDetail) {
    QString minuteId;
    for (const QJsonValue& row : minutes()) {
        if (memberOf(row.toObject(), userId_).contains("id")) {
            minuteId = row.toObject().value("id").toString();
            break;
        }
    }
    ASSERT_FALSE(minuteId.isEmpty());
    const QString path = QStringLiteral("/meeting-minutes/%1/my-note").arg(minuteId);
    EXPECT_EQ(send("POST", path, {{"key_note", "x"}, {"status", "final"}}).status, 422);

    // 17 characters repeated 25 times make 425, well past the 300 limit. The cut falls after 17
    // whole repeats (289 characters) plus "Decided to ", so both the full note and the cut end in
    // a space and trimming either would fail the comparisons.
    const QString note = QStringLiteral("Decided to ship. ").repeated(25);
    ASSERT_EQ(send("POST", path, {{"key_note", note}, {"status", "submitted"}}).status, 200);
    const KeyNoteRouteReply own = send("GET", path);
    ASSERT_EQ(own.status, 200);
    EXPECT_EQ(own.json.value("data").toObject().value("key_note").toString(), note);
    EXPECT_EQ(own.json.value("data").toObject().value("status").toString(), "submitted");

    // The save went through the user's own note route; the detail has to show the same note in the
    // members list, shortened there.
    const KeyNoteRouteReply detail = send("GET", QStringLiteral("/meeting-minutes/") + minuteId);
    ASSERT_EQ(detail.status, 200);
    const QJsonObject member = memberOf(detail.json.value("data").toObject(), userId_);
    EXPECT_EQ(member.value("status").toString(), "submitted");
    EXPECT_TRUE(member.value("is_truncated").toBool());
    EXPECT_EQ(member.value("key_note").toString(), note.left(300));
}
