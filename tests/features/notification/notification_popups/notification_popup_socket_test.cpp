/*
 * Follows a notification from the socket to its pop-up card and back to the server. A pushed event
 * reaches the pop-up provider through the socket bootstrap, and dismissing the card sends a read
 * request whose success updates the list. The container replaces the session, socket service, data
 * source and filter with ones backed by the NotificationSession fixture, so requests can be
 * counted. SetUp must see the channel confirmed and the bootstrap loaded before a test pushes
 * anything.
 */
#include "notification_state_fixture.h"

#include "core/socket/reverb_providers.h"
#include "core/socket/socket_channels.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "features/notification/presentation/providers/notification_filter_notifier.h"
#include "features/notification/presentation/providers/notification_popup_notifier.h"
#include "features/notification/presentation/providers/notification_providers.h"
#include "framework/async/coro.h"

#include <gtest/gtest.h>

namespace {

// Starts out signed in, with a token, a company and the user whose private channel SetUp waits
// for, so no login has to run first.
class SignedInSession final : public SessionNotifier {
protected:
    SessionState build(Ref&) override {
        SessionState state;
        state.token = QStringLiteral("t");
        state.user = User{.id = kNotifiedUser};
        state.hasCompany = true;
        return state;
    }
};

// The session's own list and pop-ups (no recording callback), bound to the user's channel
// by the real socket bootstrap.
class PopupSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Replies are registered for the two ids the tests mark as read; "elsewhere" is the one
        // that never appears in the list.
        session.socket.backend.onJson("POST", QStringLiteral("/notification/n1/read"), 200,
                                      QJsonObject{});
        session.socket.backend.onJson("POST", QStringLiteral("/notification/elsewhere/read"), 200,
                                      QJsonObject{});
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                sessionProvider.overrideWith([] { return std::make_unique<SignedInSession>(); }),
                reverbServiceProvider.overrideWithValue(session.socket.service),
                notificationRemoteDataSourceProvider.overrideWith(
                    [this](Ref&) -> std::shared_ptr<NotificationRemoteDataSource> {
                        return std::make_shared<NotificationRemoteDataSourceImpl>(*session.api);
                    }),
                notificationFilterProvider.overrideWith(
                    [this] { return std::make_unique<NotificationFilterNotifier>(session.prefs); }),
            },
            &session.socket.time);
        // This first read is what builds the bootstrap and starts the subscription; nothing else
        // in the fixture asks for it.
        container->read(notificationSocketBootstrapProvider);
        ASSERT_TRUE(session.socket.waitConfirmed(SocketChannels::privateUser(kNotifiedUser)));
        ASSERT_TRUE(session.spin([&] {
            return !container->read(notificationSocketBootstrapProvider).state().isLoading();
        }));
    }
    // The check covers a SetUp that ended before the container was made.
    void TearDown() override {
        if (container) {
            container->dispose();
        }
    }

    std::optional<NotificationItem> shown() {
        return container->read(notificationPopupProvider).state();
    }

    // Declared before the container, and therefore destroyed after it, because the overrides
    // capture this fixture and reach into the session.
    NotificationSession session;
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(PopupSocketTest, ANewSocketNotificationShowsItsCardAndClosingItMarksItRead) {
    // Here the row is wrapped in a "notification" object, while the other test pushes it bare.
    // Both forms must lead to a card.
    session.push(
        QString::fromLatin1(NotificationListNotifier::createdEvent),
        QJsonObject{{"notification", NotificationSession::row("n1", "2026-03-04T09:30:00Z")}});
    ASSERT_TRUE(session.spin([&] { return shown().has_value(); }));
    EXPECT_EQ(shown()->id, "n1");

    NotificationPopupNotifier& popup = container->read(notificationPopupProvider);
    // Runs the coroutine to its end, so the request has been answered by the time the list is
    // checked.
    ASSERT_TRUE(runTask(popup.dismissAndMarkRead("n1"), 10000));
    EXPECT_FALSE(shown().has_value());
    EXPECT_EQ(session.requestCount("/notification/n1/read"), 1);
    const NotificationListState& list = container->read(notificationListProvider).state();
    ASSERT_FALSE(list.items.isEmpty());
    EXPECT_TRUE(list.items.first().isRead) << "read once the backend confirmed";

    // Not in the loaded list: the request goes, the count waits for the backend's.
    const int count = list.unreadCount;
    // The unread count was copied into an int beforehand, so the later comparison uses the value
    // from before this request and not a state that may have changed since.
    ASSERT_TRUE(runTask(popup.dismissAndMarkRead("elsewhere"), 10000));
    EXPECT_EQ(session.requestCount("/notification/elsewhere/read"), 1);
    EXPECT_EQ(container->read(notificationListProvider).state().unreadCount, count);
}

TEST_F(PopupSocketTest, TheCardGoesWithTheSocketBootstrap) {
    session.push(QString::fromLatin1(NotificationListNotifier::createdEvent),
                 NotificationSession::row("n1", "2026-03-04T09:30:00Z"));
    ASSERT_TRUE(session.spin([&] { return shown().has_value(); }));
    // Signing out or another user disposes the bootstrap first.
    container->invalidate(notificationSocketBootstrapProvider);
    // Reading again after the invalidation builds a new bootstrap in place of the old one. The
    // card belonged to the old one and must be gone at once, without waiting for the new
    // subscription.
    container->read(notificationSocketBootstrapProvider);
    EXPECT_FALSE(shown().has_value());
    // The new bootstrap's subscription settles before the session goes.
    ASSERT_TRUE(session.spin(
        [&] { return !container->read(notificationSocketBootstrapProvider).state().isLoading(); }));
}

} // namespace
