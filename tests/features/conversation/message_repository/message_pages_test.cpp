#include "message_repository_fixture.h"

namespace {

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
    struct Case {
        const char* name;
        std::optional<QString> content;
        std::optional<QString> fileName;
        std::optional<QString> link;
        bool search;
        QStringList type;
        bool cached;
    };
    const Case cases[] = {
        {"search", std::nullopt, std::nullopt, std::nullopt, true, {}, false},
        {"content", QString("hi"), std::nullopt, std::nullopt, false, {}, false},
        {"type", std::nullopt, std::nullopt, std::nullopt, false, {"image"}, false},
        {"file name", std::nullopt, QString("a.pdf"), std::nullopt, false, {}, false},
        {"empty link", std::nullopt, std::nullopt, QString(), false, {}, false},
        {"empty content and file name", QString(), QString(), std::nullopt, false, {}, true},
    };
    for (const Case& c : cases) {
        await(repo->clearCachedConversation(slug));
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
    EXPECT_EQ(lists[2].query.queryItemValue("per_page"), QStringLiteral("15"));
    EXPECT_EQ(lists[2].query.queryItemValue("message_id"), QStringLiteral("p1"));
}

TEST_F(MessagePagesTest, AFailedPageIsAFailureWithTheSourcesMessage) {
    h.backend.onJson("GET", "/message/list", 404, QJsonObject{{"message", "Conversation gone"}});
    const auto page = await(
        repo->getMessageList(slug, 1, 30, std::nullopt, std::nullopt, std::nullopt, false, {}));
    EXPECT_EQ(page.error(), QStringLiteral("Conversation gone"));
}
