/*
 * Checks minute templates, saved summaries and saved transcripts by writing through the fake
 * backend's routes and reading the result back from the minute's detail. A blocking send helper
 * issues the GET and POST calls with the token obtained in setup. The write tests take the first
 * minute listed for tomorrow, which the seed must fill, and try rejected input before the accepted
 * save. Debug routes set how the backend treats a following request, and since each test owns its
 * backend, such settings do not carry over to other tests.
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

struct TemplateRouteReply {
    int status = 0;
    QJsonObject json;
};

// The seeded world on a real loopback server, signed in as Aung (Shwe Pyi).
class DevMeetingMinuteTemplateRoutes : public ::testing::Test {
protected:
    // gtest runs this for every test on a new fixture, so each one begins with a freshly seeded
    // world and its own token.
    void SetUp() override {
        seedWorld(backend_);
        ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        nam_.setProxy(QNetworkProxy::NoProxy);
        DevAccounts& accounts = DevAccounts::of(backend_);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        ASSERT_NE(user, nullptr);
        token_ = accounts.signIn(*user, QStringLiteral("device-templates"),
                                 QStringLiteral("desktop"), QStringLiteral("Desk"));
    }

    // Blocks until the reply finishes or ten seconds pass. "GET" ignores the body and anything
    // else is posted as compact JSON. A body that is not a JSON object parses to an empty one, so
    // field lookups yield defaults instead of failing.
    TemplateRouteReply send(const QByteArray& method, const QString& path,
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
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) {
            loop.exec();
        }
        TemplateRouteReply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.json = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return result;
    }

    FakeBackend backend_;
    QNetworkAccessManager nam_;
    QString token_;
};

} // namespace

TEST_F(DevMeetingMinuteTemplateRoutes, TemplatesComeOverTwoPagesEscapedAsStored) {
    QJsonArray rows;
    for (int page = 1; page <= 2; ++page) {
        const TemplateRouteReply reply =
            send("GET", QStringLiteral("/meeting-minutes/templates?page=%1").arg(page));
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(reply.json.value("meta").toObject().value("last_page").toInt(), 2);
        // Rows of both pages are gathered first, because the counts below hold for the whole set
        // and not for a single page.
        for (const QJsonValue& row : reply.json.value("data").toArray()) {
            rows.append(row);
        }
    }
    ASSERT_EQ(rows.size(), 4);
    int active = 0;
    for (const QJsonValue& row : rows) {
        const QJsonObject t = row.toObject();
        // A template without a status counts as active, so a reader must not demand the field. The
        // bool adds 0 or 1, and with four rows and a total of three exactly one template carries
        // another status.
        active += !t.contains("status") || t.value("status") == "active";
        EXPECT_FALSE(t.value("content").toString().contains('#')) << "sent as %23";
    }
    EXPECT_EQ(active, 3);
}

TEST_F(DevMeetingMinuteTemplateRoutes, ASavedSummaryIsWhatTheDetailCarries) {
    const TemplateRouteReply list =
        send("GET", QStringLiteral("/meeting-minutes?page=1&start_date=%1&end_date=%1")
                        .arg(QDate::currentDate().addDays(1).toString(Qt::ISODate)));
    ASSERT_EQ(list.status, 200);
    const QString id = list.json.value("data").toArray().first().toObject().value("id").toString();
    ASSERT_FALSE(id.isEmpty());

    // 202 means the request was accepted, not that a summary is ready, so the text checked below
    // comes from the explicit edit.
    EXPECT_EQ(send("POST", "/meeting-minutes/" + id + "/summarize", {{"template_id", "2"}}).status,
              202);
    // The summary must be a string; a number is refused with 422.
    EXPECT_EQ(send("POST", "/meeting-minutes/" + id + "/summary", {{"summary", 5}}).status, 422);
    ASSERT_EQ(
        send("POST", "/meeting-minutes/" + id + "/summary/edit", {{"summary", "## Done & dusted"}})
            .status,
        200);
    const TemplateRouteReply detail = send("GET", "/meeting-minutes/" + id);
    ASSERT_EQ(detail.status, 200);
    // '#' comes back as %23 and '&' as %26 while spaces stay as they are, so a client has to
    // decode the text before showing it.
    EXPECT_EQ(detail.json.value("data").toObject().value("ai_summary").toString(),
              "%23%23 Done %26 dusted");
    EXPECT_TRUE(detail.json.value("data").toObject().value("has_summary").toBool());
}

TEST_F(DevMeetingMinuteTemplateRoutes, TheNextSummaryModeIsChecked) {
    // The mode is validated when it is set: a known word is accepted and an unknown one gets 422
    // straight away.
    EXPECT_EQ(send("POST", "/debug/meeting-minute-summary", {{"next", "stall"}}).status, 200);
    EXPECT_EQ(send("POST", "/debug/meeting-minute-summary", {{"next", "explode"}}).status, 422);
}

TEST_F(DevMeetingMinuteTemplateRoutes, ASavedTranscriptIsWhatTheDetailCarriesUnlessRefused) {
    const TemplateRouteReply list =
        send("GET", QStringLiteral("/meeting-minutes?page=1&start_date=%1&end_date=%1")
                        .arg(QDate::currentDate().addDays(1).toString(Qt::ISODate)));
    ASSERT_EQ(list.status, 200);
    // Taken before any write, so its updated_at can serve as the baseline for the last check.
    const QJsonObject before = list.json.value("data").toArray().first().toObject();
    const QString id = before.value("id").toString();

    // A recording time without a transcript is not enough for a save.
    EXPECT_EQ(send("POST", "/meeting-minutes/" + id, {{"recording_time", 60}}).status, 422);
    // Affects one save only: the next well-formed transcript is refused, and the one after it
    // succeeds without the mode being reset.
    ASSERT_EQ(send("POST", "/debug/meeting-minute-transcript", {{"next", "refuse"}}).status, 200);
    EXPECT_EQ(
        send("POST", "/meeting-minutes/" + id, {{"transcript", "Refused"}, {"recording_time", 60}})
            .status,
        422);
    ASSERT_EQ(send("POST", "/meeting-minutes/" + id,
                   {{"transcript", "First point.\n\nSecond point."}, {"recording_time", 95}})
                  .status,
              200);
    const QJsonObject after = send("GET", "/meeting-minutes/" + id).json.value("data").toObject();
    // The transcript returns exactly as sent, blank line included, with no percent-encoding needed
    // for this text.
    EXPECT_EQ(after.value("transcript").toString(), "First point.\n\nSecond point.");
    EXPECT_TRUE(after.value("has_transcript").toBool());
    // Going through QVariant accepts the value as a JSON number or as a numeric string.
    EXPECT_EQ(after.value("recording_time").toVariant().toLongLong(), 95);
    // Compared as times, not strings, and strictly: a save that left the timestamp alone would go
    // unnoticed by clients that sync by date.
    EXPECT_GT(QDateTime::fromString(after.value("updated_at").toString(), Qt::ISODate),
              QDateTime::fromString(before.value("updated_at").toString(), Qt::ISODate));
}
