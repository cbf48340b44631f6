/*
 * Runs a signed-in session against the harness's fake backend and checks three things its
 * providers wire together: the conversation check, the catch-up queue and the screen capture
 * block. Work is started through the container that signIn returns, and the results are read from
 * the backend's recorded client events, the queue or the capture guard. Much of it completes in
 * the event loop, so the tests wait with runTask or SocketHarness::spin before they look.
 */
#include "json_fixture.h"
#include "main_layout_harness.h"

#include "core/socket/check/conversation_socket_check_coordinator.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/socket_channels.h"
#include "features/auth/domain/session_handover_use_case.h"
#include "features/auth/presentation/offered/auth_controller.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/data/services/conversation_sync_queue.h"
#include "features/conversation/domain/repositories/conversation_repository.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/widgets/screen_capture_host.h"

#include "framework/async/coro.h"
#include "test_env_path.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A fixture that doesn't hold a JSON object comes back as an empty object, not as an error.
QJsonObject sessionFixture(const char* name) {
    return jsonFixture(testEnvPath("SIGNED_IN_SESSION_FIXTURES_DIR"), QLatin1String(name))
        .toObject();
}

// The "client-conversation-check" whispers the backend received for `companyId`.
int conversationChecksFor(const MainLayoutHarness& h, const QString& companyId) {
    // Counts over the whole recording and not since the last call. The test expects exactly 1 for
    // each company, so a second whisper for the same company would fail it as well.
    const QList<FakeClientEvent>& events = h.socket.backend.clientEvents();
    return int(std::count_if(events.begin(), events.end(), [&](const FakeClientEvent& event) {
        return event.event == QLatin1String("client-conversation-check") &&
               event.channel == SocketChannels::privateUser(QStringLiteral("7")) &&
               event.data.toObject().value(QStringLiteral("company_id")).toString() == companyId;
    }));
}

Conversation unreadChat(const QString& slug) {
    Conversation chat;
    chat.slug = slug;
    chat.unreadCount = 2;
    return chat;
}

// Sorts its own copy, so that lists can be compared without regard to the queue's order.
QStringList sorted(QStringList slugs) {
    slugs.sort();
    return slugs;
}

} // namespace

// The providers as the running program has them: only the socket service and the secure
// store are the harness's.
TEST(SignedInSession, AConversationCheckGoesOutWithTheCurrentCompanyAndFollowsASwitch) {
    MainLayoutHarness h;
    ProviderContainer& container = h.signIn({.permissions = {}});
    h.open(QSize(1280, 800));
    // The checks are counted on this private channel, and its subscription is confirmed only after
    // a round trip through the event loop.
    ASSERT_TRUE(SocketHarness::spin(
        [&] { return h.socket.service->isChannelConfirmed(SocketChannels::privateUser("7")); }));
    const std::shared_ptr<ConversationRepository> repository =
        container.read(conversationRepositoryProvider);
    const ConversationModel cached =
        ConversationModel::fromJson(sessionFixture("cached_conversation.json"));
    // Differs from the default company only in id and name.
    Company other = MainLayoutHarness::company({});
    other.id = QStringLiteral("c2");
    other.name = QStringLiteral("Shwe Taung Logistics");

    // The first pass runs with the company from signing in, the second switches to c2 within the
    // same session. Container and repository stay the same, so a company id remembered from the
    // first pass would show up in the second.
    for (const QString& companyId : {QStringLiteral("c1"), QStringLiteral("c2")}) {
        SCOPED_TRACE(companyId.toStdString());
        if (companyId == QLatin1String("c2")) {
            container.read(sessionProvider).updateCurrentCompany(other);
        }
        ASSERT_EQ(container.read(socketCheckCompanyIdProvider), companyId);
        // The cache is written under a company id, so the second pass has to store the
        // conversation again for c2.
        ASSERT_TRUE(runTask(repository->cacheConversations(companyId, {cached}, "chat")));

        // Read anew in each pass, after the switch, so that the check goes through the coordinator
        // the container gives out at that point.
        const auto coordinator = container.read(conversationSocketCheckProvider);
        TaskResult<void> checking(coordinator->requestCheck(ConversationListKey{
            container.read(socketCheckCompanyIdProvider), ConversationListType::chat}));
        ASSERT_TRUE(SocketHarness::spin([&] { return conversationChecksFor(h, companyId) == 1; }))
            << h.socket.log.lines.join('\n').toStdString();
        // The request is finished once the whisper is out; waiting for the reply is a separate
        // state, which the coordinator reports itself.
        ASSERT_TRUE(checking.isDone());
        EXPECT_TRUE(coordinator->isAwaitingReply());
        // No reply: the list resyncs over HTTP and the coordinator is free again.
        h.socket.advance(SocketCheckCoordinator::fallbackMs);
        EXPECT_FALSE(coordinator->isAwaitingReply());
    }
}

TEST(SignedInSession, LogoutAndAHandOverToAnotherUserEmptyTheCatchUpQueue) {
    MainLayoutHarness h;
    ProviderContainer& container = h.signIn({.permissions = {}});
    h.socket.backend.onJson("POST", QStringLiteral("/logout"), 200,
                            sessionFixture("logout_ok.json"));
    const std::shared_ptr<ConversationSyncQueue> queue =
        container.read(conversationSyncQueueProvider);
    // Called once before each of the two ways to empty the queue, so that both start from the same
    // two entries and neither check passes on a queue that was empty already.
    const auto fill = [&] {
        queue->enqueueAll({unreadChat(QStringLiteral("s1")), unreadChat(QStringLiteral("s2"))});
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        ASSERT_EQ(sorted(queue->queuedSlugs()), (QStringList{"s1", "s2"}));
    };

    fill();
    // The session belongs to user 7, so 8 stands for somebody else taking over.
    ASSERT_TRUE(runTask(container.read(sessionHandoverUseCaseProvider)->call(QStringLiteral("8"))));
    EXPECT_TRUE(queue->queuedSlugs().isEmpty());

    // The hand-over has to leave the queue usable, as the same object is filled again here.
    fill();
    ASSERT_TRUE(runTask(container.read(authControllerProvider).logout()));
    EXPECT_TRUE(queue->queuedSlugs().isEmpty());
    // Emptied by the clean-up, not by the session's end.
    EXPECT_FALSE(queue->isDisposed());
}

TEST(SignedInSession, TheCaptureHostBlocksScreenCaptureWhileAConfidentialChatIsOnScreen) {
    MainLayoutHarness h;
    ProviderContainer& container = h.signIn({.permissions = {}});
    // Marks only the conversation "secret" as confidential. The block needs both this mark and
    // that conversation being the active one.
    container.read(conversationConfidentialityProvider).activate(QStringLiteral("secret"));
    ActiveConversationNotifier& active = container.read(activeConversationProvider);
    active.setActive(QStringLiteral("secret"));
    EXPECT_FALSE(h.captureGuard.isBlocked()) << "nothing enforces it before the host is up";

    // The application puts the host around every screen.
    ScreenCaptureHost host(&container, new QWidget);
    h.open(QSize(1280, 800));
    // The guard follows the providers through the event loop, hence the wait of up to 2000 ms.
    EXPECT_TRUE(SocketHarness::spin([&] { return h.captureGuard.isBlocked(); }, 2000));
    // "plain" was never marked, so making it active lifts the block. Going back to "secret" sets
    // it again without a second activate(), which shows that the mark outlasts the change of
    // conversation.
    active.setActive(QStringLiteral("plain"));
    EXPECT_TRUE(SocketHarness::spin([&] { return !h.captureGuard.isBlocked(); }, 2000));
    active.setActive(QStringLiteral("secret"));
    EXPECT_TRUE(SocketHarness::spin([&] { return h.captureGuard.isBlocked(); }, 2000));

    // Signing out ends the session's container: the block goes with it.
    h.socket.backend.onJson("POST", QStringLiteral("/logout"), 200,
                            sessionFixture("logout_ok.json"));
    // The logout has to finish before the container is reset, because its controller is read from
    // there. After the reset nothing obtained from the container may be used; only the harness's
    // guard is looked at.
    ASSERT_TRUE(runTask(container.read(authControllerProvider).logout()));
    h.container.reset();
    EXPECT_TRUE(SocketHarness::spin([&] { return !h.captureGuard.isBlocked(); }, 2000));
}
