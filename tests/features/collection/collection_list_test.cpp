/*
 * Tests the collection list from its first load through the check for news to the delta sync and
 * changes made locally or by socket. With an empty cache the list is loaded in full; with cached
 * rows it shows them and asks whether something changed, by whisper or over HTTP. The answer then
 * passes a gate that chooses between a full reload at /collections, a delta drain at
 * /collections/sync, or nothing. The stored cursor ties these together: it is sent with the
 * question, compared with the answer and moved on by the drain. Cache, cursor and fake replies
 * must be in place before start() and openList().
 */
#include "collection_test_support.h"

#include "core/socket/check/collection_socket_check_coordinator.h"

namespace {

const QString kCheckWhisper = QStringLiteral("client-collection-check");

// A sync page of `rows` that says more follow until page `last`, each page's next cursor one
// minute further.
QJsonObject pagedSync(int index, int last, const QJsonArray& rows) {
    QJsonObject page{{"data", rows}, {"has_next", index < last}};
    // The last page has no next cursor. Page 5 of 24, for example, carries the time 10:05:00 and
    // the id "5".
    if (index < last) {
        page.insert("next_since", QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC)
                                      .addSecs(60 * index)
                                      .toString(Qt::ISODate));
        page.insert("next_since_id", QString::number(index));
    }
    return page;
}

class CollectionListTest : public CollectionWorldFixture {};

// The rows are dated 5, 9 and 30, and the newest is the deleted one. It must neither be shown nor
// cached, yet it sets the cursor.
TEST_F(CollectionListTest, FirstStartLoadsTheServerAndTakesTheNewestDatedRowAsCursor) {
    listRows = {collectionRow("a", 5), collectionRow("b", 9), collectionRow("gone", 30)};
    // toObject() returns a copy, so the changed object has to be put back into the array.
    QJsonObject deleted = listRows.at(2).toObject();
    deleted.insert("is_deleted", true);
    listRows.replace(2, deleted);
    start();
    openList();
    EXPECT_EQ(shownIds(), (QStringList{"a", "b"}));
    EXPECT_EQ(cachedIds(), (QStringList{"a", "b"}));
    // Deleted rows count for the cursor.
    ASSERT_TRUE(cursor());
    EXPECT_EQ(cursor()->sinceId, QStringLiteral("gone"));
    // The rows have just come from the server, so there is no reason to ask for news.
    EXPECT_EQ(whispers(kCheckWhisper), 0);
}

// Starts with a stored cursor but no cached rows. The load brings a row without any date, and the
// old cursor must not outlive it, since it would no longer describe what is cached.
TEST_F(CollectionListTest, NoDatedRowClearsTheCursorSoNoCheckIsAsked) {
    setCursor("2026-03-02T08:00:00Z", "old");
    listRows = {QJsonObject{{"id", "a"}, {"title", "A"}}};
    start();
    openList();
    EXPECT_FALSE(cursor());
    // Asks for a check explicitly, to show that it is the missing cursor that holds the whisper
    // back.
    QCoro::Task<void> checking = container->read(collectionSocketCheckProvider)->requestCheck();
    Q_UNUSED(checking);
    settle();
    EXPECT_EQ(whispers(kCheckWhisper), 0);
    // Without a cursor the next delta refresh is a full reload.
    const int before = requests("/collections");
    runTask(list().syncFromSocket());
    EXPECT_EQ(requests("/collections"), before + 1);
}

// The rows come from the cache, no full load takes place, and a single question is open at a time.
// The HTTP check is the fallback when no answer arrives.
TEST_F(CollectionListTest, ACachedListWhispersOnceThenChecksOverHttpAfterFiveSeconds) {
    cacheCollections({collectionRow("a"), collectionRow("b")});
    setCursor("2026-03-02T09:00:00Z", "b");
    start();
    openList();
    EXPECT_EQ(shownIds(), (QStringList{"a", "b"}));
    ASSERT_TRUE(SocketHarness::spin([&] { return whispers(kCheckWhisper) == 1; }));
    // A second ask while the first awaits its answer sends nothing.
    QCoro::Task<void> again = container->read(collectionSocketCheckProvider)->requestCheck();
    Q_UNUSED(again);
    settle();
    EXPECT_EQ(whispers(kCheckWhisper), 1);
    EXPECT_EQ(requests("/collections/check"), 0);
    socket.advance(5000);
    ASSERT_TRUE(SocketHarness::spin([&] { return requests("/collections/check") == 1; }));
    EXPECT_EQ(requests("/collections"), 0);
    const QJsonObject sent = socket.backend.clientEvents().first().data.toObject();
    EXPECT_EQ(sent.value("company_id").toString(), kCollectionCompany);
    // The time sent is that of the stored cursor, so the server can tell what is newer than the
    // cache.
    EXPECT_EQ(sent.value("since").toString(), QStringLiteral("2026-03-02T09:00:00Z"));
}

TEST_F(CollectionListTest, AWhisperAnswerGatesTheDeltaAndCancelsTheFallback) {
    cacheCollections({collectionRow("a")});
    setCursor("2026-03-02T09:00:00Z", "a");
    // Has to be set before start(), because opening the list already sends the whisper that it
    // answers.
    whisperReplies[kCheckWhisper] =
        QJsonObject{{"need_to_sync", true}, {"latest_updated_at", "2026-03-02T09:30:00Z"}};
    // The page does not say that more follow, so the drain ends after it.
    syncPage = [](int) { return QJsonObject{{"data", QJsonArray{collectionRow("n", 20, "New")}}}; };
    start();
    openList();
    ASSERT_TRUE(SocketHarness::spin([&] { return shownIds().contains("n"); }));
    EXPECT_EQ(shownIds(), (QStringList{"a", "n"}));
    // Moves beyond the five seconds, when an uncancelled fallback would have sent its check.
    socket.advance(6000);
    settle();
    EXPECT_EQ(requests("/collections/check"), 0);
    // The page names no next cursor, so the new one is taken from the row it brought.
    EXPECT_EQ(cursor()->sinceId, QStringLiteral("n"));
}

// The three cases give the order of the rules: a reset comes first, then need_to_sync if it is
// present, and last the comparison of latest_updated_at with the cursor. In the third case 12:00
// is later than the stored 09:00, so a sync follows.
TEST_F(CollectionListTest, ResetAndVerdictDecideTheGate) {
    struct Case {
        const char* name;
        QJsonObject answer;
        bool reloads;
        bool syncs;
    };
    const Case cases[] = {
        {"reset reloads even with need_to_sync false",
         QJsonObject{{"reset", true}, {"need_to_sync", false}}, true, false},
        {"the verdict wins over a later time",
         QJsonObject{{"need_to_sync", false}, {"latest_updated_at", "2026-03-02T12:00:00Z"}}, false,
         false},
        {"without a verdict a later time syncs",
         QJsonObject{{"latest_updated_at", "2026-03-02T12:00:00Z"}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new container with a freshly filled cache. The listeners are released
        // first because they hang on the old container.
        subscriptions.clear();
        if (container) {
            container->dispose();
        }
        container.reset();
        awaitCache(local->clearAll());
        cacheCollections({collectionRow("a")});
        setCursor("2026-03-02T09:00:00Z", "a");
        checkBody = c.answer;
        socket.backend.clearRequests();
        // The socket is down: the check goes over HTTP at once.
        start(false);
        openList();
        ASSERT_TRUE(SocketHarness::spin([&] { return requests("/collections/check") > 0; }));
        // Lets the full time limit pass, so that a request that should not happen has time to
        // appear before it is checked.
        SocketHarness::spin([] { return false; }, 300);
        // Compares in both directions: the expected request must be there and the other one must
        // not.
        EXPECT_EQ(requests("/collections") > 0, c.reloads);
        EXPECT_EQ(requests("/collections/sync") > 0, c.syncs);
    }
}

// The server offers pages 0 to 24, which is more than one drain may read. The rest is left for the
// next gate, and the stored cursor marks where to go on.
TEST_F(CollectionListTest, TwentyFivePagesStopAtTheTwentiethWithItsMark) {
    cacheCollections({collectionRow("a")});
    setCursor("2026-03-02T09:00:00Z", "a");
    checkBody = QJsonObject{{"need_to_sync", true}};
    syncPage = [](int index) {
        // All rows have the same date, 40, and ids such as "p19". The cursor id "19" below can
        // therefore only come from the page's next_since_id.
        return pagedSync(index, 24, QJsonArray{collectionRow("p" + QString::number(index), 40)});
    };
    start(false);
    openList();
    ASSERT_TRUE(SocketHarness::spin([&] { return syncCalls >= 20; }));
    SocketHarness::spin([] { return false; }, 300);
    EXPECT_EQ(syncCalls, 20);
    EXPECT_EQ(cursor()->sinceId, QStringLiteral("19"));
    EXPECT_EQ(
        socket.countLog(QStringLiteral(
            "CollectionList: collection delta: page cap reached — resuming on the next gate")),
        1);
    // The cached a plus p0 to p19 make 21.
    EXPECT_EQ(shownIds().size(), 21);
}

// The page repeats the stored cursor as its next one, so asking again would bring the same page
// without end. Its row must still be stored before the drain stops.
TEST_F(CollectionListTest, APageWhoseCursorDoesNotAdvanceEndsTheDrainAfterStoringIt) {
    cacheCollections({collectionRow("a")});
    setCursor("2026-03-02T09:00:00Z", "a");
    checkBody = QJsonObject{{"need_to_sync", true}};
    syncPage = [](int) {
        return QJsonObject{{"data", QJsonArray{collectionRow("b", 10)}},
                           {"has_next", true},
                           {"next_since", "2026-03-02T09:00:00Z"},
                           {"next_since_id", "a"}};
    };
    start(false);
    openList();
    ASSERT_TRUE(SocketHarness::spin([&] { return shownIds().contains("b"); }));
    SocketHarness::spin([] { return false; }, 300);
    EXPECT_EQ(syncCalls, 1);
    EXPECT_TRUE(shownIds().contains("b"));
}

// A deletion arrives as an ordinary delta row with a flag. The conversations and their cursor have
// to go with it, or a cursor would remain for rows that no longer exist.
TEST_F(CollectionListTest, ADeletedCollectionEvictsItsRowConversationsAndCursor) {
    cacheCollections({collectionRow("a"), collectionRow("b")});
    setCursor("2026-03-02T09:00:00Z", "a");
    cacheConversations("b", {conversationRow("c1", "s1")});
    // Conversation cursors are kept per list type, so this one belongs to collection b and is
    // separate from the list's own cursor set above.
    awaitCache(conversationsLocal->setSyncCursor(kCollectionCompany,
                                                 ConversationCursor{"2026-03-02T08:00:00Z", "c1"},
                                                 collectionListType("b")));
    checkBody = QJsonObject{{"need_to_sync", true}};
    syncPage = [](int) {
        QJsonObject gone = collectionRow("b", 10);
        gone.insert("is_deleted", true);
        return QJsonObject{{"data", QJsonArray{gone}}};
    };
    start(false);
    openList();
    ASSERT_TRUE(SocketHarness::spin([&] { return shownIds() == QStringList{"a"}; }));
    settle();
    EXPECT_TRUE(cachedConversationSlugs("b").isEmpty());
    EXPECT_FALSE(
        awaitCache(conversationsLocal->getCursor(kCollectionCompany, collectionListType("b"))));
}

// With no rows to take a cursor from, the server's latest time is used, but only if it is later
// than 09:00. The id stays "a" in both cases, so just the time moves.
TEST_F(CollectionListTest, AnEmptyDrainMovesTheCursorToALaterServerTimeOnly) {
    struct Case {
        const char* name;
        QJsonValue latest;
        QString after;
    };
    const Case cases[] = {
        {"a later time", "2026-03-02T11:00:00Z", "2026-03-02T11:00:00Z"},
        {"an earlier time", "2026-03-02T08:00:00Z", "2026-03-02T09:00:00Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        subscriptions.clear();
        if (container) {
            container->dispose();
        }
        container.reset();
        awaitCache(local->clearAll());
        cacheCollections({collectionRow("a")});
        setCursor("2026-03-02T09:00:00Z", "a");
        // need_to_sync is true in both cases, so the drain also runs where the server names an
        // earlier time.
        checkBody = QJsonObject{{"need_to_sync", true}, {"latest_updated_at", c.latest}};
        socket.backend.clearRequests();
        start(false);
        openList();
        ASSERT_TRUE(SocketHarness::spin([&] { return requests("/collections/sync") > 0; }));
        SocketHarness::spin([] { return false; }, 300);
        ASSERT_TRUE(cursor());
        EXPECT_EQ(cursor()->updatedSince, c.after);
        EXPECT_EQ(cursor()->sinceId, QStringLiteral("a"));
    }
}

// The reply holds the older title of a and does not know n. Putting it in place as it is would
// undo both socket changes.
TEST_F(CollectionListTest, SocketChangesDuringAReloadSurviveIt) {
    listRows = {collectionRow("a", 1, "Old"), collectionRow("b", 2)};
    start(false);
    openList();
    // The reload's reply is held until the socket changes have come.
    socket.backend.clearRequests();
    QCoro::Task<void> refreshing = list().refresh();
    Q_UNUSED(refreshing);
    // Makes certain that the two changes below fall within the reload, which is the situation
    // under test.
    ASSERT_TRUE(list().isReloading());
    list().updateCollectionFromSocket(CollectionModel::fromJson(collectionRow("a", 3, "Socket")));
    list().addCollectionFromSocket(CollectionModel::fromJson(collectionRow("n", 4, "Brand new")));
    ASSERT_TRUE(SocketHarness::spin([&] { return !list().state().isLoading(); }));
    settle();
    // The new row n stays in front, followed by the rows of the reply in their order.
    EXPECT_EQ(shownIds(), (QStringList{"n", "a", "b"}));
    EXPECT_EQ(list().state().value().collections.at(1).title, QStringLiteral("Socket"));
}

// A collection created here can also arrive by socket. Whichever comes second must find the id
// already present and not add it again.
TEST_F(CollectionListTest, ACreateThatTheSocketAlreadyBroughtShowsOnce) {
    listRows = {collectionRow("a")};
    start(false);
    openList();
    const Collection created = CollectionModel::fromJson(collectionRow("n", 4, "New"));
    list().addCollectionFromSocket(created);
    list().prependCreated(created);
    EXPECT_EQ(shownIds(), (QStringList{"n", "a"}));
    // NewCollection for a shown id changes nothing; CollectionModified for an unknown one too.
    list().addCollectionFromSocket(CollectionModel::fromJson(collectionRow("a", 9, "Other")));
    list().updateCollectionFromSocket(CollectionModel::fromJson(collectionRow("zz")));
    EXPECT_EQ(shownIds(), (QStringList{"n", "a"}));
    // The title is still the one from the first load, so an add for a known id does not act as an
    // update.
    EXPECT_EQ(list().state().value().collections.at(1).title, QStringLiteral("Folder"));
}

TEST_F(CollectionListTest, ALocalEditKeepsTheShownCount) {
    QJsonObject counted = collectionRow("a");
    counted.insert("conversations_count", 4);
    listRows = {counted};
    start(false);
    openList();
    Collection edited = CollectionModel::fromJson(collectionRow("a", 0, "Renamed"));
    // The edited collection has no count, and this must read as unknown rather than zero, so the
    // shown 4 stays.
    edited.conversationsCount.reset();
    list().updateLocal(edited);
    const Collection shown = list().state().value().collections.first();
    EXPECT_EQ(shown.title, QStringLiteral("Renamed"));
    EXPECT_EQ(shown.conversationsCount, 4);
    // Takes the row out of the shown list and the cache, so it would not come back on the next
    // start.
    list().removeLocal("a");
    settle();
    EXPECT_TRUE(shownIds().isEmpty());
    EXPECT_TRUE(cachedIds().isEmpty());
}

// There are no cached rows to fall back on, so the failed load becomes the state of the list.
TEST_F(CollectionListTest, AFailedFirstLoadIsTheErrorState) {
    listStatus = 500;
    start(false);
    openList();
    EXPECT_TRUE(list().state().hasError());
}

} // namespace
