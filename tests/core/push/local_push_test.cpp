/*
 * Checks how conversation, notification and call events become desktop notifications. The source
 * turns an event into a push payload, the fake host sends it over the event channel, and the push
 * service handles it and asks a recorder to show or withdraw something. The payload test calls the
 * conversion directly, and the relay tests put a handler at the far end of the method channel to
 * see what gets through for a given window state. The relay's settings and the content parser are
 * shared by the whole process, so whoever sets them resets them at the end.
 */
#include "push_test_support.h"

#include "core/push/local_push_payload.h"
#include "core/push/local_push_relay.h"
#include "core/push/local_push_source.h"
#include "core/push/push_payload.h"
#include "features/notification/presentation/notification_push_parser.h"

#include "framework/channels/method_call_outcome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// The cut-off for new messages. The sample message is dated 10:05, five minutes later, and counts
// as new; the case dated 09:00 does not.
const QDateTime kStarted = QDateTime::fromString("2026-03-01T10:00:00.000Z", Qt::ISODateWithMs);

// A conversation as ConversationModified carries it, with its newest message.
QJsonObject salesTeam(const QJsonObject& messageChanges = {},
                      const QJsonObject& conversationChanges = {}) {
    QJsonObject message{{"id", "m41"},
                        {"sender", "Aung Aung"},
                        {"sender_id", "u2"},
                        {"type", "receive"},
                        {"message_type", "text"},
                        {"message", "Quarterly numbers are in"},
                        {"created_at", "2026-03-01T10:05:00.000Z"}};
    // Inserting under an existing key replaces its value, so a test names only what differs:
    // passing the id m42 changes the id and keeps the sender, text and time.
    for (auto it = messageChanges.begin(); it != messageChanges.end(); ++it) {
        message.insert(it.key(), it.value());
    }
    QJsonObject conversation{{"id", "c7"},
                             {"slug", "sales-team"},
                             {"name", "Sales Team"},
                             {"type", "group"},
                             {"unseen_messages_count", 1},
                             {"is_external_enabled", false},
                             {"photo", "https://cdn.example/sales.png"},
                             {"latest_message", message}};
    // Applied after latest_message is in place, so a change here can replace the whole message, as
    // the case without a newest message does with null.
    for (auto it = conversationChanges.begin(); it != conversationChanges.end(); ++it) {
        conversation.insert(it.key(), it.value());
    }
    return conversation;
}

EncodableMap encodable(const QJsonObject& payload) {
    // Takes the route through QVariantMap to the channel's value type. The relay tests run their
    // expected payloads through the same conversion, so both sides compare alike.
    const EncodableValue value = EncodableValue::fromVariant(payload.toVariantMap());
    return value.getIf<EncodableMap>() ? *value.getIf<EncodableMap>() : EncodableMap{};
}

// The source feeding a push host the way the local client does: each payload becomes
// a push on the event channel, handled by the service.
struct LocalPushChain {
    LocalPushChain() : service(host.service()) {
        // The notifications feature reads every payload, as at start-up.
        installNotificationPushParser();
        // host.push waits until the service has handled the push, so a payload is fully processed
        // by the time this callback returns.
        source = std::make_shared<LocalPushSource>(
            "u1", kStarted, [this](const QJsonObject& p) { EXPECT_TRUE(host.push(encodable(p))); });
    }
    // The parser is global; putting the basic one back keeps the feature's parser from reaching
    // later tests.
    ~LocalPushChain() { installPushNotificationModelParser(&basicPushNotificationContent); }
    // The order of these members matters: the service is made from the host, and destruction runs
    // in reverse, so the chain drops its source and service while the host they use still exists.
    PushHost host;
    std::unique_ptr<PushyServiceImpl> service;
    std::shared_ptr<LocalPushSource> source;
};

} // namespace

TEST(LocalPushPayload, APlainNewMessageIsToldAndEverythingElseIsNot) {
    struct Case {
        const char* what;
        QJsonObject message;
        QJsonObject conversation;
        bool told;
    };
    // Apart from the first two, each case changes one thing in an event that would be told, so a
    // refusal has a single cause.
    const std::vector<Case> cases = {
        {"another member's new message", {}, {}, true},
        {"wrapped in data", {}, {}, true},
        {"the user's own, by sender", {{"sender_id", "u1"}}, {}, false},
        {"the user's own, by kind", {{"type", "send"}}, {}, false},
        {"a system line", {{"message_type", "system"}}, {}, false},
        {"already seen", {}, {{"unseen_messages_count", 0}}, false},
        {"older than the session", {{"created_at", "2026-03-01T09:00:00.000Z"}}, {}, false},
        {"no newest message", {}, {{"latest_message", QJsonValue()}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject frame = salesTeam(c.message, c.conversation);
        // The label selects this case, so both texts must stay equal; otherwise the bare frame
        // would be tested a second time.
        if (QLatin1String(c.what) == QLatin1String("wrapped in data")) {
            frame = QJsonObject{{"data", frame}};
        }
        const std::optional<QJsonObject> payload = messagePushPayload(frame, "u1", kStarted);
        ASSERT_EQ(payload.has_value(), c.told);
        if (!payload) {
            continue;
        }
        // The push id is made from the message id, m41 giving message_m41, so it stays the same
        // when the conversation is announced again.
        EXPECT_EQ(payload->value("id").toString(), "message_m41");
        EXPECT_EQ(payload->value("event").toString(), "private_message_received");
        EXPECT_EQ(payload->value("message_id").toString(), "m41");
        EXPECT_EQ(payload->value("conversation").toObject().value("slug").toString(), "sales-team");
        EXPECT_EQ(payload->value("sender").toObject().value("name").toString(), "Aung Aung");
    }
}

TEST(LocalPush, EachEventKindReachesTheDesktopThroughThePushHandling) {
    struct Case {
        const char* what;
        const char* event;
        QJsonValue data;
        QString title;
        QString body;
        QString image;
        QString slug;
    };
    // It carries no title or text of its own. The expected wording comes from the event name and
    // the two names under meta, while the task further down brings a title that is used as it is.
    const QJsonObject mention{
        {"id", "n5"},
        {"event", "user_mentioned"},
        {"meta", QJsonObject{{"mentioned_by", QJsonObject{{"name", "Su Su"}}},
                             {"conversation",
                              QJsonObject{{"name", "Sales Team"}, {"slug", "sales-team"}}}}}};
    const std::vector<Case> cases = {
        {"a new message", "ConversationModified", salesTeam(), "Aung Aung",
         "Quarterly numbers are in", "https://cdn.example/sales.png", "sales-team"},
        {"a notification", "NotificationCreated", mention, "You were mentioned",
         "Su Su mentioned you in Sales Team", "", ""},
        {"a notification under notification", "NotificationCreated",
         QJsonObject{
             {"notification",
              QJsonObject{{"id", "n6"}, {"event", "task_assigned"}, {"title", "Review the deck"}}}},
         "Review the deck", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new chain for each case starts with nothing shown and no ids remembered, so the front
        // entry belongs to this case.
        LocalPushChain chain;
        if (QLatin1String(c.event) == QLatin1String("NotificationCreated")) {
            chain.source->onNotificationCreated(c.data);
        } else {
            chain.source->onConversationModified(c.data);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !chain.host.notifications->shown.empty(); }));
        const RecordingNotifications::Shown& shown = chain.host.notifications->shown.front();
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.body, c.body);
        EXPECT_EQ(shown.imageUrl, c.image);
        // An empty slug skips this check. Only the message case has its conversation at the top
        // level of the payload; the mention keeps it under meta.
        if (!c.slug.isEmpty()) {
            EXPECT_EQ(shown.payload.value("conversation").toObject().value("slug").toString(),
                      c.slug);
        }
    }
}

TEST(LocalPush, TheSameMessageOrNotificationFromTwoEventsShowsOnce) {
    LocalPushChain chain;
    // The message, then its seen receipt re-announcing the conversation, then a rename.
    chain.source->onConversationModified(salesTeam());
    chain.source->onConversationModified(salesTeam());
    // The event differs from the last, but its newest message is still m41, and the message
    // decides whether it is news.
    chain.source->onConversationModified(salesTeam({}, {{"name", "Sales"}}));
    const QJsonObject created{{"id", "n9"}, {"event", "task_assigned"}};
    chain.source->onNotificationCreated(created);
    // The wrapper must not hide that this is n9 again.
    chain.source->onNotificationCreated(QJsonObject{{"data", created}});
    // A later message is news again.
    chain.source->onConversationModified(salesTeam({{"id", "m42"}, {"message", "And Q2"}}));

    // Holds payload ids in the order shown. Six events leave three entries: m41 once for three
    // events, n9 once for two, then m42.
    std::vector<QString> bodies;
    for (const RecordingNotifications::Shown& shown : chain.host.notifications->shown) {
        bodies.push_back(shown.payload.value("id").toString());
    }
    EXPECT_EQ(bodies, (std::vector<QString>{"message_m41", "n9", "message_m42"}));
}

TEST(LocalPushRelay, ForwardsToTheHostOnlyWhileTheWindowIsNotActive) {
    BinaryMessenger messenger;
    std::vector<EncodableValue> delivered;
    // The channel object is a temporary. The handler is registered with the messenger and goes on
    // receiving calls after the object is gone.
    MethodChannel(&messenger, QStringLiteral("com.velmora.local_push"))
        .setMethodCallHandler([&](const MethodCall& call, std::unique_ptr<MethodResult> result) {
            EXPECT_EQ(call.method, "deliver");
            delivered.push_back(call.arguments);
            result->success(true);
        });
    LocalPushRelay::setMessenger(&messenger);
    // Dereferenced unchecked because the unchanged sample is a message that is told; with a
    // refused one the optional would be empty.
    const QJsonObject shownInWindow = *messagePushPayload(salesTeam(), "u1", kStarted);
    const QJsonObject onTheDesktop =
        *messagePushPayload(salesTeam({{"id", "m42"}}), "u1", kStarted);
    bool active = true;
    // The relay is given a function rather than a value, so the change of active between the two
    // calls decides the second one.
    LocalPushRelay::setWindowActiveSource([&active] { return active; });
    LocalPushRelay::forward(shownInWindow);
    active = false;
    LocalPushRelay::forward(onTheDesktop);
    // In order: had the first gone out, it would arrive first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !delivered.empty(); }));
    EXPECT_EQ(delivered, std::vector<EncodableValue>{EncodableValue(encodable(onTheDesktop))});
    // The relay still refers to the local active flag and messenger, so both must be released
    // before the test returns.
    LocalPushRelay::setWindowActiveSource({});
    LocalPushRelay::setMessenger(nullptr);
}

TEST(LocalPushRelay, ACallsEndGoesOutWhileTheWindowIsActiveItsRingDoesNot) {
    BinaryMessenger messenger;
    std::vector<EncodableValue> delivered;
    MethodChannel(&messenger, QStringLiteral("com.velmora.local_push"))
        .setMethodCallHandler([&](const MethodCall& call, std::unique_ptr<MethodResult> result) {
            delivered.push_back(call.arguments);
            result->success(true);
        });
    LocalPushRelay::setMessenger(&messenger);
    LocalPushRelay::setWindowActiveSource([] { return true; });
    const QJsonObject ended = callEndedPushPayload("srv-3");
    // The ring goes first and is held back because the window is active. The end must pass all the
    // same: a ring shown earlier, while the window was inactive, still needs withdrawing.
    LocalPushRelay::forward(incomingCallPushPayload("srv-3", "Aye Chan"));
    LocalPushRelay::forward(ended);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !delivered.empty(); }));
    EXPECT_EQ(delivered, std::vector<EncodableValue>{EncodableValue(encodable(ended))});
    LocalPushRelay::setWindowActiveSource({});
    LocalPushRelay::setMessenger(nullptr);
}

TEST(LocalPush, ARingShowsIncomingCallOnceAndItsEndWithdrawsIt) {
    LocalPushChain chain;
    const QJsonObject ring = incomingCallPushPayload("srv-3", "Aye Chan");
    // The ring told twice (a repeated state) shows once; the end is no repeat of the ring.
    ASSERT_TRUE(chain.host.push(encodable(ring)));
    ASSERT_TRUE(chain.host.push(encodable(ring)));
    ASSERT_TRUE(chain.host.push(encodable(callEndedPushPayload("srv-3"))));
    // A null caller name is allowed and gives the title for an unknown caller.
    ASSERT_TRUE(chain.host.push(encodable(incomingCallPushPayload("srv-4", QString()))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chain.host.notifications->shown.size() >= 2; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chain.host.notifications->cancelled.isEmpty(); }));
    const auto& shown = chain.host.notifications->shown;
    // Four pushes make two notifications: the repeated ring adds none, and the end only withdraws.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Aye Chan");
    EXPECT_EQ(shown[0].body, "Incoming call");
    EXPECT_EQ(shown[0].payload.value("id").toString(), "call_srv-3");
    EXPECT_EQ(shown[1].title, "Unknown caller");
    // The notification shown for the ring is the one withdrawn.
    EXPECT_EQ(chain.host.notifications->cancelled, QStringList{"call_srv-3"});
}
