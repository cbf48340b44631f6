/*
 * Covers foreground paging: what getMessageList returns, which of its pages reach the cache, and
 * what is left behind when the repository is destroyed during a call. Setup serves the same two
 * rows for the list and the search route, so the tests differ only in the arguments they pass and
 * in the cache content they find afterwards. The cache is written beside the returned page, so a
 * positive check waits for the rows. The last test holds a reply back, drops the repository and
 * only then lets the reply through.
 */
#include "message_repository_fixture.h"

#include "fake_http_responder.h"

#include <QPointer>

#include <functional>

namespace {

// Newest first, as the cached rows are expected back. Both come from messageRow's default sender
// u1, the one member the setup serves.
QJsonArray twoRows() {
    return {messageRow("p2", "2024-05-01T08:02:00Z", "2024-05-01T09:02:00Z"),
            messageRow("p1", "2024-05-01T08:01:00Z", "2024-05-01T09:01:00Z")};
}

} // namespace

class MessagePagesTest : public MessageRepoTest {
protected:
    void SetUp() override {
        MessageRepoTest::SetUp();
        serveMembers(QJsonArray{mentionableUser("u1", "Aye", "aye.png", "2024-05-01T09:00:00Z")});
        h.backend.onJson("GET", "/message/list", 200, listReply(twoRows()));
        h.backend.onJson("GET", "/message/search", 200, listReply(twoRows()));
    }
};

TEST_F(MessagePagesTest, CacheFirstThenServer) {
    // Nothing cached yet: the cache paints nothing, the server's page is cached.
    EXPECT_TRUE(await(repo->getCachedMessages(QString("u1"), 200, slug, std::nullopt)).isEmpty());
    const auto page = await(
        repo->getMessageList(slug, 1, 30, std::nullopt, std::nullopt, std::nullopt, false, {}));
    ASSERT_TRUE(page.isSuccess());
    EXPECT_EQ(page.data()->messages.size(), 2);
    ASSERT_TRUE(waitForCachedCount(2));
    // The member directory that hydrates senders is fetched beside the page, not before it.
    ASSERT_TRUE(spinUntil(
        [&] { return await(mentionable->getMentionableUsers(QString(slug))).size() == 1; }));

    // Next time the cache paints first, hydrated and with isMe derived, before any request.
    h.backend.clearRequests();
    // The first argument is the current user. It equals the sender of both rows, which is what
    // makes isMe true on them.
    const QList<ChatMessageModel> cached =
        await(repo->getCachedMessages(QString("u1"), 200, slug, std::nullopt));
    ASSERT_EQ(cached.size(), 2);
    EXPECT_EQ(cached[0].id, QStringLiteral("p2"));
    EXPECT_TRUE(cached[0].isMe);
    EXPECT_EQ(cached[0].senderAvatar, QStringLiteral("aye.png"));
    EXPECT_FALSE(cached[0].rawJson.isEmpty());
    EXPECT_TRUE(h.backend.requestsTo("/message/list").isEmpty());
}

TEST_F(MessagePagesTest, OnlyUnfilteredPagesOfThePlainListAreCached) {
    // One set of arguments for getMessageList and whether its page should end up in the cache. The
    // name only labels failures.
    struct Case {
        const char* name;
        std::optional<QString> content;
        std::optional<QString> fileName;
        std::optional<QString> link;
        bool search;
        QStringList type;
        bool cached;
    };
    // Empty values do not all count alike: an empty link is still a filter and keeps the page out
    // of the cache, while an empty content or file name is the same as none.
    const Case cases[] = {
        {"search", std::nullopt, std::nullopt, std::nullopt, true, {}, false},
        {"content", QString("hi"), std::nullopt, std::nullopt, false, {}, false},
        {"type", std::nullopt, std::nullopt, std::nullopt, false, {"image"}, false},
        {"file name", std::nullopt, QString("a.pdf"), std::nullopt, false, {}, false},
        {"empty link", std::nullopt, std::nullopt, QString(), false, {}, false},
        {"empty content and file name", QString(), QString(), std::nullopt, false, {}, true},
    };
    for (const Case& c : cases) {
        // Empties the cache each round, so rows left by one case cannot pass for the result of the
        // next.
        await(repo->clearCachedConversation(slug));
        // Asks for page 3, which shows that caching depends on the filters and is not limited to
        // the first page.
        const auto page = await(
            repo->getMessageList(slug, 3, 30, c.content, c.fileName, c.link, c.search, c.type));
        ASSERT_TRUE(page.isSuccess()) << c.name;
        EXPECT_EQ(page.data()->messages.size(), 2) << c.name;
        // Statements run one at a time in order: this read follows the page's write.
        if (c.cached) {
            EXPECT_TRUE(waitForCachedCount(2)) << c.name;
        } else {
            EXPECT_TRUE(cachedIds().isEmpty()) << c.name;
        }
    }
}

TEST_F(MessagePagesTest, FilteredAndWindowPagesLeaveTheCacheAlone) {
    await(repo->getMessageList(slug, 1, 30, QString("hi"), std::nullopt, std::nullopt, false, {}));
    await(repo->getMessageList(slug, 1, 30, std::nullopt, std::nullopt, QString(), false, {}));
    const auto window = await(repo->getMessageWindowPage(slug, std::nullopt, 50, QString("p1")));
    ASSERT_TRUE(window.isSuccess());
    EXPECT_TRUE(cachedIds().isEmpty());
    const auto lists = h.backend.requestsTo("/message/list");
    ASSERT_EQ(lists.size(), 3);
    // The 50 passed to the window call does not become the page size: 15 is sent.
    EXPECT_EQ(lists[2].query.queryItemValue("per_page"), QStringLiteral("15"));
    EXPECT_EQ(lists[2].query.queryItemValue("message_id"), QStringLiteral("p1"));
}

TEST_F(MessagePagesTest, AFailedPageIsAFailureWithTheSourcesMessage) {
    h.backend.onJson("GET", "/message/list", 404, QJsonObject{{"message", "Conversation gone"}});
    const auto page = await(
        repo->getMessageList(slug, 1, 30, std::nullopt, std::nullopt, std::nullopt, false, {}));
    EXPECT_EQ(page.error(), QStringLiteral("Conversation gone"));
}

TEST_F(MessagePagesTest, AReplyArrivingAfterTheRepositoryWentWritesNothing) {
    struct Case {
        const char* name;
        QByteArray method;
        QString path;
        QJsonObject reply;
        // Starts the call and reports whether the caller still got the server's data. It must not
        // touch the repository after its co_await, since the repository is destroyed while the
        // call is suspended.
        std::function<QCoro::Task<bool>(MessageRepositoryImpl&)> call;
        // What the stores hold for the conversation, read after the reply.
        std::function<QStringList()> stored;
    };
    // Reads the pinned ids from the store itself, not through the repository, because it also runs
    // after the repository is gone. A conversation with no stored page gives an empty list.
    const auto pinnedIds = [this] {
        const std::optional<PinnedMessagesPage> page =
            await(pinned->getPage(QString(slug), std::nullopt));
        QStringList ids;
        for (const ChatMessageModel& message : page ? page->messages : QList<ChatMessageModel>()) {
            ids << message.id;
        }
        return ids;
    };
    const Case cases[] = {
        {"the first page", "GET", "/message/list", listReply(twoRows()),
         [](MessageRepositoryImpl& r) -> QCoro::Task<bool> {
             const auto page = co_await r.getMessageList(slug, 1, 30, std::nullopt, std::nullopt,
                                                         std::nullopt, false, {});
             co_return page.isSuccess() && page.data()->messages.size() == 2;
         },
         [this] { return cachedIds(); }},
        {"a pin", "POST", "/message/p9/pin",
         QJsonObject{{"data", messageRow("p9", "2024-05-01T08:09:00Z", "2024-05-01T09:09:00Z")}},
         [](MessageRepositoryImpl& r) -> QCoro::Task<bool> {
             const auto pinning = co_await r.pinMessage("p9", slug);
             co_return pinning.isSuccess() && pinning.success()->data.id == "p9";
         },
         pinnedIds},
    };
    const QList<ChatMessageModel> pinnedRows{ChatMessageModel::fromJson(
        messageRow("p1", "2024-05-01T08:01:00Z", "2024-05-01T09:01:00Z"))};
    for (const Case& c : cases) {
        // Seeds a pinned page holding p1, so there is a stored page that a late pin of p9 could
        // have changed.
        ASSERT_TRUE(runTask(pinned->savePage(pinned->generation(), pinnedRows, slug, 1), 10000));
        // For the list case this is empty, since nothing has been fetched yet. For the pin case it
        // is p1 alone.
        const QStringList before = c.stored();
        // Each round destroys its repository, so the next one needs a new one. The stores are
        // shared pointers held by the fixture and live on.
        repo = std::make_unique<MessageRepositoryImpl>(remote, local, mentionable, nullptr, pinned,
                                                       h.time);
        // Clears itself if the responder is destroyed, so a null pointer means there is no request
        // waiting for an answer.
        QPointer<FakeHttpResponder> held;
        h.backend.onDeferred(c.method, c.path,
                             [&held](const FakeHttpRequest&, FakeHttpResponder* r) { held = r; });
        // A QCoro task starts running at once, so the request goes out here and not at the later
        // await.
        QCoro::Task<bool> calling = c.call(*repo);
        // The request must have reached the backend before the repository is dropped. Otherwise
        // the test would cover a call that never got that far.
        ASSERT_TRUE(spinUntil([&] { return !held.isNull(); })) << c.name;
        // Signed out while the reply is on its way: the repository goes with its providers.
        repo.reset();
        held->send(FakeHttpReply::json(200, c.reply));
        // The caller still receives the full result. Only the write to the store is dropped.
        EXPECT_TRUE(await(std::move(calling))) << c.name;
        EXPECT_EQ(c.stored(), before) << c.name;
    }
}
