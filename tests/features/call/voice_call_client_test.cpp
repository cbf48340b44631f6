#include "call_test_support.h"
#include "result_data.h"

#include "core/network/exception_handler.h"
#include "dev_log_capture.h"
#include "features/call/domain/entities/call_transfer.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

namespace {

using Form = QList<QPair<QString, QString>>;

QString somethingWrong() {
    return QString::fromLatin1(ExceptionHandler::somethingWentWrong);
}

// The name and value of every part of a multipart body, in order.
Form formPartsOf(const FakeHttpRequest& request) {
    Form parts;
    for (const FakeHttpPart& part : request.multipartParts()) {
        parts.append({part.name, QString::fromUtf8(part.body)});
    }
    return parts;
}

struct ClientFixture {
    ApiHarness h;
    VoiceCallRepositoryImpl repository{std::make_shared<VoiceCallRemoteDatasource>(*h.service)};
};

TEST(VoiceCallClient, SessionRepliesAreReadOrRefused) {
    const QJsonObject full = callFixture("session_reply.json").toObject();
    const QJsonObject data = full.value("data").toObject();
    const auto withData = [&](const char* key, const QJsonValue& value) {
        QJsonObject changed = data;
        changed.insert(QLatin1String(key), value);
        return QJsonObject{{"data", changed}};
    };
    QJsonObject numericUser = data;
    numericUser.insert("sip", QJsonObject{{"username", 1001}});
    QJsonObject noSip = data;
    noSip.remove("sip");
    noSip.remove("ice_servers");

    struct Case {
        const char* what;
        QJsonValue body;
        std::optional<QString> failure;
    } const cases[] = {
        {"the recorded reply", full, std::nullopt},
        {"no sip object", QJsonObject{{"data", noSip}}, std::nullopt},
        {"sip of another kind", withData("sip", "ext-1001"), somethingWrong()},
        {"ice_servers of another kind", withData("ice_servers", QJsonObject{}), somethingWrong()},
        {"numeric user name", QJsonObject{{"data", numericUser}}, somethingWrong()},
        {"numeric token", withData("token", 5), somethingWrong()},
        {"websocketd_url as a list", withData("websocketd_url", QJsonArray{}), somethingWrong()},
        {"data is a list", QJsonObject{{"data", QJsonArray{data}}},
         QStringLiteral("unexpected_error")},
        {"no data", QJsonObject{{"ok", true}}, QStringLiteral("unexpected_error")},
    };
    for (const Case& c : cases) {
        ClientFixture f;
        f.h.backend.onJson("POST", "/calls/session", 200, c.body);
        DevLogCapture log;
        const auto result = runTask(f.repository.startSession());
        ASSERT_TRUE(result) << c.what;
        ASSERT_EQ(f.h.backend.requestsTo("/calls/session", "POST").size(), 1) << c.what;
        EXPECT_EQ(result->error(), c.failure) << c.what;
        EXPECT_FALSE(log.lines.join('\n').contains("Sip-Secret-7731")) << c.what;
    }

    ClientFixture f;
    f.h.backend.onJson("POST", "/calls/session", 200, full);
    const auto result = runTask(f.repository.startSession());
    ASSERT_TRUE(result && result->isSuccess());
    const CallSession session = *result->data();
    EXPECT_EQ(session.wazoUserUuid, "wz-7f3a");
    EXPECT_EQ(session.expiresAt, QDateTime(QDate(2026, 12, 17), QTime(18, 0), Qt::UTC));
    EXPECT_EQ(session.username, "ext-1001");
    EXPECT_EQ(session.password, "Sip-Secret-7731");
    EXPECT_EQ(session.domain, "pbx.example");
    EXPECT_EQ(session.wsUrl, "wss://pbx.example/api/asterisk/ws");
    // A single text counts as a list of one; empty and non-text URLs go, and so does a
    // server left without any.
    ASSERT_EQ(session.iceServers.size(), 2);
    EXPECT_EQ(session.iceServers[0].urls, QStringList{"stun:stun.example:3478"});
    EXPECT_EQ(session.iceServers[0].credential, "Turn-Secret-55");
    EXPECT_EQ(session.iceServers[1].urls, QStringList{"turn:turn.example:3478"});
    EXPECT_EQ(session.iceServers[1].username, std::nullopt);
    EXPECT_FALSE(session.toString().contains("Sip-Secret-7731"));
    EXPECT_FALSE(session.iceServers[0].toString().contains("Turn-Secret-55"));
}

TEST(VoiceCallClient, ASessionWithoutSipOrExpiryHasEmptyFields) {
    ClientFixture f;
    f.h.backend.onJson("POST", "/calls/session", 200,
                       QJsonObject{{"data", QJsonObject{{"expires_at", "soon"}}}});
    const auto result = runTask(f.repository.startSession());
    ASSERT_TRUE(result && result->isSuccess());
    EXPECT_EQ(*result->data(), CallSession{});
}

TEST(VoiceCallClient, OriginateSendsAFormAndReadsTheReply) {
    struct Case {
        const char* what;
        bool video;
        int status;
        QJsonValue body;
        std::optional<OriginatedCall> call;
        std::optional<QString> failure;
    } const cases[] = {
        {"numeric call id", false, 200, QJsonObject{{"data", QJsonObject{{"call_id", 42}}}},
         OriginatedCall{QStringLiteral("42"), std::nullopt}, std::nullopt},
        {"dial address only", true, 200,
         QJsonObject{
             {"data", QJsonObject{{"call_id", ""}, {"dial_uri", "sip:9@pbx"}, {"is_video", 1}}}},
         OriginatedCall{std::nullopt, QStringLiteral("sip:9@pbx")}, std::nullopt},
        {"empty data", false, 200, QJsonObject{{"data", QJsonObject{}}}, std::nullopt,
         QStringLiteral("unexpected_error")},
        {"data not an object", false, 200, QJsonObject{{"data", "dev-call-1"}}, std::nullopt,
         QStringLiteral("unexpected_error")},
        {"callee busy", true, 409, QJsonObject{{"message", "callee_busy"}}, std::nullopt,
         QStringLiteral("callee_busy")},
    };
    for (const Case& c : cases) {
        ClientFixture f;
        f.h.backend.onJson("POST", "/calls/originate", c.status, c.body);
        const auto result = runTask(f.repository.originate(QStringLiteral("u-2"), c.video));
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(dataCopy(*result), c.call) << c.what;
        EXPECT_EQ(result->error(), c.failure) << c.what;
        const auto sent = f.h.backend.requestsTo("/calls/originate", "POST");
        ASSERT_EQ(sent.size(), 1) << c.what;
        EXPECT_EQ(formPartsOf(sent[0]),
                  (Form{{"callee_user_id", "u-2"}, {"is_video", c.video ? "1" : "0"}}))
            << c.what;
    }
}

TEST(VoiceCallClient, CallAndTransferIdsStayOneEncodedPathSegment) {
    ClientFixture f;
    for (const char* route : {"/calls/{id}/hangup", "/calls/{id}/record/{action}",
                              "/calls/transfers/{id}/complete", "/calls/transfers/{id}/cancel"}) {
        f.h.backend.onJson("POST", route, 200, QJsonObject{{"data", QJsonObject{}}});
    }
    f.h.backend.onJson("POST", "/calls/{id}/transfer", 200,
                       QJsonObject{{"data", QJsonObject{{"transfer_id", 7}}}});
    const QString hostile = QStringLiteral("../a/b?c#d e");
    const QString encoded = QStringLiteral("..%2Fa%2Fb%3Fc%23d%20e");
    DevLogCapture log;

    EXPECT_TRUE(runTask(f.repository.hangUp(hostile))->isSuccess());
    EXPECT_TRUE(runTask(f.repository.recordCall(CallRecordAction::pause, hostile))->isSuccess());
    const auto transfer =
        runTask(f.repository.transfer(hostile, CallTransferMode::blind, QStringLiteral("u-9")));
    EXPECT_EQ(dataCopy(*transfer), QStringLiteral("7"));
    EXPECT_TRUE(runTask(f.repository.completeTransfer(hostile))->isSuccess());
    EXPECT_TRUE(runTask(f.repository.cancelTransfer(hostile))->isSuccess());

    QStringList paths;
    for (const FakeHttpRequest& request : f.h.backend.requests()) {
        paths << request.rawPath;
    }
    EXPECT_EQ(
        paths,
        (QStringList{"/calls/" + encoded + "/hangup", "/calls/" + encoded + "/record/pause",
                     "/calls/" + encoded + "/transfer", "/calls/transfers/" + encoded + "/complete",
                     "/calls/transfers/" + encoded + "/cancel"}));
    EXPECT_EQ(f.h.backend.requests()[2].jsonObject(),
              (QJsonObject{{"target_user_id", "u-9"}, {"mode", "blind"}}));
    EXPECT_TRUE(
        log.lines.contains("VoiceCallRemoteDatasource: Record pause on " + hostile + " → 200"));
    EXPECT_TRUE(log.lines.contains("VoiceCallRemoteDatasource: Transfer started: call " + hostile +
                                   " → u-9 (blind), transfer 7"));
}

TEST(VoiceCallClient, TransferAndRecordingRefusalsKeepTheServerKey) {
    struct Case {
        const char* what;
        int status;
        QJsonValue body;
        std::optional<QString> failure;
    } const cases[] = {
        {"no transfer id", 200, QJsonObject{{"data", QJsonObject{{"transfer_id", ""}}}},
         QStringLiteral("unexpected_error")},
        {"unknown transfer", 404, QJsonObject{{"message", "call_transfer_not_found"}},
         QStringLiteral("call_transfer_not_found")},
    };
    for (const Case& c : cases) {
        ClientFixture f;
        f.h.backend.onJson("POST", "/calls/c-1/transfer", c.status, c.body);
        const auto result = runTask(
            f.repository.transfer(QStringLiteral("c-1"), CallTransferMode::attended, "u-2"));
        EXPECT_EQ(result->error(), c.failure) << c.what;
    }
    ClientFixture f;
    f.h.backend.onJson("POST", "/calls/c-1/record/start", 422,
                       QJsonObject{{"message", "call_record_not_enabled"}});
    DevLogCapture log;
    const auto refused = runTask(f.repository.recordCall(CallRecordAction::start, "c-1"));
    EXPECT_EQ(refused->error(), QStringLiteral("call_record_not_enabled"));
    EXPECT_TRUE(log.lines.contains(
        "VoiceCallRemoteDatasource: Record start error on c-1: call_record_not_enabled"));
}

TEST(VoiceCallClient, PresenceStatusTakesTheFirstRuleThatApplies) {
    using S = CallPeerStatus;
    struct Case {
        bool account;
        bool connected;
        bool dnd;
        QString line;
        S expected;
    } const cases[] = {
        {false, true, false, "available", S::offline},
        {true, false, true, "talking", S::offline},
        {true, true, true, "available", S::busy},
        {true, true, true, "unavailable", S::busy},
        {true, true, false, "ringing", S::busy},
        {true, true, false, "progressing", S::busy},
        {true, true, false, "talking", S::busy},
        {true, true, false, "holding", S::busy},
        {true, true, false, "unavailable", S::offline},
        {true, true, false, "available", S::available},
        {true, true, false, "Talking", S::available},
        {true, true, false, "", S::available},
    };
    for (const Case& c : cases) {
        CallPresence presence;
        presence.hasAccount = c.account;
        presence.connected = c.connected;
        presence.doNotDisturb = c.dnd;
        presence.lineState = callLineStateFromText(c.line);
        EXPECT_EQ(presence.status(), c.expected)
            << c.line.toStdString() << c.account << c.connected << c.dnd;
    }
}

TEST(VoiceCallClient, PresencesSkipOddItemsAndReadLineStatesAsText) {
    ClientFixture f;
    f.h.backend.onJson("GET", "/calls/presences", 200, callFixture("presences_reply.json"));
    const auto result = runTask(f.repository.getPresences({"u-1", "u-2", "u-3"}));
    ASSERT_TRUE(result && result->isSuccess());
    const QList<CallPresence> presences = *result->data();
    ASSERT_EQ(presences.size(), 3);
    EXPECT_EQ(presences[0].status(), CallPeerStatus::busy);
    EXPECT_EQ(presences[1].lineState, CallLineState::unknown);
    EXPECT_EQ(presences[1].status(), CallPeerStatus::available);
    EXPECT_EQ(presences[2], (CallPresence{"u-3", false, false, false, CallLineState::unknown}));
    const auto sent = f.h.backend.requestsTo("/calls/presences", "GET");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(presenceIdsOf(sent[0]), (QStringList{"u-1", "u-2", "u-3"}));
}

TEST(VoiceCallClient, LongPresenceListsGoInChunksOfAHundred) {
    QStringList ids;
    for (int i = 0; i < 250; ++i) {
        ids << QStringLiteral("u-%1").arg(i);
    }
    const auto echo = [](const FakeHttpRequest& request) {
        QJsonArray rows;
        for (const QString& id : presenceIdsOf(request)) {
            rows.append(QJsonObject{{"user_id", id}});
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
    };
    {
        ClientFixture f;
        f.h.backend.on("GET", "/calls/presences", echo);
        const auto result = runTask(f.repository.getPresences(ids));
        ASSERT_TRUE(result && result->isSuccess());
        QStringList read;
        for (const CallPresence& presence : *result->data()) {
            read << presence.userId;
        }
        EXPECT_EQ(read, ids);
        QList<qsizetype> sizes;
        for (const FakeHttpRequest& request : f.h.backend.requestsTo("/calls/presences")) {
            sizes << presenceIdsOf(request).size();
        }
        EXPECT_EQ(sizes, (QList<qsizetype>{100, 100, 50}));
    }
    {
        ClientFixture f;
        int served = 0;
        f.h.backend.on("GET", "/calls/presences", [&](const FakeHttpRequest& request) {
            return ++served == 2 ? FakeHttpReply::json(422, QJsonObject{{"message", "too_many"}})
                                 : echo(request);
        });
        const auto result = runTask(f.repository.getPresences(ids));
        EXPECT_EQ(result->error(), QStringLiteral("too_many"));
        EXPECT_EQ(served, 2);
    }
    {
        ClientFixture f;
        const auto result = runTask(f.repository.getPresences({}));
        ASSERT_TRUE(result && result->isSuccess());
        EXPECT_TRUE(result->data()->isEmpty());
        EXPECT_TRUE(f.h.backend.requests().isEmpty());
    }
}

TEST(VoiceCallClient, TransferModesHaveTitlesAndHintsInBothLanguages) {
    const auto english = lookupAppLocalizations(AppLocale::english());
    const auto myanmar = lookupAppLocalizations({QStringLiteral("my"), {}, QStringLiteral("MM")});
    for (const AppLocalizations* texts : {english.get(), myanmar.get()}) {
        QSet<QString> seen;
        for (CallTransferMode mode : {CallTransferMode::attended, CallTransferMode::blind}) {
            seen << CallTransferModeApi::localizedTitle(mode, *texts)
                 << CallTransferModeApi::localizedHint(mode, *texts);
        }
        EXPECT_EQ(seen.size(), 4);
        EXPECT_FALSE(seen.contains(QString()));
    }
    EXPECT_EQ(CallTransferModeApi::localizedTitle(CallTransferMode::attended, *english),
              "Attended Transfer (Consult First)");
    EXPECT_NE(CallTransferModeApi::localizedTitle(CallTransferMode::attended, *myanmar),
              "Attended Transfer (Consult First)");
    EXPECT_EQ(CallTransfer::initial, CallTransfer{});
}

} // namespace
