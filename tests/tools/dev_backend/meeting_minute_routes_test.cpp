/*
 * Checks the meeting minutes listing, detail, recordings and change check against a seeded fake
 * backend reached over loopback HTTP. Setup starts the server and signs a user in, and a blocking
 * get helper returns status, raw bytes and parsed JSON for each call. The tests pick rows out of
 * the listing by flag, title or recording count and follow their ids and URLs to the other routes.
 * Dates are computed from the current day, so the expectations move along with the seeded data
 * instead of naming fixed days.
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

struct MinuteRouteReply {
    int status = 0;
    QJsonObject json;
    // Kept beside json because recordings are binary: for those json is an empty object and only
    // the raw bytes can be checked.
    QByteArray body;
};

// The seeded world on a real loopback server, signed in as Aung (Shwe Pyi).
class DevMeetingMinuteRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        seedWorld(backend_);
        ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        nam_.setProxy(QNetworkProxy::NoProxy);
        DevAccounts& accounts = DevAccounts::of(backend_);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        ASSERT_NE(user, nullptr);
        token_ = accounts.signIn(*user, QStringLiteral("device-minutes"), QStringLiteral("desktop"),
                                 QStringLiteral("Desk"));
    }

    // Waits in a local event loop for the reply or for ten seconds, whichever comes first. If no
    // HTTP response arrived the status is 0, which no test accepts. The argument must start with a
    // slash, since it is appended directly to the base URL.
    MinuteRouteReply get(const QString& pathAndQuery) {
        QNetworkRequest request(QUrl(backend_.httpBaseUrl() + pathAndQuery));
        request.setRawHeader("Authorization", "Bearer " + token_.toUtf8());
        QNetworkReply* reply = nam_.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) {
            loop.exec();
        }
        MinuteRouteReply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        result.json = QJsonDocument::fromJson(result.body).object();
        reply->deleteLater();
        return result;
    }
    // ISO date counted from today in local time; negative offsets lie in the past, so day(-21) is
    // three weeks ago.
    QString day(int offset) const {
        return QDate::currentDate().addDays(offset).toString(Qt::ISODate);
    }

    // Members are destroyed in reverse order, so the network manager goes away before the backend
    // it talks to.
    FakeBackend backend_;
    QNetworkAccessManager nam_;
    QString token_;
};

} // namespace

TEST_F(DevMeetingMinuteRoutes, TheBusyDayHasThreePagesAndTheDeletedMinuteIsGone) {
    const QString tomorrow = day(1);
    int rows = 0;
    for (int page = 1; page <= 3; ++page) {
        // %2 occurs twice and one arg call fills both, which limits the range to a single day.
        const MinuteRouteReply reply =
            get(QStringLiteral("/meeting-minutes?page=%1&per_page=30&start_date=%2&end_date=%2")
                    .arg(page)
                    .arg(tomorrow));
        ASSERT_EQ(reply.status, 200);
        rows += reply.json.value("data").toArray().size();
        EXPECT_EQ(reply.json.value("meta").toObject().value("last_page").toInt(), 3);
    }
    // Three pages of 30 hold 61 to 90 rows; 70 rows split as 30, 30 and 10, which agrees with the
    // last_page of 3 checked on each page.
    EXPECT_GE(rows, 70);

    const MinuteRouteReply today =
        get(QStringLiteral("/meeting-minutes?page=1&start_date=%1&end_date=%1").arg(day(0)));
    QString deletedId;
    for (const QJsonValue& row : today.json.value("data").toArray()) {
        // A deleted minute still appears in the listing, flagged, so that clients can learn of the
        // deletion; only its detail route answers 404.
        if (row.toObject().value("is_deleted").toBool()) {
            deletedId = row.toObject().value("id").toString();
        }
    }
    ASSERT_FALSE(deletedId.isEmpty()) << "listed with is_deleted";
    EXPECT_EQ(get("/meeting-minutes/" + deletedId).status, 404);
}

TEST_F(DevMeetingMinuteRoutes, DetailRecordingsAndCheckFollowTheData) {
    const MinuteRouteReply list = get(
        QStringLiteral("/meeting-minutes?page=1&start_date=%1&end_date=%2").arg(day(-21), day(21)));
    ASSERT_EQ(list.status, 200);
    QJsonObject recorded;
    for (const QJsonValue& row : list.json.value("data").toArray()) {
        // Asks for a minute with more than one recording; just the first page is searched, so the
        // seed has to place one there.
        if (row.toObject().value("recordings").toArray().size() >= 2) {
            recorded = row.toObject();
            break;
        }
    }
    ASSERT_FALSE(recorded.isEmpty());
    const MinuteRouteReply detail = get("/meeting-minutes/" + recorded.value("id").toString());
    ASSERT_EQ(detail.status, 200);
    // The summary is optional on this minute. When there is one, its '#' characters must arrive
    // percent-encoded as %23.
    EXPECT_TRUE(
        detail.json.value("data").toObject().value("ai_summary").toString().isEmpty() ||
        detail.json.value("data").toObject().value("ai_summary").toString().contains("%23"));
    const QString url =
        recorded.value("recordings").toArray()[0].toObject().value("url").toString();
    // The URL in the data is absolute, while get adds the base URL itself, so only the path is
    // passed on.
    const MinuteRouteReply wav = get(QUrl(url).path());
    EXPECT_EQ(wav.status, 200);
    // RIFF is the four-byte tag that opens a WAV file.
    EXPECT_TRUE(wav.body.startsWith("RIFF"));

    const QString latest = get("/meeting-minutes/check")
                               .json.value("data")
                               .toObject()
                               .value("latest_updated_at")
                               .toString();
    ASSERT_FALSE(latest.isEmpty());
    // Passing back the newest timestamp must report nothing to sync, so the comparison is strictly
    // "later than since". Encoding matters because a '+' in a time offset could otherwise be read
    // as a space in the query.
    const QJsonObject same = get("/meeting-minutes/check?since=" + QUrl::toPercentEncoding(latest))
                                 .json.value("data")
                                 .toObject();
    EXPECT_FALSE(same.value("need_to_sync").toBool());
    // An id that matches nobody must empty the list, although the same three weeks either way
    // returned rows without the filter.
    const MinuteRouteReply participant = get(
        QStringLiteral("/meeting-minutes?participant_user_ids[]=nobody&start_date=%1&end_date=%2")
            .arg(day(-21), day(21)));
    EXPECT_TRUE(participant.json.value("data").toArray().isEmpty());
}

TEST_F(DevMeetingMinuteRoutes, TodayHoldsAThreeSegmentRecordingAndOneThatNeverStarts) {
    const MinuteRouteReply today =
        get(QStringLiteral("/meeting-minutes?page=1&start_date=%1&end_date=%1").arg(day(0)));
    ASSERT_EQ(today.status, 200);
    QJsonObject walkthrough;
    QJsonObject stalled;
    for (const QJsonValue& row : today.json.value("data").toArray()) {
        const QString title = row.toObject().value("title").toString();
        // Both minutes are found by exact title, so renaming them in the seed breaks this test.
        if (title == QLatin1String("Recording walkthrough")) {
            walkthrough = row.toObject();
        } else if (title == QLatin1String("Recording that never starts")) {
            stalled = row.toObject();
        }
    }
    ASSERT_FALSE(walkthrough.isEmpty());
    ASSERT_FALSE(stalled.isEmpty());
    const QJsonArray segments = walkthrough.value("recordings").toArray();
    ASSERT_EQ(segments.size(), 3);
    // Each segment must be fetchable on its own, not just the first.
    for (const QJsonValue& segment : segments) {
        const MinuteRouteReply wav = get(QUrl(segment.toObject().value("url").toString()).path());
        EXPECT_EQ(wav.status, 200);
        EXPECT_TRUE(wav.body.startsWith("RIFF"));
    }

    const QJsonArray held = stalled.value("recordings").toArray();
    ASSERT_EQ(held.size(), 1);
    const QUrl url(held[0].toObject().value("url").toString());
    EXPECT_EQ(url.scheme(), QStringLiteral("http"));
    // Sent directly rather than through get, which would sit out its full ten seconds on a reply
    // that does not finish. No Authorization header is set here.
    QNetworkRequest request(QUrl(backend_.httpBaseUrl() + url.path()));
    QNetworkReply* reply = nam_.get(request);
    QEventLoop loop;
    // The loop is not connected to finished, so it runs for the whole 400 ms and the reply's state
    // is read only afterwards.
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(reply->isFinished()) << "held open";
    // Closes the held connection before the reply is scheduled for deletion.
    reply->abort();
    reply->deleteLater();
}

TEST_F(DevMeetingMinuteRoutes, CalendarCasesAreSeeded) {
    const QDate today = QDate::currentDate();
    const QDate monthStart(today.year(), today.month(), 1);
    // The range must cover yesterday, tomorrow and both month edges. On 15 March it runs from the
    // last day of February to 1 April.
    const QDate from = qMin(today.addDays(-1), monthStart.addDays(-1));
    const QDate to = qMax(today.addDays(1), monthStart.addMonths(1));
    QList<QDateTime> times;
    QStringList titles;
    // There is no fixed page limit; the walk ends when page reaches last_page, and a missing meta
    // reads as 0 and ends it at once.
    for (int page = 1;; ++page) {
        const MinuteRouteReply reply =
            get(QStringLiteral("/meeting-minutes?page=%1&per_page=30&start_date=%2&end_date=%3")
                    .arg(page)
                    .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)));
        ASSERT_EQ(reply.status, 200);
        for (const QJsonValue& row : reply.json.value("data").toArray()) {
            // Converted to local time because the seeded cases are local clock times. At UTC+6:30,
            // for instance, 00:30 is 18:00 UTC on the previous day and would be counted on the
            // wrong date.
            times << QDateTime::fromString(row.toObject().value("meeting_at").toString(),
                                           Qt::ISODate)
                         .toLocalTime();
            titles << row.toObject().value("title").toString();
        }
        if (page >= reply.json.value("meta").toObject().value("last_page").toInt()) {
            break;
        }
    }
    // Counts minutes on a day starting exactly at the given time. An invalid QTime() stands for
    // any time of that day.
    const auto countOn = [&](const QDate& day, const QTime& at) {
        return std::count_if(times.begin(), times.end(), [&](const QDateTime& time) {
            return time.date() == day && (!at.isValid() || time.time() == at);
        });
    };
    // Three starts within one half hour today.
    EXPECT_EQ(countOn(today, QTime(14, 0)) + countOn(today, QTime(14, 10)) +
                  countOn(today, QTime(14, 20)),
              3);
    // Half an hour after and half an hour before midnight, where a time zone slip would move the
    // minute to a neighbouring day.
    EXPECT_EQ(countOn(today.addDays(-1), QTime(0, 30)), 1);
    EXPECT_EQ(countOn(today.addDays(-1), QTime(23, 30)), 1);
    // For March these are the last day of February, 1 March, 31 March and 1 April.
    for (const QDate& edge : {monthStart.addDays(-1), monthStart,
                              monthStart.addMonths(1).addDays(-1), monthStart.addMonths(1)}) {
        EXPECT_GE(countOn(edge, QTime()), 1) << edge.toString(Qt::ISODate).toStdString();
    }
    // The busy day keeps exactly its 70 besides the weekday minutes of the rest of the world.
    const qsizetype busy = countOn(today.addDays(1), QTime());
    EXPECT_GE(busy, 70);
    EXPECT_LE(busy, 73);
    // At least one title has to be very long, so that views meet text far beyond their width.
    EXPECT_TRUE(std::any_of(titles.begin(), titles.end(),
                            [](const QString& title) { return title.size() >= 10000; }));
}
