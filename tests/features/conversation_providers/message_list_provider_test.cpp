/*
 * Checks the wiring of the message list, socket check and draft list providers rather than the
 * loading of messages. The message notifier here has no chat state behind it, so the tests count
 * its "not served" log lines to see which requests reached which slug. Entries are created by
 * reading a slug and stay after their listeners have gone. The draft test uses a real reply from
 * the scripted backend instead.
 */
#include "conversation_providers_fixture.h"

#include "features/conversation/presentation/report/providers/report_providers.h"

namespace {

// The stand-in notifier logs each request it cannot serve; its lines show what reached it.
QString standInLine(const QString& what, const QString& slug) {
    // Must match the logged text exactly, dash included, or the counts below would stay at 0.
    return QStringLiteral("MessageNotifier: ") + what +
           QStringLiteral(" not served — chat state not available: ") + slug;
}

// Builds a posting that asks for a sync. Tests raise gen with each one, so that two replies for
// the same slug still count as separate postings.
MessageCheckPost checkPost(std::uint64_t gen, const QString& slug) {
    MessageCheckPost post;
    post.gen = gen;
    post.slug = slug;
    post.result.check.needToSync = true;
    post.result.check.latestUpdatedAtRaw = QStringLiteral("2026-02-01T10:00:00Z");
    return post;
}

} // namespace

TEST_F(ConversationProvidersTest, AConversationKeepsItsOneNotifierForTheSession) {
    MessageNotifier* first = &container->read(messageListProvider("a")).notifier();
    {
        // The chat page opens the conversation and leaves it.
        ProviderSubscription page = container->listen(messageListProvider("a"), [] {});
    }
    MessageNotifier* again = &container->read(messageListProvider("a")).notifier();

    // Same address before and after the page, and a single Load line below: opening the
    // conversation again neither rebuilt the notifier nor loaded twice.
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->slug(), "a");
    EXPECT_EQ(h.countLog(standInLine("Load", "a")), 1);
    EXPECT_TRUE(container->exists(messageListProvider("a")));
    EXPECT_FALSE(container->exists(messageListProvider("b")));
}

TEST_F(ConversationProvidersTest, ASocketCheckResultReachesOnlyItsSlugAndEveryPostingApplies) {
    // Both entries must exist before anything is posted, since a posting does not create them.
    container->read(messageListProvider("a"));
    container->read(messageListProvider("b"));
    auto& posts = container->read(messageSocketCheckResultProvider);

    posts.set(checkPost(1, "b"));
    EXPECT_EQ(h.countLog(standInLine("Socket check result", "b")), 1);
    EXPECT_EQ(h.countLog(standInLine("Socket check result", "a")), 0);

    // The same reply again, as the next posting: applied again.
    posts.set(checkPost(2, "b"));
    EXPECT_EQ(h.countLog(standInLine("Socket check result", "b")), 2);

    // A slug without an entry reaches nobody and creates no entry.
    posts.set(checkPost(3, "c"));
    // Clearing the posted value is a change as well, but it carries no slug, so the counts stay at
    // 0 and 2.
    posts.set(std::nullopt);
    EXPECT_EQ(h.countLog(standInLine("Socket check result", "a")), 0);
    EXPECT_EQ(h.countLog(standInLine("Socket check result", "b")), 2);
    EXPECT_FALSE(container->exists(messageListProvider("c")));
}

TEST_F(ConversationProvidersTest, TheNotifierRecordsItsPendingCheckSlugThroughTheProvider) {
    MessageListEntry& entry = container->read(messageListProvider("a"));
    // Shows the slot is empty first, so the "a" found at the end must come from the announcement.
    EXPECT_FALSE(container->read(pendingMessageCheckSlugProvider).state().has_value());

    // What the chat state does once its check whisper went out.
    struct Probe : MessageNotifier {
        static void announce(MessageNotifier& n) {
            static_cast<Probe&>(n).dependencies().announcePendingCheck(n.slug());
        }
    };
    Probe::announce(entry.notifier());
    EXPECT_EQ(container->read(pendingMessageCheckSlugProvider).state(), QString("a"));
}

TEST_F(ConversationProvidersTest, TheDraftListStartsLoadingAtOnceAndShowsTheFirstPage) {
    h.backend.onJson("GET", "/message-drafts", 200,
                     conversationProvidersFixture("drafts_page.json"));
    int changes = 0;
    ProviderSubscription sheet =
        container->listen(messageDraftListProvider("weekly"), [&] { ++changes; });
    MessageDraftListNotifier& drafts = container->read(messageDraftListProvider("weekly"));
    // Loading is already under way on the first read, before any reply could have been handled.
    EXPECT_TRUE(drafts.state().isLoading);
    EXPECT_TRUE(drafts.state().drafts.isEmpty());

    ASSERT_TRUE(SocketHarness::spin([&] { return !drafts.state().isLoading; }));
    EXPECT_EQ(requestCount("/message-drafts"), 1);
    ASSERT_EQ(drafts.state().drafts.size(), 1);
    EXPECT_EQ(drafts.state().drafts.first().id, "d1");
    EXPECT_TRUE(drafts.state().hasMore);
    EXPECT_EQ(drafts.state().currentPage, 1);
    EXPECT_FALSE(drafts.state().error.has_value());
    // The listener runs once, for the finished page; the initial loading state is not reported as
    // a change.
    EXPECT_EQ(changes, 1);
}
