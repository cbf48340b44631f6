/*
 * Checks how the cached pinned list follows the server: by loading page 1, by writing pins and
 * unpins through, and by syncing the changes since a cursor. The cached row is made by page 1, and
 * the other operations change it only if it exists, so most tests load that page first. A sync
 * either merges its pages into the cache together or leaves the cache as it was. Callers learn
 * from an empty success that they should load page 1 again.
 */
#include "message_actions_fixture.h"

#include "core/socket/socket_channels.h"

#include <QJsonObject>
#include <QUrlQuery>

namespace {

const QString pinnedListPath = QStringLiteral("/message/pinned-list");
const QString pinnedSyncPath = QStringLiteral("/message/pinned-list/sync");
// The cursor that loading page 1 leaves in the cache. Tests pass it as the sync's starting point
// and compare with it to show that the cursor has not moved.
const QString cachedCursor = QStringLiteral("2024-05-01T11:00:00.000Z");

QStringList idsOf(const QList<ChatMessageModel>& messages) {
    QStringList ids;
    for (const ChatMessageModel& message : messages) {
        ids.append(message.id);
    }
    return ids;
}

class PinnedMessagesTest : public MessageActionsTest {
protected:
    void SetUp() override {
        // The base SetUp comes first because it creates the repository and the directory that
        // these tests rely on.
        MessageActionsTest::SetUp();
        h.backend.on("GET", pinnedListPath, [](const FakeHttpRequest& request) {
            // Any page value other than "2", a missing one included, is answered with page 1.
            const bool second = request.query.queryItemValue("page") == "2";
            return FakeHttpReply::json(
                200, actionsFixture(second ? "pinned_page2.json" : "pinned_page1.json"));
        });
    }

    // Page 1 of the list from the server, which makes the conversation's cached row.
    void loadFirstPage() { ASSERT_TRUE(awaitAction(repo->getPinnedMessages(1, slug)).isSuccess()); }

    std::optional<PinnedMessagesPage> cachedPage() {
        // The user id decides which messages count as mine. The result has no value until page 1
        // has been cached.
        return awaitAction(repo->getCachedPinnedMessages(QString("u1"), slug));
    }

    // Serves the sync pages in order, the last one again when asked for more.
    void serveSyncPages(QStringList fixtures) {
        // The server copies its handlers, so the count lives outside them.
        auto served = std::make_shared<int>(0);
        // The handler's copies share one counter through the pointer, and a new call to
        // serveSyncPages starts again from zero.
        h.backend.on("GET", pinnedSyncPath, [fixtures, served](const FakeHttpRequest&) {
            // The index stops at the last fixture: with three fixtures, four requests get 0, 1, 2
            // and 2. The list must not be empty, as the index would then be -1.
            const QString name = fixtures.at(std::min<int>((*served)++, int(fixtures.size()) - 1));
            return FakeHttpReply::json(200, actionsFixture(name));
        });
    }

    QStringList syncSinceValues() const {
        QStringList values;
        for (const FakeHttpRequest& request : h.backend.requestsTo(pinnedSyncPath)) {
            // Joins both cursor parts as "since|since_id", so a request without since_id ends in a
            // bare "|". Full decoding turns percent-encoded characters back, so the times compare
            // as plain text.
            values.append(request.query.queryItemValue("since", QUrl::FullyDecoded) + "|" +
                          request.query.queryItemValue("since_id", QUrl::FullyDecoded));
        }
        return values;
    }
};

} // namespace

TEST_F(PinnedMessagesTest, PagesAreHydratedAndOnlyPageOneIsCached) {
    EXPECT_FALSE(cachedPage().has_value());

    // Page 2 is fetched while nothing is cached, which shows that it is returned to the caller but
    // does not create the cached row.
    const Result<MessageListResponse> second = awaitAction(repo->getPinnedMessages(2, slug));
    ASSERT_TRUE(second.isSuccess()) << second.error()->toStdString();
    ASSERT_EQ(second.success()->data.messages.size(), 1);
    EXPECT_EQ(second.success()->data.messages[0].senderAvatar, QString(aveAvatar));
    EXPECT_EQ(second.success()->data.meta.currentPage, 2);
    EXPECT_FALSE(cachedPage().has_value());

    loadFirstPage();
    const std::optional<PinnedMessagesPage> page = cachedPage();
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(idsOf(page->messages), QStringList({"p2", "p1"}));
    EXPECT_EQ(page->total, 2);
    EXPECT_EQ(page->cursor, cachedCursor);
    // The cached page is hydrated too, and knows whose messages are mine.
    EXPECT_EQ(page->messages[0].senderAvatar, QString(boAvatar));
    // The page was read for u1, so p2 is someone else's message and p1 is u1's own.
    EXPECT_FALSE(page->messages[0].isMe);
    EXPECT_TRUE(page->messages[1].isMe);
    EXPECT_EQ(logCount("MessageRepository: Fetching pinned messages for: "
                       "team, page 1"),
              1);
}

TEST_F(PinnedMessagesTest, PinAndUnpinWriteThroughToTheCachedList) {
    h.backend.onJson("POST", "/message/m1/pin", 200, actionsFixture("pinned_m1.json"));
    h.backend.onJson("POST", "/message/p1/unpin", 200, actionsFixture("unpinned_p1.json"));

    // Never fetched: a pin has no list to go to.
    ASSERT_TRUE(awaitAction(repo->pinMessage("m1", slug)).isSuccess());
    EXPECT_FALSE(cachedPage().has_value());

    loadFirstPage();
    const Result<ChatMessageModel> pinnedResult = awaitAction(repo->pinMessage("m1", slug));
    ASSERT_TRUE(pinnedResult.isSuccess());
    EXPECT_EQ(pinnedResult.success()->data.senderAvatar, QString(aveAvatar));
    // The count is 2 because the pin made before the list was loaded logged the same line.
    EXPECT_EQ(logCount("MessageRepository: Pinning message m1 in: team"), 2);
    // A new pin goes to the front and raises the total from 2 to 3.
    EXPECT_EQ(idsOf(cachedPage()->messages), QStringList({"m1", "p2", "p1"}));
    EXPECT_EQ(cachedPage()->total, 3);

    // Pinned twice: the list stays as it was.
    ASSERT_TRUE(awaitAction(repo->pinMessage("m1", slug)).isSuccess());
    EXPECT_EQ(idsOf(cachedPage()->messages), QStringList({"m1", "p2", "p1"}));
    EXPECT_EQ(cachedPage()->total, 3);

    ASSERT_TRUE(awaitAction(repo->unpinMessage("p1", slug)).isSuccess());
    // Unpinning takes p1 out and lowers the total from 3 to 2.
    EXPECT_EQ(idsOf(cachedPage()->messages), QStringList({"m1", "p2"}));
    EXPECT_EQ(cachedPage()->total, 2);

    // Refused: the cache is not touched.
    h.backend.onJson("POST", "/message/p2/unpin", 403, QJsonObject{{"message", "Not a member"}});
    // The write to the cache depends on the server's success, so a 403 leaves both the list and
    // the total alone.
    EXPECT_EQ(awaitAction(repo->unpinMessage("p2", slug)).error(), QString("Not a member"));
    EXPECT_EQ(idsOf(cachedPage()->messages), QStringList({"m1", "p2"}));
    // The cursor stays the one page 1 gave; pins do not move it.
    EXPECT_EQ(awaitAction(repo->getPinnedMessagesCursor(slug)), cachedCursor);
}

TEST_F(PinnedMessagesTest, CheckThenSyncMergesEveryPageInOneWrite) {
    // The server's latest change, 13:00, is later than the cached cursor, 11:00, and no reset is
    // asked for, so a sync from the cursor is the right next step.
    h.backend.onJson("GET", "/message/pinned-list/check", 200,
                     QJsonObject{{"latest_updated_at", "2024-05-01T13:00:00.000Z"},
                                 {"need_to_sync", true},
                                 {"reset", false}});
    serveSyncPages({"pinned_sync_new_pin.json", "pinned_sync_unpin.json", "pinned_sync_last.json"});
    loadFirstPage();

    const std::optional<QString> cursor = awaitAction(repo->getPinnedMessagesCursor(slug));
    const Result<PinnedMessagesCheckResult> check =
        awaitAction(repo->checkPinnedMessages(cursor, slug));
    ASSERT_TRUE(check.isSuccess());
    ASSERT_TRUE(check.success()->data.hasChangesSince(cursor));

    const Result<std::optional<PinnedMessagesPage>> synced =
        awaitAction(repo->syncPinnedMessages(QString("u1"), cursor, slug));
    ASSERT_TRUE(synced.isSuccess()) << synced.error()->toStdString();
    // The first request has just the cached time. Later ones carry the time and the message id
    // that the page before gave as its next position.
    EXPECT_EQ(syncSinceValues(), QStringList({cachedCursor + "|", "2024-05-01T12:00:00.000Z|p3",
                                              "2024-05-01T12:30:00.000Z|p1"}));
    ASSERT_TRUE(synced.success()->data.has_value());
    const PinnedMessagesPage& page = *synced.success()->data;
    // Starting from p2 and p1, the three pages together add p4 and p3 and drop p1: 2 + 2 - 1 gives
    // the total of 3.
    EXPECT_EQ(idsOf(page.messages), QStringList({"p4", "p3", "p2"}));
    EXPECT_EQ(page.total, 3);
    EXPECT_EQ(page.messages[0].senderAvatar, QString(aveAvatar));
    // The last page carried no next time: the one before it is the new cursor.
    EXPECT_EQ(page.cursor, QString("2024-05-01T12:30:00.000Z"));
    // The merged list was also stored, not just returned.
    EXPECT_EQ(cachedPage()->messages.size(), 3);
}

TEST_F(PinnedMessagesTest, SyncsThatCannotBeTrustedAskForPageOneAndWriteNothing) {
    struct Case {
        const char* name;
        QStringList pages;
        int requests;
    };
    // The request count shows where a sync gives up. A reset or a missing next cursor ends it
    // after one page, while a single fixture that keeps promising more is served again until the
    // limit of 20.
    const QList<Case> cases = {
        {"reset", {"pinned_sync_reset.json"}, 1},
        {"more without a next cursor", {"pinned_sync_no_cursor.json"}, 1},
        {"still more after 20 pages", {"pinned_sync_new_pin.json"}, 20},
        {"merge does not add up", {"pinned_sync_total_mismatch.json"}, 1},
    };
    loadFirstPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests add up over the whole test, so they are cleared to let each case count from
        // zero.
        h.backend.clearRequests();
        serveSyncPages(c.pages);
        const Result<std::optional<PinnedMessagesPage>> synced =
            awaitAction(repo->syncPinnedMessages(QString("u1"), cachedCursor, slug));
        // Giving up is a success without a page, not an error: the caller can tell "load page 1
        // again" from a failed request.
        ASSERT_TRUE(synced.isSuccess());
        EXPECT_FALSE(synced.success()->data.has_value());
        EXPECT_EQ(requestCount(pinnedSyncPath), c.requests);
        EXPECT_EQ(idsOf(cachedPage()->messages), QStringList({"p2", "p1"}));
        EXPECT_EQ(cachedPage()->total, 2);
        // An unmoved cursor matters as much as an unchanged list: had it advanced, a later sync
        // would skip the changes that were not merged.
        EXPECT_EQ(cachedPage()->cursor, cachedCursor);
    }

    // The caller then reloads page 1, which replaces the cached list.
    h.backend.on("GET", pinnedListPath, [](const FakeHttpRequest&) {
        // Starts from the normal page 1 reply and swaps in a list holding m1 alone, with a total
        // to match. This handler takes the place of the one from SetUp.
        QJsonObject reply = actionsFixture("pinned_page1.json").toObject();
        reply["data"] = QJsonArray{actionsMessageJson("pinned_m1.json")};
        reply["meta"] = QJsonObject{{"current_page", 1}, {"last_page", 1}, {"total", 1}};
        return FakeHttpReply::json(200, reply);
    });
    loadFirstPage();
    EXPECT_EQ(idsOf(cachedPage()->messages), QStringList({"m1"}));
    EXPECT_EQ(cachedPage()->total, 1);
}

TEST_F(PinnedMessagesTest, FailedSyncPageKeepsItsMessageAndTheCache) {
    loadFirstPage();
    // Captured by reference so that the server's copies of the handler share one count. That holds
    // because the requests are made while this test body is running.
    int served = 0;
    h.backend.on("GET", pinnedSyncPath, [&served](const FakeHttpRequest&) {
        // The first page succeeds and promises more, the second gives a 404. The pin from the
        // first page must not reach the cache.
        return ++served == 1 ? FakeHttpReply::json(200, actionsFixture("pinned_sync_new_pin.json"))
                             : FakeHttpReply::json(404, QJsonObject{});
    });
    const Result<std::optional<PinnedMessagesPage>> synced =
        awaitAction(repo->syncPinnedMessages(QString("u1"), cachedCursor, slug));
    // The 404 body is empty, so the text is the general one for that status.
    EXPECT_EQ(synced.error(), QString("We couldn't find what you're looking for."));
    EXPECT_EQ(logCount("MessageRepository: pinned-list sync failed for team - "
                       "We couldn't find what you're looking for."),
              1);
    EXPECT_EQ(idsOf(cachedPage()->messages), QStringList({"p2", "p1"}));
}

TEST_F(PinnedMessagesTest, CheckByClientEventNeedsAUserAndTheSocket) {
    // The user id is valid here, so the missing connection alone explains the refusal.
    EXPECT_EQ(awaitAction(repo->sendPinnedListCheck(cachedCursor, slug, QString("u1"))).error(),
              QString("Pinned-list check not sent — socket unavailable"));
    ASSERT_TRUE(connectAs("u1"));
    // An empty id is treated like a missing one.
    EXPECT_EQ(awaitAction(repo->sendPinnedListCheck(cachedCursor, slug, QString(""))).error(),
              QString("Pinned-list check not sent — no user id"));
    EXPECT_EQ(awaitAction(repo->sendPinnedListCheck(cachedCursor, slug, std::nullopt)).error(),
              QString("Pinned-list check not sent — no user id"));
    EXPECT_EQ(
        awaitAction(repo->sendPinnedListCheck(cachedCursor, slug, QString("u1"))).valueOrThrow(),
        true);

    // The event reaches the backend in real time, after the call has returned. A count of exactly
    // 1 also shows that the refused calls sent nothing.
    ASSERT_TRUE(SocketHarness::spin([&] { return h.backend.clientEvents().size() == 1; }));
    const FakeClientEvent event = h.backend.clientEvents().first();
    EXPECT_EQ(event.channel, SocketChannels::privateUser("u1"));
    EXPECT_EQ(event.event, "client-pinned-list-check");
    EXPECT_EQ(event.data, QJsonValue(QJsonObject{{"slug", "team"}, {"since", cachedCursor}}));
}
