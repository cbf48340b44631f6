#include "conversation_providers_fixture.h"

#include "features/conversation/presentation/report/providers/report_providers.h"

namespace {

class ReconnectResyncTest : public ConversationProvidersTest {
protected:
    // Drops the connection and waits for the reconnect 2 s later.
    void reconnect() {
        h.backend.dropAllConnections();
        ASSERT_TRUE(SocketHarness::spin([&] { return h.service->hasPendingReconnect(); }));
        h.advance(2000);
        ASSERT_TRUE(SocketHarness::spin([&] { return h.service->isConnected(); }));
    }
    int bumps() { return container->read(messageRefreshSignalProvider).state(); }
};

} // namespace

TEST_F(ReconnectResyncTest, EachReconnectBumpsTheRefreshSignalOnceWithFiveSecondsBetween) {
    container->read(messageReconnectResyncProvider);
    ASSERT_TRUE(h.connect());
    EXPECT_EQ(bumps(), 0) << "the first connection is not a reconnect";

    reconnect(); // t = 2 s
    EXPECT_EQ(bumps(), 1);
    h.advance(2000);
    reconnect(); // t = 6 s: 4 s after the counted one
    EXPECT_EQ(bumps(), 1);
    reconnect(); // t = 8 s: 6 s after the counted one
    EXPECT_EQ(bumps(), 2);
}

TEST_F(ReconnectResyncTest, DisposingTheResyncCancelsItsSubscription) {
    ASSERT_TRUE(h.connect());
    container->read(messageReconnectResyncProvider);
    reconnect();
    ASSERT_EQ(bumps(), 1);

    container->invalidate(messageReconnectResyncProvider);
    h.advance(6000);
    reconnect();
    EXPECT_EQ(bumps(), 1);
}
