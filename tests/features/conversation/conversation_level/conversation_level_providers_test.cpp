#include "conversation_providers_fixture.h"

#include "core/lifecycle/app_resumed_provider.h"
#include "core/socket/socket_channels.h"
#include "features/conversation/data/services/conversation_sync_queue.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"

#include <gtest/gtest.h>

namespace {

using ConversationLevelTest = ConversationProvidersTest;

TEST_F(ConversationLevelTest, ALateClearOfAClosedPageLeavesTheNewerChatActive) {
    ActiveConversationNotifier& active = container->read(activeConversationProvider);
    QList<std::optional<QString>> seen;
    auto watch = container->listen(activeConversationProvider,
                                   [&](const std::optional<QString>& slug) { seen << slug; });

    active.setActive(QStringLiteral("a"));
    active.setActive(QStringLiteral("a"));
    active.setActive(QStringLiteral("b"));
    active.clearIfActive(QStringLiteral("a")); // A's page finishes closing after B opened
    EXPECT_EQ(active.state(), QStringLiteral("b"));
    active.clearIfActive(QStringLiteral("b"));
    EXPECT_EQ(active.state(), std::nullopt);
    active.clearIfActive(QStringLiteral("b"));
    EXPECT_EQ(seen, (QList<std::optional<QString>>{QStringLiteral("a"), QStringLiteral("b"),
                                                   std::nullopt}));
}

TEST_F(ConversationLevelTest, AChatIsVisibleOnlyWhenActiveAndTheAppIsInTheForeground) {
    const struct {
        bool foreground;
        std::optional<QString> active;
        QString slug;
        bool visible;
    } rows[] = {
        {true, QStringLiteral("a"), QStringLiteral("a"), true},
        {true, QStringLiteral("a"), QStringLiteral("b"), false},
        {true, std::nullopt, QStringLiteral("a"), false},
        {false, QStringLiteral("a"), QStringLiteral("a"), false},
        {false, std::nullopt, QStringLiteral("a"), false},
    };
    int changes = 0;
    auto watch = container->listen(chatVisibilityProvider(QStringLiteral("a")),
                                   [&](const bool&) { ++changes; });
    for (const auto& row : rows) {
        container->read(appResumedProvider).set(row.foreground);
        container->read(activeConversationProvider).set(row.active);
        EXPECT_EQ(container->read(chatVisibilityProvider(row.slug)), row.visible)
            << row.foreground << " " << row.active.value_or("-").toStdString() << " "
            << row.slug.toStdString();
    }
    // "a" shows with the first row and goes when nothing is active: once each way.
    EXPECT_EQ(changes, 2);
}

TEST_F(ConversationLevelTest, TheCatchUpQueueFollowsTheForegroundFromItsStart) {
    container->read(appResumedProvider).set(false);
    const std::shared_ptr<ConversationSyncQueue> queue =
        container->read(conversationSyncQueueProvider);
    EXPECT_TRUE(queue->isPaused());
    container->read(appResumedProvider).set(true);
    EXPECT_FALSE(queue->isPaused());
    container->read(appResumedProvider).set(false);
    EXPECT_TRUE(queue->isPaused());

    // Confidential chats get no automatic downloads; the on-screen test reads the active chat.
    container->read(conversationConfidentialityProvider).activate(QStringLiteral("secret"));
    EXPECT_FALSE(container->read(conversationPermissionPolicyProvider(QStringLiteral("secret")))
                     .allowsDownload);
    EXPECT_EQ(container->read(catchUpConversationUseCaseProvider),
              container->read(catchUpConversationUseCaseProvider));

    container.reset();
    EXPECT_TRUE(queue->isDisposed());
}

class ActiveNowDriverTest : public ConversationProvidersTest {
protected:
    QList<FakeClientEvent> checks() const {
        QList<FakeClientEvent> found;
        for (const FakeClientEvent& event : h.backend.clientEvents()) {
            if (event.event == QLatin1String("client-active-now-check")) {
                found << event;
            }
        }
        return found;
    }

    const QString userChannel = SocketChannels::privateUser(QStringLiteral("u1"));
};

TEST_F(ActiveNowDriverTest, WaitsForTheSocketThenAsksEveryMinuteAndAfterEachReconnect) {
    // The user's channel is wanted before the socket is up, as the socket families do.
    h.subscribe(userChannel, {});
    auto driver = container->listen(activeNowDriverProvider(QStringLiteral("peer-7")), [] {});
    EXPECT_TRUE(h.backend.clientEvents().isEmpty());
    EXPECT_TRUE(h.logLines(QStringLiteral("[ReverbService] Cannot send client event")).isEmpty());

    ASSERT_TRUE(SocketHarness::spin([&] { return checks().size() == 1; }));
    EXPECT_EQ(checks().first().channel, userChannel);
    EXPECT_EQ(checks().first().data, QJsonValue(QJsonObject{{"user_id", "peer-7"}}));
    // It went out once the channel could carry it, never before.
    EXPECT_TRUE(h.logLines(QStringLiteral("[ReverbService] Cannot send client event")).isEmpty());

    h.advance(59000);
    SocketHarness::spin([] { return false; }, 50);
    EXPECT_EQ(checks().size(), 1);
    h.advance(1000);
    ASSERT_TRUE(SocketHarness::spin([&] { return checks().size() == 2; }));

    // The server goes away; after the reconnect the check is sent again.
    h.backend.dropAllConnections();
    ASSERT_TRUE(SocketHarness::spin([&] { return !h.service->isConnected(); }));
    h.advance(2000);
    ASSERT_TRUE(SocketHarness::spin([&] { return checks().size() == 3; }));
    EXPECT_TRUE(h.service->isChannelConfirmed(userChannel));

    // No header watches it any more: nothing further.
    driver.close();
    h.advance(180000);
    SocketHarness::spin([] { return false; }, 100);
    EXPECT_EQ(checks().size(), 3);
}

TEST_F(ActiveNowDriverTest, AnUpSocketIsAskedAtOnceAndEachPeerHasItsOwnDriver) {
    ASSERT_TRUE(h.connect());
    h.subscribe(userChannel, {});
    ASSERT_TRUE(h.waitConfirmed(userChannel));
    auto first = container->listen(activeNowDriverProvider(QStringLiteral("7")), [] {});
    auto second = container->listen(activeNowDriverProvider(QStringLiteral("8")), [] {});
    ASSERT_TRUE(SocketHarness::spin([&] { return checks().size() == 2; }));
    QStringList peers;
    for (const FakeClientEvent& event : checks()) {
        peers << event.data.toObject().value("user_id").toString();
    }
    EXPECT_EQ(peers, (QStringList{"7", "8"}));
}

} // namespace
