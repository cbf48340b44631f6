/*
 * Tests the message and draft list notifiers through the provider container. Each conversation
 * slug has its own message notifier, which requests its newest page when first read and again for
 * a check posting that carries its slug. The tests judge whether a posting was applied by counting
 * those requests at the fake backend. The draft list loads the same way, from its first use.
 */
#include "conversation_providers_fixture.h"

#include "features/conversation/presentation/report/providers/report_providers.h"

namespace {

// Without cached messages a notifier asks for the newest page of its conversation, on
// opening and for every check reply that reaches it.
int newestPageRequests(const FakeBackend& backend, const QString& slug) {
    // Counts per slug, and only page 1. A request without a page parameter yields an empty string
    // here and is left out.
    int count = 0;
    for (const FakeHttpRequest& request : backend.requestsTo("/message/list")) {
        if (request.query.queryItemValue("slug") == slug &&
            request.query.queryItemValue("page") == "1") {
            ++count;
        }
    }
    return count;
}

// Builds a reply that says the server has newer messages. Two postings with equal content still
// differ in gen, which is how a test sends the same reply twice.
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
    // The addresses are compared below, so a notifier rebuilt after the page has left would show
    // up as a different object.
    MessageNotifier* first = &container->read(messageListProvider("a")).notifier();
    {
        // The chat page opens the conversation and leaves it.
        ProviderSubscription page = container->listen(messageListProvider("a"), [] {});
    }
    MessageNotifier* again = &container->read(messageListProvider("a")).notifier();

    EXPECT_EQ(first, again);
    EXPECT_EQ(first->slug(), "a");
    ASSERT_TRUE(SocketHarness::spin([&] { return !first->state().isLoading; }));
    // Two reads and one listener together cause one load; reopening the conversation does not
    // fetch again.
    EXPECT_EQ(newestPageRequests(h.backend, "a"), 1);
    EXPECT_TRUE(container->exists(messageListProvider("a")));
    // exists() only looks and does not create, so asking about "b" leaves it without an entry.
    EXPECT_FALSE(container->exists(messageListProvider("b")));
}

TEST_F(ConversationProvidersTest, ASocketCheckResultReachesOnlyItsSlugAndEveryPostingApplies) {
    MessageNotifier& a = container->read(messageListProvider("a")).notifier();
    MessageNotifier& b = container->read(messageListProvider("b")).notifier();
    // Both opening loads must be over before the first posting; otherwise their requests could not
    // be told from those the posting causes.
    ASSERT_TRUE(SocketHarness::spin([&] { return !a.state().isLoading && !b.state().isLoading; }));
    ASSERT_EQ(newestPageRequests(h.backend, "a"), 1);
    ASSERT_EQ(newestPageRequests(h.backend, "b"), 1);
    auto& posts = container->read(messageSocketCheckResultProvider);

    posts.set(checkPost(1, "b"));
    ASSERT_TRUE(SocketHarness::spin([&] { return newestPageRequests(h.backend, "b") == 2; }));
    EXPECT_EQ(newestPageRequests(h.backend, "a"), 1);

    // The same reply again, as the next posting: applied again.
    ASSERT_TRUE(SocketHarness::spin([&] { return !b.state().isLoading; }));
    // Takes the count for "b" from 2 to 3: one from opening, one from each posting.
    posts.set(checkPost(2, "b"));
    ASSERT_TRUE(SocketHarness::spin([&] { return newestPageRequests(h.backend, "b") == 3; }));

    // A slug without an entry reaches nobody and creates no entry.
    posts.set(checkPost(3, "c"));
    posts.set(std::nullopt);
    // Nothing is expected to happen, so the event loop runs for the full 200 ms before the counts
    // are compared.
    SocketHarness::spin([] { return false; }, 200);
    EXPECT_EQ(newestPageRequests(h.backend, "a"), 1);
    EXPECT_EQ(newestPageRequests(h.backend, "b"), 3);
    EXPECT_FALSE(container->exists(messageListProvider("c")));
}

TEST_F(ConversationProvidersTest, TheNotifierRecordsItsPendingCheckSlugThroughTheProvider) {
    MessageListEntry& entry = container->read(messageListProvider("a"));
    // Reading the entry starts a load but records no pending slug; only the announcement below
    // does that.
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
    // The answer has to be registered before listen, because the first use of the provider already
    // sends the request.
    h.backend.onJson("GET", "/message-drafts", 200,
                     conversationProvidersFixture("drafts_page.json"));
    int changes = 0;
    ProviderSubscription sheet =
        container->listen(messageDraftListProvider("weekly"), [&] { ++changes; });
    MessageDraftListNotifier& drafts = container->read(messageDraftListProvider("weekly"));
    // No event has been processed since the request started, so the state must still be the
    // initial one, loading and empty.
    EXPECT_TRUE(drafts.state().isLoading);
    EXPECT_TRUE(drafts.state().drafts.isEmpty());

    ASSERT_TRUE(SocketHarness::spin([&] { return !drafts.state().isLoading; }));
    EXPECT_EQ(requestCount("/message-drafts"), 1);
    ASSERT_EQ(drafts.state().drafts.size(), 1);
    EXPECT_EQ(drafts.state().drafts.first().id, "d1");
    EXPECT_TRUE(drafts.state().hasMore);
    EXPECT_EQ(drafts.state().currentPage, 1);
    EXPECT_FALSE(drafts.state().error.has_value());
    // The listener runs once, for the finished page. The initial loading state is not reported as
    // a change, and rows, page number and loading flag arrive together.
    EXPECT_EQ(changes, 1);
}
