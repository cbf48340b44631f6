// Calls through the real development registrar (kamailio on loopback) between plain user
// agents: the registrar reports each call to the dev backend, which serves it in the history
// of the users whose lines took part, as a PBX's call records are.
#include "dev_accounts.h"
#include "dev_call_records.h"
#include "dev_world.h"
#include "fake_backend.h"
#include "kamailio_registrar.h"

#include "framework/async/real_time_source.h"
#include "sip_call.h"
#include "sip_user_agent.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Upper bound of a single wait; a condition that comes true earlier ends it at once.
constexpr int kRecordsWaitMs = 10000;
// The seeded history of the first user.
constexpr int kRecordsSeededRows = 65;

// Used on both sides of a call: ring() sends it as the offer, connect() as the answer.
const QByteArray kRecordsSdp =
    "v=0\r\no=- 2 2 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\nc=IN IP4 127.0.0.1\r\n"
    "m=audio 41000 UDP/TLS/RTP/SAVPF 111\r\na=rtpmap:111 OPUS/48000/2\r\na=sendrecv\r\n";

// A line on the registrar as a bare user agent, keeping the calls that ring it.
class RecordsLine {
public:
    // The extension gives both the user and the password, so the same class serves a user's line
    // and the desk phone. The handler is connected before start(), so no ring is missed.
    RecordsLine(const QUrl& wsUrl, const QString& extension) : agent(RealTimeSource::instance()) {
        QObject::connect(&agent, &SipUserAgent::incomingCall, &agent,
                         [this](SipCall* call) { rings.append(call); });
        SipUserAgentSettings settings;
        settings.wsUrl = wsUrl;
        settings.user = extension.toLatin1();
        settings.domain = "127.0.0.1";
        settings.password = devSipPassword(extension).toLatin1();
        settings.userAgent = "records-test";
        agent.start(settings);
    }

    SipUserAgent agent;
    // Entries are never removed, so ring() can tell a new call by the list growing. An entry turns
    // null when its call is deleted.
    QList<QPointer<SipCall>> rings;
};

// The two ends of one call: the caller's object and the one that rang at the callee. rung stays
// null when the call never arrived, so a test checks it before use.
struct RecordsCall {
    SipCall* placed = nullptr;
    SipCall* rung = nullptr;
};

// Three lines are registered: those of users 1 and 2 and the desk phone, which belongs to no user.
// A call between them travels from the registrar's reports through the recorder into the history
// that the users read over HTTP.
class DevCallRecords : public ::testing::Test {
protected:
    void SetUp() override {
        if (KamailioRegistrar::executable().isEmpty())
            GTEST_SKIP() << "kamailio is not installed (scripts/install-deps.sh installs it)";
        seedWorld(backend_);
        ASSERT_TRUE(registrar_.start(devCallSipAccounts(backend_)))
            << registrar_.errorString().toStdString();
        setDevCallSipWsUrl(backend_, registrar_.wsUrl().toString());
        ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        // The recorder becomes a child of the backend, which is how it is found on the next line.
        startDevCallRecords(backend_);
        auto* recorder = backend_.findChild<DevCallRecorder*>();
        ASSERT_NE(recorder, nullptr);
        // A call placed before the subscription could go unreported, and the test counts on one
        // new row for every call.
        ASSERT_TRUE(
            QTest::qWaitFor([recorder] { return recorder->isSubscribed(); }, kRecordsWaitMs))
            << registrar_.output().toStdString();
        nam_.setProxy(QNetworkProxy::NoProxy);
        DevAccounts& accounts = DevAccounts::of(backend_);
        for (const char* id : {"1", "2"}) {
            DevAccounts::User* user = accounts.user(QString::fromLatin1(id));
            ASSERT_NE(user, nullptr);
            // The token decides whose history a request returns, so each user gets one, filed
            // under the user id that history() looks up.
            tokens_.insert(user->id,
                           accounts.signIn(*user, QStringLiteral("device-records"),
                                           QStringLiteral("desktop"), QStringLiteral("Desk")));
        }
        for (const QString& extension :
             {devSipExtension("1"), devSipExtension("2"), devDeskPhoneExtension()}) {
            // The lines are held by pointer because a QObject member makes them uncopyable and
            // their handlers capture this, while QHash needs values it can copy.
            lines_.insert(extension, std::make_shared<RecordsLine>(registrar_.wsUrl(), extension));
        }
        // All lines are started before the first wait, so their registrations run side by side.
        // as_const keeps the loop from detaching the hash.
        for (const auto& line : std::as_const(lines_)) {
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return line->agent.isRegistered(); }, kRecordsWaitMs));
        }
    }

    // query is appended as it is, so it has to begin with "&". The limit of 100 takes the 65
    // seeded rows and those a test adds in one page.
    QJsonObject history(const QString& userId, const QString& query = {}) {
        QNetworkRequest request(
            QUrl(backend_.httpBaseUrl() + "/calls/history?limit=100&offset=0" + query));
        request.setRawHeader("Authorization", "Bearer " + tokens_.value(userId).toUtf8());
        QNetworkReply* reply = nam_.get(request);
        EXPECT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, kRecordsWaitMs));
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return body;
    }

    // Reads the count the backend reports, not the length of the page. A failed request gives 0,
    // so a caller that polls for a count goes on polling.
    int total(const QString& userId) {
        return history(userId).value("meta").toObject().value("total").toInt();
    }

    // `from` dials `to`; the call rings there.
    RecordsCall ring(const QString& from, const QString& to) {
        // from and to must both be keys of lines_: a missing one would give a null pointer, which
        // is dereferenced here. The reference stays valid because lines_ keeps the line alive.
        RecordsLine& callee = *lines_.value(to);
        // Taken before dialling: a line that has rung in earlier calls still holds them, and only
        // growth beyond this size is the new call.
        const qsizetype before = callee.rings.size();
        RecordsCall outcome;
        outcome.placed =
            lines_.value(from)->agent.call("sip:" + to.toLatin1() + "@127.0.0.1", kRecordsSdp);
        EXPECT_NE(outcome.placed, nullptr);
        // On a timeout rung stays null. The failure is noted below, and the caller decides whether
        // to stop.
        if (QTest::qWaitFor([&] { return callee.rings.size() > before; }, kRecordsWaitMs))
            outcome.rung = callee.rings.last().data();
        EXPECT_NE(outcome.rung, nullptr) << "the call never rang " << to.toStdString();
        return outcome;
    }

    // Answers at the callee and waits for the caller's side to be confirmed. Both ends must be
    // set. The handler is attached before the answer, so the confirmation cannot slip by unseen.
    static bool connect(const RecordsCall& call) {
        bool confirmed = false;
        QObject::connect(call.placed, &SipCall::confirmed, call.placed,
                         [&confirmed] { confirmed = true; });
        call.rung->answer(kRecordsSdp);
        return QTest::qWaitFor([&] { return confirmed; }, kRecordsWaitMs);
    }

    // The registrar is declared first and so destroyed last, after the lines registered on it.
    KamailioRegistrar registrar_;
    FakeBackend backend_;
    QNetworkAccessManager nam_;
    QHash<QString, QString> tokens_;
    QHash<QString, std::shared_ptr<RecordsLine>> lines_;
};

} // namespace

// Each way a call between two lines ends, and the row the history of a user on it shows.
TEST_F(DevCallRecords, EachCallBetweenTwoLinesBecomesTheNewestRowOfItsUsers) {
    struct Case {
        const char* name;
        QString caller;
        QString callee;
        // How it ends: the caller hangs up after the answer, the callee does, the caller
        // gives up while it rings, the callee declines.
        enum { CallerHangsUp, CalleeHangsUp, CallerCancels, CalleeDeclines } end;
        // The history rows: user, direction, answered, peer number, peer name, peer id.
        struct Row {
            // The user whose history is read; the other fields are the call as seen from that
            // user's side, so one call can be inbound for one user and outbound for the other.
            QString user;
            QString direction;
            bool answered;
            QString peerNumber;
            QString peerName;
            // Empty for the desk phone, which has a name and a number but no user behind it.
            QString peerId;
        };
        // A call with the desk phone gives one row, a call between two users gives one to each.
        QList<Row> rows;
    };
    const QString own = devSipExtension("1");
    const QString desk = devDeskPhoneExtension();
    const QString su = devSipExtension("2");
    // The cases build on each other: the history grows with each, and the check after the loop
    // counts on user 1 taking part in all of them.
    const Case cases[] = {
        {"the desk phone calls the user, who answers; the phone hangs up",
         desk,
         own,
         Case::CallerHangsUp,
         {{"1", "inbound", true, desk, "Front Desk", ""}}},
        {"the user calls the desk phone, which answers and hangs up",
         own,
         desk,
         Case::CalleeHangsUp,
         {{"1", "outbound", true, desk, "Front Desk", ""}}},
        {"the desk phone gives up while the user's line rings: missed",
         desk,
         own,
         Case::CallerCancels,
         {{"1", "inbound", false, desk, "Front Desk", ""}}},
        {"the desk phone declines the user's call",
         own,
         desk,
         Case::CalleeDeclines,
         {{"1", "outbound", false, desk, "Front Desk", ""}}},
        {"a colleague calls the user: a row for each of them",
         su,
         own,
         Case::CalleeHangsUp,
         {{"1", "inbound", true, su, "Su Myat Noe", "2"},
          {"2", "outbound", true, own, "Aung Min Thu", "1"}}},
    };
    // The expected totals are carried from case to case: user 1 goes from 65 to 70, user 2 from 0
    // to 1 in the last case.
    QHash<QString, int> rowsBefore{{"1", total("1")}, {"2", total("2")}};
    EXPECT_EQ(rowsBefore.value("1"), kRecordsSeededRows);
    EXPECT_EQ(rowsBefore.value("2"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second of slack allows for a start served in whole seconds: a call at 10:00:05.700
        // given as 10:00:05 would otherwise seem to begin before this moment.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const RecordsCall call = ring(c.caller, c.callee);
        ASSERT_NE(call.rung, nullptr);
        const bool answers = c.end == Case::CallerHangsUp || c.end == Case::CalleeHangsUp;
        if (answers) {
            ASSERT_TRUE(connect(call));
            // Long enough that the duration, from the answer, is a whole second at least.
            QTest::qWait(1100);
        }
        // The end is watched on the caller's object whichever side ends the call. One terminate()
        // covers all four endings: after the answer it hangs up, before it the caller gives up or
        // the callee declines.
        bool ended = false;
        QObject::connect(call.placed, &SipCall::ended, call.placed, [&] { ended = true; });
        (c.end == Case::CallerHangsUp || c.end == Case::CallerCancels ? call.placed : call.rung)
            ->terminate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, kRecordsWaitMs));

        for (const Case::Row& want : c.rows) {
            SCOPED_TRACE(want.user.toStdString());
            const int expected = rowsBefore.value(want.user) + 1;
            // The row appears some time after the call has ended, so the total is polled. It must
            // equal the old count plus one, 66 after the first case for user 1; two rows arriving
            // together would not pass.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return total(want.user) == expected; }, kRecordsWaitMs))
                << "no new row; the registrar said: " << registrar_.output().toStdString();
            rowsBefore[want.user] = expected;
            // The history is sorted newest first, so the call just made is at index 0.
            const QJsonObject row = history(want.user).value("data").toArray().at(0).toObject();
            EXPECT_EQ(row.value("direction").toString(), want.direction);
            EXPECT_EQ(row.value("answered").toBool(), want.answered);
            EXPECT_EQ(row.value("peer_number").toString(), want.peerNumber);
            const QJsonObject peer = row.value("peer").toObject();
            EXPECT_EQ(peer.value("name").toString(), want.peerName);
            EXPECT_EQ(peer.value("id").toString(), want.peerId);
            EXPECT_TRUE(row.value("id").isDouble());
            const QDateTime start =
                QDateTime::fromString(row.value("start").toString(), Qt::ISODate);
            EXPECT_TRUE(start.isValid() && start >= before &&
                        start <= QDateTime::currentDateTimeUtc())
                << row.value("start").toString().toStdString();
            // A missing duration becomes -1 and fails in either branch; with a default of 0 it
            // would pass as an unanswered call.
            const int duration = row.value("duration").toInt(-1);
            if (answers) {
                // The call was held for 1.1 seconds after the answer, which gives at least 1. The
                // upper bound leaves room for a slow run.
                EXPECT_GE(duration, 1);
                EXPECT_LE(duration, 5);
            } else {
                EXPECT_EQ(duration, 0);
            }
            // The detail of the new row is served too, and the search finds it by number.
            const QJsonObject found = history(want.user, "&search=" + want.peerNumber)
                                          .value("data")
                                          .toArray()
                                          .at(0)
                                          .toObject();
            // The desk phone's number is on several rows by the later cases, so equal ids also
            // show that a search keeps the newest row first.
            EXPECT_EQ(found.value("id"), row.value("id"));
        }
    }
    // The seeded calls follow the recorded ones.
    const QJsonArray first = history("1").value("data").toArray();
    // Each of the five cases gave user 1 one row, at indexes 0 to 4, so index 5 is the newest
    // seeded call. Another case with this user would move it.
    EXPECT_EQ(first.at(5).toObject().value("id").toInt(), 9000);
}

// What is not a step of a call, or a step of no call under way, records nothing.
TEST(DevCallRecorderSteps, DropsWhatIsNoStepOfACallUnderWay) {
    // The recorder is fed its lines by hand, each with its own time, so this test needs no
    // registrar and can compare times exactly.
    DevCallRecorder recorder;
    QList<DevCallRecord> records;
    QObject::connect(&recorder, &DevCallRecorder::recorded, &recorder,
                     [&records](const DevCallRecord& record) { records.append(record); });
    const QDateTime t0 = QDateTime::currentDateTimeUtc();
    // Call ids travel as hex, here 61626340686f7374, which keeps an id one word on a line whose
    // fields are split at spaces.
    const QByteArray call = QByteArray("abc@host").toHex();
    for (const QByteArray& line : {
             QByteArray("call-record ended ") + call,  // no call under way
             QByteArray("call-record invite ") + call, // an invite without its lines
             QByteArray("call-record invite ") + call + " 2001 10 01 -",
             QByteArray("call-record invite zz 2001 1001 -"), // not hex
             QByteArray("call-record failed ") + call + " 486",
             QByteArray("SIP/2.0 200 OK"),
         }) {
        // The order matters: the failed line comes after the malformed invites with the same id,
        // so an invite wrongly accepted would have a call under way for it to end.
        recorder.takeLine(line, t0);
    }
    EXPECT_TRUE(records.isEmpty());

    // The last field is hex as well: dev-call-7 goes in encoded and is expected back decoded as
    // serverCallId.
    recorder.takeLine(
        "call-record invite " + call + " 2001 1001 " + QByteArray("dev-call-7").toHex(), t0);
    // A step of another call changes nothing of this one.
    recorder.takeLine("call-record answered " + QByteArray("other").toHex(), t0.addSecs(1));
    // The line's own time becomes answeredAt, so this call rings for 2 seconds and is connected
    // for 7.
    recorder.takeLine("call-record answered " + call, t0.addSecs(2));
    recorder.takeLine("call-record ended " + call, t0.addSecs(9));
    // The call was closed by the line before, so a repeated end must neither add a second record
    // nor move endedAt to 10 seconds.
    recorder.takeLine("call-record ended " + call, t0.addSecs(10));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].callerLine, "2001");
    EXPECT_EQ(records[0].calleeLine, "1001");
    EXPECT_EQ(records[0].serverCallId, "dev-call-7");
    EXPECT_EQ(records[0].startedAt, t0);
    EXPECT_EQ(records[0].answeredAt, t0.addSecs(2));
    EXPECT_EQ(records[0].endedAt, t0.addSecs(9));
}
