/*
 * Exercises the dev backend's call routes over loopback HTTP with no registrar running; the
 * WebSocket address is only handed out, never dialled. The fixture seeds the world, starts the
 * backend and signs one user in, and every request then carries that user's token. The tests
 * follow ids from one reply into the next request: a minted call id into recording and transfer, a
 * history row into its detail and on to the recorded file. Each test has a backend of its own, so
 * minted ids start from 1 again and no state carries over.
 */
#include "dev_accounts.h"
#include "dev_world.h"
#include "fake_backend.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The raw bytes are kept beside the parsed object because a recording is no JSON: json is empty
// for it and only body tells what came back. A status of 0 means no HTTP answer arrived.
struct CallRouteReply {
    int status = 0;
    QJsonObject json;
    QByteArray body;
};

// The seeded world on a real loopback server, signed in as Aung (Shwe Pyi, with the PBX).
class DevCallRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        seedWorld(backend_);
        // Nothing has to listen at this address; the session reply must return the very same
        // string.
        setDevCallSipWsUrl(backend_, QStringLiteral("ws://127.0.0.1:5039/ws"));
        ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        nam_.setProxy(QNetworkProxy::NoProxy);
        DevAccounts& accounts = DevAccounts::of(backend_);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        ASSERT_NE(user, nullptr);
        token_ = accounts.signIn(*user, QStringLiteral("device-calls"), QStringLiteral("desktop"),
                                 QStringLiteral("Desk"));
    }

    // "GET" ignores json and form; any other method is a POST, with the form if there is one and
    // JSON otherwise. The form passes to the reply and must not be used by the caller afterwards.
    CallRouteReply send(const QByteArray& method, const QString& pathAndQuery,
                        const QJsonObject& json = {}, QHttpMultiPart* form = nullptr) {
        QNetworkRequest request(QUrl(backend_.httpBaseUrl() + pathAndQuery));
        request.setRawHeader("Authorization", "Bearer " + token_.toUtf8());
        QNetworkReply* reply = nullptr;
        if (method == "GET") {
            reply = nam_.get(request);
        } else if (form) {
            reply = nam_.post(request, form);
            form->setParent(reply);
        } else {
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            reply = nam_.post(request, QJsonDocument(json).toJson());
        }
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // With the loop as its context, the timer's call is dropped once the loop is gone, so a
        // timeout left over from one request cannot touch the next.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        // A reply that is already finished will not emit finished again, and entering the loop
        // then would sit out the full ten seconds.
        if (!reply->isFinished()) {
            loop.exec();
        }
        CallRouteReply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Reading empties the reply, so the bytes are stored once and the JSON is parsed from the
        // stored copy.
        result.body = reply->readAll();
        result.json = QJsonDocument::fromJson(result.body).object();
        reply->deleteLater();
        return result;
    }

    // Always asks for an audio call. The form is on the heap because the reply takes it over in
    // send().
    CallRouteReply originate(const QString& callee) {
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto& [name, value] : {std::pair<QString, QString>{"callee_user_id", callee},
                                          std::pair<QString, QString>{"is_video", "0"}}) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(name));
            part.setBody(value.toUtf8());
            form->append(part);
        }
        return send("POST", "/calls/originate", {}, form);
    }

    FakeBackend backend_;
    QNetworkAccessManager nam_;
    QString token_;
};

} // namespace

TEST_F(DevCallRoutes, ASessionOriginatedCallsAndTransfersFollowTheSeededWorld) {
    const CallRouteReply session = send("POST", "/calls/session");
    ASSERT_EQ(session.status, 200);
    const QJsonObject data = session.json.value("data").toObject();
    EXPECT_EQ(data.value("sip").toObject().value("domain"), "127.0.0.1");
    EXPECT_EQ(data.value("sip").toObject().value("ws_url"), "ws://127.0.0.1:5039/ws");
    EXPECT_FALSE(data.value("sip").toObject().value("password").toString().isEmpty());
    // The key has to be there with an empty list: a missing value is undefined and does not equal
    // an empty array.
    EXPECT_EQ(data.value("ice_servers"), QJsonArray{});

    // Ids are handed out in order, so these values hold only while no other call is originated
    // earlier in this test.
    EXPECT_EQ(originate("300").json.value("data").toObject().value("call_id"), "dev-call-1");
    EXPECT_EQ(originate("304").json.value("data").toObject().value("call_id"), "dev-call-2");
    EXPECT_EQ(originate("302").json.value("message"), "callee_busy");

    EXPECT_EQ(send("POST", "/calls/dev-call-1/record/start").status, 200);
    // The call stays the one minted first; the target is named by user id, not by extension.
    const CallRouteReply transfer =
        send("POST", "/calls/dev-call-1/transfer", {{"target_user_id", "304"}, {"mode", "blind"}});
    const QString transferId =
        transfer.json.value("data").toObject().value("transfer_id").toString();
    // Checked before use, since an empty id would turn the next paths into different ones.
    ASSERT_FALSE(transferId.isEmpty());
    EXPECT_EQ(send("POST", "/calls/transfers/" + transferId + "/complete").status, 200);
    // Completing a transfer removes it, so a cancel afterwards finds nothing and gets 404.
    const CallRouteReply again = send("POST", "/calls/transfers/" + transferId + "/cancel");
    EXPECT_EQ(again.status, 404);
    EXPECT_EQ(again.json.value("message"), "call_transfer_not_found");
}

TEST_F(DevCallRoutes, PresencesGiveLinesBusyPeopleAndMembersWithoutALine) {
    // The rows are checked by position, in the order the ids are asked for: 300, 306, 307, 9999.
    // An id that no user has still gets a row, marked as having no account.
    const CallRouteReply reply = send(
        "GET", "/calls/presences?user_ids[]=300&user_ids[]=306&user_ids[]=307&user_ids[]=9999");
    const QJsonArray rows = reply.json.value("data").toArray();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].toObject().value("has_account").toBool());
    EXPECT_TRUE(rows[1].toObject().value("do_not_disturb").toBool());
    EXPECT_FALSE(rows[2].toObject().value("has_account").toBool());
    EXPECT_FALSE(rows[3].toObject().value("has_account").toBool());
}

TEST_F(DevCallRoutes, TheHistoryPagesFiltersAndServesARecording) {
    QSet<QString> directions;
    int rows = 0;
    int total = 0;
    // Reads three pages at offsets 0, 30 and 60, room for 90 rows. The 65 seeded ones come as 30,
    // 30 and 5; with more than 90 the count below would fall short of the total.
    for (int offset = 0; offset < 90; offset += 30) {
        const CallRouteReply page =
            send("GET", QStringLiteral("/calls/history?limit=30&offset=%1").arg(offset));
        total = page.json.value("meta").toObject().value("total").toInt();
        for (const QJsonValue& row : page.json.value("data").toArray()) {
            const QJsonObject call = row.toObject();
            // Joins direction and outcome into one key, so an answered incoming call becomes
            // "inbound+" and a missed one "inbound-".
            directions << call.value("direction").toString() +
                              (call.value("answered").toBool() ? "+" : "-");
            ++rows;
        }
    }
    EXPECT_EQ(rows, total);
    EXPECT_GE(total, 60);
    // Answered and missed incoming calls, and outgoing ones.
    EXPECT_EQ(directions, (QSet<QString>{"inbound+", "inbound-", "outbound-"}));

    const QJsonArray peer =
        send("GET", "/calls/history?limit=30&offset=0&peer_id=302").json.value("data").toArray();
    // Without this an empty result would pass the loop below unchecked, and the later peer[0]
    // would have no row to read.
    ASSERT_FALSE(peer.isEmpty());
    for (const QJsonValue& row : peer) {
        EXPECT_EQ(row.toObject().value("peer").toObject().value("id"), "302");
    }
    const QJsonArray searched =
        send("GET", "/calls/history?limit=30&offset=0&search=chit").json.value("data").toArray();
    ASSERT_FALSE(searched.isEmpty());

    // The list gives the id as a number, the path needs it as text.
    const QString id = QString::number(peer[0].toObject().value("id").toInt());
    const QJsonArray recordings = send("GET", "/calls/history/" + id)
                                      .json.value("data")
                                      .toObject()
                                      .value("recordings")
                                      .toArray();
    // The newest call with this peer has one stored recording and one that is not, and only the
    // stored one is fetched.
    ASSERT_EQ(recordings.size(), 2);
    EXPECT_EQ(recordings[0].toObject().value("status"), "stored");
    EXPECT_NE(recordings[1].toObject().value("status"), "stored");
    // Only the path is used, because send() puts the backend's own base address in front of it.
    const QUrl file(recordings[0].toObject().value("file_url").toString());
    EXPECT_TRUE(file.path().startsWith("/dev-files/"));
    const CallRouteReply wav = send("GET", file.path());
    EXPECT_EQ(wav.status, 200);
    // A WAV file opens with the tag RIFF, so this tells audio from an error text served with
    // status 200.
    EXPECT_TRUE(wav.body.startsWith("RIFF"));
}
