/*
 * Runs the socket families against a fake backend: a pushed event travels through the real socket
 * service and the family's handlers to recorder ports or result providers, where the tests look.
 * Listening to a family's provider starts it, and dropping the last listener or disposing the
 * container releases its channel. Timers run on the harness's clock, which tests advance by hand,
 * while network traffic is awaited by spinning. Events must be pushed after the channel is
 * confirmed, and assertions must wait for their effect.
 */
#include "core/socket/check/socket_check_port.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/active_now_socket_provider.h"
#include "core/socket/families/cached_list_socket_providers.h"
#include "core/socket/families/collection_socket_provider.h"
#include "core/socket/families/conversation_list_socket_handlers.h"
#include "core/socket/families/conversation_list_socket_provider.h"
#include "core/socket/families/deposit_socket_provider.h"
#include "core/socket/families/llm_chat_history_socket_provider.h"
#include "core/socket/families/socket_family_signals.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/socket_channels.h"
#include "family_test_support.h"
#include "socket_harness.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

const QString kUser = QStringLiteral("7");

// Records the rechecks a reconnect asks of a list.
class RecordingCheckPort final : public SocketCheckPort {
public:
    // Reports no cached timestamp, and sendCheck below reports a failure, so a check started by a
    // family ends without any reply. The tests assert on the recheck count alone.
    QCoro::Task<std::optional<QString>> cachedSince(QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<Result<bool>> sendCheck(QString, QString, QString) override {
        co_return Failure{QStringLiteral("not sent")};
    }
    void recheck(ProviderContainer&) override { ++rechecks; }

    int rechecks = 0;
};

// A session container whose socket service is the harness's, connected to the fake backend,
// with every family port replaced by a recorder.
class SocketFamilyEndToEndTest : public testing::Test {
protected:
    // The service override makes the families use the very service connected to the fake backend.
    // The container also gets the harness's clock, so one advance moves provider timers and the
    // service's reconnect timer together.
    SocketFamilyEndToEndTest() : ports(QStringLiteral("c1"), false) {
        std::vector<ProviderOverride> overrides = portOverrides(ports, QStringLiteral("c1"));
        overrides.push_back(reverbServiceProvider.overrideWithValue(socket.service));
        overrides.push_back(noteCheckPortProvider.overrideWithValue(notes));
        container = std::make_unique<ProviderContainer>(std::move(overrides), &socket.time);
    }
    // Runs before any member is destroyed, so family teardown can still reach the service, the
    // clock and the ports. One test disposes the container itself, which means a second dispose
    // must be harmless.
    ~SocketFamilyEndToEndTest() override { container->dispose(); }

    // Starts a family the way a screen does (by listening) and waits until it is bound.
    template <class P> bool start(const P& family) {
        // The subscription is stored because its lifetime keeps the family alive; letting it go
        // out of scope here would release the family again.
        subscriptions.push_back(container->listen(family, [] {}));
        // Waits for the end of loading, which an error also reaches. A true result therefore
        // doesn't prove that the family started well; a test that cares checks hasError.
        return SocketHarness::spin([&] {
            const auto& value = container->read(family).state();
            return !value.isLoading();
        });
    }
    // Returns false when the backend delivered the event to nobody, which is why tests wait for
    // confirmation first. Without a channel argument the event goes to the user's private channel.
    bool push(const QString& event, const QJsonValue& data, const QString& channel = {}) {
        return socket.backend.pushEvent(channel.isEmpty() ? SocketChannels::privateUser(kUser)
                                                          : channel,
                                        event, data) > 0;
    }
    // Drops the connection and lets the service reconnect after its back-off.
    bool reconnect() {
        socket.backend.dropAllConnections();
        // The service must notice the loss before time moves on, otherwise the reconnect timer
        // isn't set yet and the advance below would pass without effect.
        if (!SocketHarness::spin([&] { return !socket.service->isConnected(); })) {
            return false;
        }
        // Moves the clock 2.5 s, past the first back-off delay. Tests with time windows have to
        // count this in.
        socket.advance(2500);
        return SocketHarness::spin(
            [&] { return socket.service->isChannelConfirmed(SocketChannels::privateUser(kUser)); });
    }

    TestPrefs prefs;
    // Declared before the container, which holds a pointer to this harness's clock; members are
    // destroyed in reverse, so the clock outlives it.
    SocketHarness socket;
    FamilyHarness ports;
    std::shared_ptr<RecordingCheckPort> notes = std::make_shared<RecordingCheckPort>();
    std::unique_ptr<ProviderContainer> container;
    std::vector<ProviderSubscription> subscriptions;
};

TEST_F(SocketFamilyEndToEndTest, ConversationEventsAndRepliesReachTheLists) {
    ASSERT_TRUE(start(conversationListSocketProvider(kUser)));
    ASSERT_TRUE(socket.waitConfirmed(SocketChannels::privateUser(kUser)));

    // "feed" with the current company c1 routes to the report list, hence "add c1/report 40"
    // below.
    ASSERT_TRUE(push(
        QStringLiteral("NewConversation"),
        QJsonObject{{"id", "40"}, {"slug", "s40"}, {"ai_action", "feed"}, {"company_id", "c1"}}));
    // A payload the server garbled is dropped; the channel keeps working.
    ASSERT_TRUE(push(QStringLiteral("ConversationModified"), QStringLiteral("{not json")));
    const ConversationListKey key{QStringLiteral("c1"), ConversationListType::chat};
    // The check reply doesn't say which list it is about. The key set here is the one its result
    // gets attached to, so it must be in place before the push.
    container->read(pendingConversationCheckKeyProvider).set(key);
    ASSERT_TRUE(
        push(QStringLiteral("client-conversation-check"),
             QJsonObject{{"need_to_sync", true}, {"latest_updated_at", "2024-01-01T00:00:00Z"}}));

    // The reply was pushed last, so once its result is there the two earlier events have been
    // handled as well, and the call list is complete.
    ASSERT_TRUE(SocketHarness::spin([&] {
        return container->read(conversationSocketCheckResultProvider).state().has_value();
    }));
    EXPECT_EQ(ports.conversations->calls, QStringList{"add c1/report 40"});
    EXPECT_EQ(container->read(conversationSocketCheckResultProvider).state()->key, key);
    EXPECT_EQ(socket.countLog("[ConvListSocket] Unexpected payload type: string"), 1);
}

TEST_F(SocketFamilyEndToEndTest, ConfirmedOpenChatRefreshesOnlyForUnknownMessagesOncePerMinute) {
    ASSERT_TRUE(socket.connect());
    const QString presence = SocketChannels::presenceChat(QStringLiteral("s7"));
    // The confirmed presence channel is what selects the one-minute window and makes known
    // messages count; without it the short window would apply.
    const ReverbChannelSubscription chat = socket.subscribe(presence, {});
    ASSERT_TRUE(socket.waitConfirmed(presence));
    // Marks s7 as the open chat. The handlers are then called directly, with no family started, so
    // each effect is visible as soon as the call returns.
    prefs.set(QStringLiteral("active_chat_slug"), QStringLiteral("s7"));
    ports.conversations->knownMessages = {QStringLiteral("s7/m1")};
    auto handlers = std::make_shared<ConversationListSocketHandlers>(*container);
    const auto modified = [&](const char* latestId) {
        handlers->onConversationModified(
            QJsonObject{{"id", "7"},
                        {"slug", "s7"},
                        {"ai_action", "none"},
                        {"is_external_enabled", false},
                        {"latest_message", QJsonObject{{"id", latestId}}}});
    };
    const auto refreshes = [&] { return container->read(messageRefreshSignalProvider).state(); };

    modified("m1");
    EXPECT_EQ(refreshes(), 0);
    EXPECT_EQ(
        socket.countLog(
            "[ConvListSocket] open-chat refresh skipped — m1 already delivered by NewMessage"),
        1);
    // m2 is not known and refreshes at once, although no time has passed since m1. A skipped
    // message therefore doesn't start the window.
    modified("m2");
    EXPECT_EQ(refreshes(), 1);
    socket.advance(30000);
    // 30 s after the refresh for m2, so it is held back.
    modified("m3");
    EXPECT_EQ(refreshes(), 1);
    socket.advance(30000);
    // 60 s after m2 and 30 s after m3. The refresh goes through because a held-back message
    // doesn't restart the window either.
    modified("m4");
    EXPECT_EQ(refreshes(), 2);
    chat.dispose();
}

TEST_F(SocketFamilyEndToEndTest, UserChannelFamiliesShareOneSubscription) {
    const QString channel = SocketChannels::privateUser(kUser);
    ASSERT_TRUE(start(conversationListSocketProvider(kUser)));
    ASSERT_TRUE(start(collectionSocketProvider(kUser)));
    ASSERT_TRUE(start(noteSocketProvider(kUser)));
    ASSERT_TRUE(socket.waitConfirmed(channel));
    // Three families are counted locally, while the frame count below shows that the server was
    // asked once.
    EXPECT_EQ(socket.service->subscriberCount(channel), 3);

    int subscribeFrames = 0;
    for (const FakePusherFrame& frame : socket.backend.receivedFrames()) {
        if (frame.event() == QLatin1String("pusher:subscribe")) {
            ++subscribeFrames;
        }
    }
    EXPECT_EQ(subscribeFrames, 1);

    container->dispose();
    // The local counts fall to zero during dispose itself. The unsubscribe still has to travel to
    // the backend, so that check spins.
    EXPECT_EQ(socket.service->subscriberCount(channel), 0);
    EXPECT_EQ(socket.service->handlerCount(channel, QStringLiteral("NewConversation")), 0);
    EXPECT_TRUE(SocketHarness::spin([&] { return !socket.backend.isSubscribed(channel); }));
    EXPECT_EQ(socket.countLog("[ConvListSocket] Unsubscribed from " + channel), 1);
}

TEST_F(SocketFamilyEndToEndTest, ReconnectHooksRecheckExistingListsAtMostEveryFiveSeconds) {
    // The collection hook refreshes a list that exists already, so the fake has to report one.
    ports.collections->listExists = true;
    ASSERT_TRUE(start(collectionSocketProvider(kUser)));
    ASSERT_TRUE(start(noteSocketProvider(kUser)));
    ASSERT_TRUE(socket.waitConfirmed(SocketChannels::privateUser(kUser)));

    ASSERT_TRUE(reconnect());
    EXPECT_EQ(ports.collections->calls, QStringList{"refreshList"});
    EXPECT_EQ(notes->rechecks, 1);

    // A second reconnect 2.5 s later is within the 5 s window.
    ASSERT_TRUE(reconnect());
    EXPECT_EQ(ports.collections->calls.size(), 1);
    EXPECT_EQ(notes->rechecks, 1);

    // Together with the 2.5 s inside reconnect, the third reconnect comes 7.5 s after the second
    // and 10 s after the first, outside the window counted from either.
    socket.advance(5000);
    ASSERT_TRUE(reconnect());
    EXPECT_EQ(notes->rechecks, 2);
}

TEST_F(SocketFamilyEndToEndTest, CachedListAndPresenceRepliesArePosted) {
    ASSERT_TRUE(start(memberSocketProvider(kUser)));
    ASSERT_TRUE(start(activeNowSocketProvider(kUser)));
    ASSERT_TRUE(socket.waitConfirmed(SocketChannels::privateUser(kUser)));

    ASSERT_TRUE(push(QStringLiteral("client-member-list-select-check"),
                     QJsonObject{{"data", QJsonObject{{"need_to_sync", false}}}}));
    ASSERT_TRUE(push(QStringLiteral("client-active-now-check"),
                     QJsonObject{{"user_id", "u3"}, {"presence_status", "away"}}));
    // The presence reply was pushed second, so its arrival means the member reply has been handled
    // too. The member payload is wrapped in "data" and the presence one is flat; both forms are
    // read.
    ASSERT_TRUE(SocketHarness::spin(
        [&] { return container->read(activeNowStatusProvider).state().contains("u3"); }));
    ASSERT_TRUE(container->read(memberSocketCheckResultProvider).state().has_value());
    EXPECT_EQ(container->read(memberSocketCheckResultProvider).state()->result.needToSync, false);
}

TEST_F(SocketFamilyEndToEndTest, AskAnswersReachTheOpenChat) {
    ports.llm->providers = {{QStringLiteral("cfg-1"), QStringLiteral("gemini")}};
    ports.llm->openChats = {{QStringLiteral("cfg-1"), QStringLiteral("sess")}};
    ASSERT_TRUE(start(llmChatHistorySocketProvider(kUser)));
    ASSERT_TRUE(socket.waitConfirmed(SocketChannels::privateUser(kUser)));

    // Content is included, so the answer is applied without a fetch, and with no role given it
    // counts as the assistant's. The session sess is what leads to cfg-1.
    ASSERT_TRUE(push(QStringLiteral("NewLLMAskAnswer"),
                     QJsonObject{{"message_id", "m5"}, {"session_id", "sess"}, {"content", "42"}}));
    ASSERT_TRUE(SocketHarness::spin([&] { return !ports.llm->calls.isEmpty(); }));
    EXPECT_EQ(ports.llm->calls, QStringList{"apply cfg-1 m5 assistant"});
}

TEST_F(SocketFamilyEndToEndTest, FamiliesSubscribeEvenWhenTheFirstConnectFails) {
    // Remembered before closing, so that the server can come back on the port the service keeps
    // trying.
    const quint16 port = socket.backend.socketPort();
    socket.backend.pusher().close();
    ASSERT_TRUE(start(conversationListSocketProvider(kUser)));
    // A failed connect completes with the value false and not with an error, which lets the family
    // go on and register its channel. The service then subscribes once a later attempt succeeds.
    EXPECT_EQ(container->read(reverbConnectionProvider).state().value(), false);
    EXPECT_FALSE(container->read(conversationListSocketProvider(kUser)).state().hasError());
    EXPECT_TRUE(socket.service->isChannelActive(SocketChannels::privateUser(kUser)));

    ASSERT_TRUE(socket.backend.pusher().listen(QHostAddress::LocalHost, port));
    // Lets the back-off run out so the service tries again, now with the server listening.
    socket.advance(2500);
    ASSERT_TRUE(socket.waitConfirmed(SocketChannels::privateUser(kUser)));
    ASSERT_TRUE(push(QStringLiteral("ConversationUnarchived"), QJsonObject{{"id", "9"}}));
    ASSERT_TRUE(SocketHarness::spin([&] { return !ports.conversations->calls.isEmpty(); }));
    EXPECT_EQ(ports.conversations->calls, QStringList{"removeArchived 9"});
}

TEST_F(SocketFamilyEndToEndTest, DepositFamilyFollowsThePageAndTheCompany) {
    const QString channel = SocketChannels::deposit(QStringLiteral("c1"));
    // Held in a local variable and not through start, so the test can close it and act as a page
    // being left. This family is keyed by company, with a channel of its own.
    ProviderSubscription page =
        container->listen(depositSocketProvider(QStringLiteral("c1")), [] {});
    ASSERT_TRUE(socket.waitConfirmed(channel));
    ASSERT_TRUE(push(QStringLiteral("BalanceUpdated"), QJsonObject{}, channel));
    ASSERT_TRUE(SocketHarness::spin([&] { return !ports.account->calls.isEmpty(); }));
    EXPECT_EQ(ports.account->calls, (QStringList{"invalidateBalance", "invalidateTransactions"}));

    // Leaving the page releases the channel.
    page.close();
    // Closing doesn't tear the family down on the spot. Advancing by zero runs work that is
    // already due, the disposal included.
    socket.time.advance(0);
    EXPECT_TRUE(SocketHarness::spin([&] { return !socket.backend.isSubscribed(channel); }));
    EXPECT_EQ(socket.service->subscriberCount(channel), 0);
    EXPECT_EQ(socket.countLog("DepositSocket: Unsubscribed from " + channel), 1);
}

TEST_F(SocketFamilyEndToEndTest, DepositPageLeftBeforeTheFirstConnectEndsSubscribesNothing) {
    const QString channel = SocketChannels::deposit(QStringLiteral("c2"));
    {
        ProviderSubscription page =
            container->listen(depositSocketProvider(QStringLiteral("c2")), [] {});
        // Guards the scenario: if the connection had already settled, the page would not be left
        // during the connect. The subscription ends with this block.
        ASSERT_TRUE(container->read(reverbConnectionProvider).state().isLoading());
    }
    socket.time.advance(0);
    ASSERT_TRUE(SocketHarness::spin(
        [&] { return !container->read(reverbConnectionProvider).state().isLoading(); }));
    // Let a late start run if there were one.
    SocketHarness::spin([] { return false; }, 200);
    // A start that resumed after the connect without noticing the disposal would have made the
    // channel active by now.
    EXPECT_FALSE(socket.service->isChannelActive(channel));
    EXPECT_FALSE(container->exists(depositSocketProvider(QStringLiteral("c2"))));
}

} // namespace
