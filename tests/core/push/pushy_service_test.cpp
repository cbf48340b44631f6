/*
 * Tests the push service over a fake host: obtaining a device token, dropping repeated pushes,
 * turning backend and call pushes into notifications, and what reaches the developer log. The
 * registration tests leave the service uninitialised and answer the host's pending calls
 * themselves, moving virtual time where the time limit matters. The event tests start with a
 * listening service, and each push returns only after it has been handled, so they read the
 * recorder at once. The payload tests call the preparing functions directly, and the background
 * test calls the listener without any service.
 */
#include "dev_log_capture.h"
#include "push_test_support.h"

#include "core/push/push_payload.h"
#include "l10n/app_localizations.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

EncodableMap backendPush(const QString& id, const QString& title = QStringLiteral("Aye")) {
    // The service reads these fields from different places: the subtitle becomes the
    // notification's body, and the picture comes from the sender's profile inside meta.
    return {{"id", id},
            {"event", "private_message_received"},
            {"title", title},
            {"subtitle", "See you at 3"},
            {"meta", EncodableMap{{"sender", EncodableMap{{"profile", "https://cdn/a.png"}}}}}};
}

bool logged(const DevLogCapture& log, const QString& line) {
    // The whole line must match, prefix included, so a change of wording in the service has to be
    // made here too.
    return log.lines.contains(QStringLiteral("PushyService: ") + line);
}

} // namespace

TEST(PushRegistration, ConcurrentCallsShareOneRequestAndTheTokenIsKept) {
    PushHost host;
    auto service = host.service(false);
    DevLogCapture log;

    TaskResult<std::optional<QString>> first(service->register_());
    // Called before the host has answered, so it must join the request already under way instead
    // of sending its own.
    TaskResult<std::optional<QString>> second(service->register_());
    // The call reaches the host through the event loop. Its handler only stores the result object,
    // so both callers stay waiting until the test answers.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.pending.size() == 1; }, 5000));
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].value("appId"), EncodableValue("pushy-app-1"));
    host.pending[0]->success(QStringLiteral("device-token-abc"));

    ASSERT_TRUE(finishes(first));
    ASSERT_TRUE(finishes(second));
    EXPECT_EQ(first.get(), QStringLiteral("device-token-abc"));
    EXPECT_EQ(second.get(), QStringLiteral("device-token-abc"));

    TaskResult<std::optional<QString>> later(service->register_());
    // The token is already kept, so the task finishes within the call itself, with no turn of the
    // event loop and no further request.
    ASSERT_TRUE(later.isDone());
    EXPECT_EQ(later.get(), QStringLiteral("device-token-abc"));
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_TRUE(logged(log, "device token received"));
    // The log may say that a token came but must not contain the token, so every captured line is
    // searched.
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains("device-token-abc")) << line.toStdString();
    }
}

TEST(PushRegistration, NoAnswerWithinThreeSecondsGivesNoTokenAndTheNextCallAsksAgain) {
    PushHost host;
    auto service = host.service(false);
    DevLogCapture log;

    TaskResult<std::optional<QString>> first(service->register_());
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.pending.size() == 1; }, 5000));
    // The clock is virtual: 2999 ms leaves the call waiting, and one more millisecond reaches the
    // limit of 3000 and ends it without a token.
    host.time.advance(2999);
    EXPECT_FALSE(first.isDone());
    host.time.advance(1);
    ASSERT_TRUE(first.isDone());
    EXPECT_EQ(first.get(), std::nullopt);
    EXPECT_TRUE(logged(log, "initPushy timed out after 3s — proceeding without a device token"));

    // A timeout is not kept as a result the way a token is, so this call sends a second request,
    // found at pending[1].
    TaskResult<std::optional<QString>> second(service->register_());
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.pending.size() == 2; }, 5000));
    // The late answer of the first request changes nothing.
    host.pending[0]->success(QStringLiteral("late"));
    // Sent after the late answer on purpose: had that one been accepted, the second call would
    // hold it instead of this.
    host.pending[1]->success(QStringLiteral("fresh"));
    ASSERT_TRUE(finishes(second));
    EXPECT_EQ(second.get(), QStringLiteral("fresh"));
}

TEST(PushRegistration, RefusalsGiveNoTokenWhileAMissingHostOrAppIdFails) {
    {
        PushHost host;
        auto service = host.service(false);
        DevLogCapture log;
        TaskResult<std::optional<QString>> refused(service->register_());
        ASSERT_TRUE(QTest::qWaitFor([&] { return host.pending.size() == 1; }, 5000));
        // An error reported by the host ends in an empty optional and a log line. The two cases
        // below make the task itself fail instead.
        host.pending[0]->error("PUSHY_REGISTER_FAILED", "no network");
        ASSERT_TRUE(finishes(refused));
        EXPECT_EQ(refused.get(), std::nullopt);
        EXPECT_TRUE(logged(log, "initPushy failed: PUSHY_REGISTER_FAILED: no network"));
    }
    {
        PushHost host;
        // Replaces the handler that the PushHost constructor registered, leaving the channel with
        // nobody to answer it.
        MethodChannel(&host.messenger, QStringLiteral("com.velmora.pushy"))
            .setMethodCallHandler({});
        auto service = host.service(false);
        TaskResult<std::optional<QString>> missing(service->register_());
        ASSERT_TRUE(finishes(missing));
        EXPECT_TRUE(missing.hasFailed());
    }
    {
        PushHost host;
        // Must come after the host is built, because its constructor sets the same key. The
        // failure comes before the host is asked, as the empty call list shows.
        Env::setOverrideForTesting(QStringLiteral("PUSHY_ID"), QString(""));
        auto service = host.service(false);
        TaskResult<std::optional<QString>> unconfigured(service->register_());
        ASSERT_TRUE(finishes(unconfigured));
        EXPECT_TRUE(unconfigured.hasFailed());
        EXPECT_TRUE(host.calls.empty());
    }
}

TEST(PushEvents, ARepeatedIdIsDroppedUntilFiftyOtherPushesHavePassed) {
    PushHost host;
    auto service = host.service();
    DevLogCapture log;

    ASSERT_TRUE(host.push(backendPush("first")));
    ASSERT_TRUE(host.push(backendPush("first")));
    EXPECT_EQ(host.notifications->shown.size(), 1u);
    EXPECT_TRUE(logged(log, "duplicate macOS push skipped: id=first"));

    // These 49 ids and the first one make exactly 50 remembered ids, and 50 notifications shown.
    for (int i = 0; i < 49; ++i) {
        ASSERT_TRUE(host.push(backendPush(QStringLiteral("other-%1").arg(i))));
    }
    ASSERT_TRUE(host.push(backendPush("first")));
    EXPECT_EQ(host.notifications->shown.size(), 50u) << "still among the last 50";

    // The 51st id pushes the oldest, first, out of memory. The repeat just before did not renew
    // its place, or the next push would be dropped too. Both are shown, so 50 becomes 52.
    ASSERT_TRUE(host.push(backendPush("other-49")));
    ASSERT_TRUE(host.push(backendPush("first")));
    EXPECT_EQ(host.notifications->shown.size(), 52u);

    // Without an id a push is never a repeat.
    EncodableMap anonymous = backendPush("");
    // With the key erased there is nothing to compare, so two identical pushes are both shown and
    // 52 becomes 54.
    anonymous.erase(EncodableValue("id"));
    ASSERT_TRUE(host.push(anonymous));
    ASSERT_TRUE(host.push(anonymous));
    EXPECT_EQ(host.notifications->shown.size(), 54u);
}

TEST(PushEvents, ABackendPushIsShownWithItsTitleBodyAndAvatarOrTheAppName) {
    PushHost host;
    auto service = host.service();

    ASSERT_TRUE(host.push(backendPush("a")));
    // A null title makes the service fall back to the app's name.
    ASSERT_TRUE(host.push(backendPush("b", QString())));

    ASSERT_EQ(host.notifications->shown.size(), 2u);
    const auto& shown = host.notifications->shown[0];
    EXPECT_EQ(shown.title, "Aye");
    EXPECT_EQ(shown.body, "See you at 3");
    EXPECT_EQ(shown.imageUrl, "https://cdn/a.png");
    EXPECT_EQ(shown.payload.value("id").toString(), "a");
    EXPECT_EQ(host.notifications->shown[1].title, "my Velmora App");
}

TEST(PushEvents, AReceivedPushIsLoggedByItsIdAndEventTypeOnly) {
    PushHost host;
    auto service = host.service();
    DevLogCapture log;

    ASSERT_TRUE(host.push(backendPush("p-7", QStringLiteral("Daw Hla"))));
    // A numeric id is logged as text, and a push without an event is logged under its type.
    ASSERT_TRUE(host.push({{"id", 42}, {"type", "call_ended"}, {"caller_name", "U Ba"}}));

    EXPECT_TRUE(logged(log, "macOS push received: id=p-7 event=private_message_received"));
    EXPECT_TRUE(logged(log, "macOS push received: id=42 event=call_ended"));
    // Names, message text and picture addresses are private content, so no line of the log may
    // contain any of them.
    for (const QString& line : log.lines) {
        for (const char* secret : {"Daw Hla", "See you at 3", "cdn/a.png", "U Ba"}) {
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
        }
    }
}

TEST(PushEvents, APushWithoutAnEventIsIgnoredWithItsKeys) {
    PushHost host;
    auto service = host.service();
    DevLogCapture log;

    // There is an id but neither an event nor a type, so nothing is shown. The log names the keys,
    // id and title, and leaves out their values.
    ASSERT_TRUE(host.push({{"id", "x"}, {"title", "Hello"}}));
    ASSERT_TRUE(host.push(EncodableMap{}));

    EXPECT_TRUE(host.notifications->shown.empty());
    EXPECT_TRUE(
        logged(log, "ignored macOS payload: no event — not a backend push (keys=id, title)"));
}

TEST(PushEvents, IncomingCallsShowOnlyInTheBackgroundAndAnEndedCallWithdrawsIt) {
    PushHost host;
    auto service = host.service();
    DevLogCapture log;

    host.foreground = true;
    ASSERT_TRUE(host.push({{"type", "incoming_call"}, {"call_id", "c1"}, {"caller_name", "Aye"}}));
    EXPECT_TRUE(host.notifications->shown.empty());
    EXPECT_TRUE(logged(log, "incoming_call banner skipped: app is open"));

    // The service asks for this flag through a callback at the time of a push, so changing it
    // between pushes is enough.
    host.foreground = false;
    ASSERT_TRUE(host.push({{"type", "incoming_call"}, {"call_id", "c2"}, {"caller_name", "Aye"}}));
    ASSERT_TRUE(host.push({{"type", "incoming_call"}, {"call_id", "c3"}, {"caller_name", ""}}));
    ASSERT_TRUE(host.push({{"type", "call_ended"}, {"call_id", "c2"}}));
    ASSERT_TRUE(host.push({{"type", "incoming_call"}, {"caller_name", "Aye"}}));

    // Of the four background pushes, c2 and c3 are shown, the end withdraws c2, and the last has
    // no call_id from which to make an id and is ignored.
    ASSERT_EQ(host.notifications->shown.size(), 2u);
    EXPECT_EQ(host.notifications->shown[0].body, "Incoming call");
    EXPECT_EQ(host.notifications->shown[0].title, "Aye");
    EXPECT_EQ(host.notifications->shown[0].payload.value("id").toString(), "call_c2");
    EXPECT_EQ(host.notifications->shown[1].title, "Unknown caller");
    EXPECT_EQ(host.notifications->cancelled, QStringList{"call_c2"});
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const QString& line) {
        return line.startsWith("PushyService: call push without call_id ignored: ");
    }));
}

TEST(PushEvents, CallTextsFollowTheSavedLanguage) {
    const AppLocalizationsMy myanmar;
    const struct {
        const char* language;
        QString body;
        QString unknown;
    } cases[] = {
        {"my", myanmar.incoming_call(), myanmar.unknown_caller()},
        {"fr", QStringLiteral("Incoming call"), QStringLiteral("Unknown caller")},
        {"", QStringLiteral("Incoming call"), QStringLiteral("Unknown caller")},
    };
    for (const auto& c : cases) {
        PushHost host;
        // runTask completes the save before the service is built, so the push finds the language
        // in place.
        runTask(host.prefs->saveString("app_language", c.language));
        auto service = host.service();
        // The caller's name is left out so that the title, like the body, is a translated text. A
        // language without its own texts, such as fr, gets the English ones.
        ASSERT_TRUE(host.push({{"type", "incoming_call"}, {"call_id", "c"}}));
        ASSERT_EQ(host.notifications->shown.size(), 1u) << c.language;
        EXPECT_EQ(host.notifications->shown[0].body, c.body) << c.language;
        EXPECT_EQ(host.notifications->shown[0].title, c.unknown) << c.language;
    }
    // Guards the first case: if both languages had the same text, it would pass even with the
    // saved language ignored.
    EXPECT_NE(myanmar.incoming_call(), QStringLiteral("Incoming call"));
}

TEST(PushPayload, MetaAndNestedValuesSentAsJsonTextReachTheModelAsObjects) {
    const QJsonObject payload{
        {"event", "message_replied"},
        {"meta", R"({"message_id":"m1"})"},
        {"conversation", R"({"slug":"general","id":"9"})"},
        {"sender", R"({"name":"Aye","profile":"https://cdn/a.png"})"},
        {"preview", "not json"},
    };
    // Two things happen: text holding JSON is decoded where it stands, and the conversation,
    // sender and preview are copied into meta beside message_id. Text that does not parse, like
    // the preview, is copied unchanged.
    const QJsonObject prepared = preparePushPayloadForModel(payload);

    EXPECT_EQ(prepared.value("conversation").toObject().value("slug").toString(), "general");
    const QJsonObject meta = prepared.value("meta").toObject();
    EXPECT_EQ(meta.value("message_id").toString(), "m1");
    EXPECT_EQ(meta.value("conversation").toObject().value("id").toString(), "9");
    EXPECT_EQ(meta.value("sender").toObject().value("name").toString(), "Aye");
    EXPECT_EQ(meta.value("preview").toString(), "not json");
    // The profile lies inside the sender's JSON text, so the picture is found only if the payload
    // is prepared first.
    EXPECT_EQ(notificationFromPushPayload(payload).avatarUrl, "https://cdn/a.png");

    // A meta that is not JSON stays as it came when nothing else goes into it.
    DevLogCapture log;
    const QJsonObject broken = preparePushPayloadForModel({{"meta", "{oops"}});
    EXPECT_EQ(broken.value("meta").toString(), "{oops");
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const QString& line) {
        return line.startsWith("PushyService: failed to decode push meta");
    }));
    // Meta already holding a key keeps its own value.
    const QJsonObject own = preparePushPayloadForModel(
        {{"meta", QJsonObject{{"sender", "kept"}}}, {"sender", R"({"name":"x"})"}});
    EXPECT_EQ(own.value("meta").toObject().value("sender").toString(), "kept");
}

TEST(PushPayload, TheInstalledModelParserReadsThePreparedPayload) {
    QJsonObject seen;
    installPushNotificationModelParser([&seen](const QJsonObject& json) {
        seen = json;
        return PushNotificationContent{"mention", "Parsed", "body", {}};
    });
    const PushNotificationContent content =
        notificationFromPushPayload({{"conversation", R"(["a","b"])"}});
    // The installed parser writes to the local variable seen, so it must be removed before the
    // test returns.
    installPushNotificationModelParser({});

    EXPECT_EQ(content.title, "Parsed");
    // JSON text may hold an array as well as an object. The payload had no meta, so one is made to
    // take the copy.
    EXPECT_TRUE(seen.value("conversation").isArray());
    EXPECT_EQ(seen.value("meta").toObject().value("conversation").toArray().size(), 2);
}

TEST(PushBackground, TheBackgroundListenerInitialisesNotificationsAndSkipsTheRepeatFilter) {
    auto notifications = std::make_shared<RecordingNotifications>();
    // The background listener is a free function that is handed only the payload, so it finds the
    // notifications through this global instance, which is cleared again below.
    DesktopNotifications::install(notifications);
    const QJsonObject push{{"id", "same"}, {"event", "user_mentioned"}, {"title", "Hi"}};

    runTask(pushyBackgroundNotificationListener(push));
    runTask(pushyBackgroundNotificationListener(push));
    DesktopNotifications::install(nullptr);

    // Each run initialises the notifications again and keeps no memory of ids, so the same push
    // counts twice in both checks.
    EXPECT_EQ(notifications->initialized, 2);
    EXPECT_EQ(notifications->shown.size(), 2u);
}
