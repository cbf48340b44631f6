/*
 * Checks how the message list of an ask chat is built and kept up to date by MessageNotifier: from
 * the cached window, from server pages, from the catch-up sync, from fetched full bodies and from
 * channel events. The backend is scripted, and hold() keeps a reply back so that the state in
 * between can be looked at. Many checks count requests, because not asking again is part of the
 * behaviour. Cache writes are waited for separately with until(), since they need not be finished
 * when the list changes.
 */
#include "ask_fixture.h"

#include "core/socket/socket_channels.h"
#include "features/conversation/data/db/cached_messages_dao.h"

using ask::ChatMessage;
using ask::MessageNotifier;

namespace {

// Both push() and the subscription checks use this name, so it has to match the channel that the
// notifier builds for the default chat.
const QString kAskChannel = QStringLiteral("presence-chat.ask-u1");

QJsonObject askSyncPage(const QJsonArray& rows, bool hasMore, const QJsonValue& nextSince,
                        const QJsonValue& nextSinceId = {}) {
    QJsonObject meta{{"has_more", hasMore}};
    if (!nextSince.isUndefined()) {
        meta.insert("next_since", nextSince);
    }
    // The default argument is a JSON null, which is not undefined. A call without it therefore
    // sends next_since_id as null; only an undefined value leaves the key out.
    if (!nextSinceId.isUndefined()) {
        meta.insert("next_since_id", nextSinceId);
    }
    return QJsonObject{{"data", rows}, {"meta", meta}};
}

// A deletion as the sync reports it: id, time and flag, with no content. The id alone has to be
// enough to find the listed message.
QJsonObject askDeletedRow(const QString& id, int minute) {
    QJsonObject row{{"id", id}, {"created_at", AskTest::askTime(minute)}, {"is_deleted", true}};
    return row;
}

} // namespace

class AskStateTest : public AskTest {
protected:
    // Connects first, because the channel is joined over that connection. A true result says that
    // this call took the subscription, and the last wait makes sure that the backend knows it
    // before a test pushes events.
    void subscribe(MessageNotifier& n) {
        ASSERT_TRUE(h.connect());
        const bool held = await(n.subscribeToChannel(h.service));
        ASSERT_TRUE(held);
        ASSERT_TRUE(until([&] { return h.backend.isSubscribed(kAskChannel); }));
    }
    // Takes any JSON value, as the tests also send strings holding JSON, text that is not JSON,
    // and arrays.
    void push(const QString& event, const QJsonValue& data) {
        h.backend.pushEvent(kAskChannel, event, data);
    }
    // The check says the conversation changed; sync pages come from `page`.
    void serveCatchUp(std::function<QJsonObject(int call, const FakeHttpRequest&)> page) {
        h.backend.onJson("GET", "/message/check", 200,
                         QJsonObject{{"need_to_sync", true}, {"latest_updated_at", askTime(100)}});
        // The handler outlives this function and may be copied, so the counter is shared through a
        // pointer. It is raised before use, which makes the first sync call number 1.
        auto calls = std::make_shared<int>(0);
        h.backend.on("GET", "/message/sync", [calls, page](const FakeHttpRequest& r) {
            return FakeHttpReply::json(200, page(++*calls, r));
        });
    }
};

TEST_F(AskStateTest, TheFirstPageDecidesWhetherMoreExist) {
    struct Case {
        int rows;
        bool hasMore;
    };
    // The limit lies at 20 rows: a page of 19 is taken as the last one, while 20 or more means
    // that another may follow.
    for (const Case& c : {Case{19, false}, Case{20, true}, Case{30, true}}) {
        servePages({askRows(1, c.rows)});
        // Each case opens its own slug, such as "s19", so the messages of one case cannot be
        // merged into the next.
        MessageNotifier& n = openSettled(QStringLiteral("s%1").arg(c.rows));
        EXPECT_EQ(n.state().messages.size(), c.rows);
        EXPECT_EQ(n.state().hasMore, c.hasMore) << c.rows;
        // This is the page to be asked for next, not the one that was loaded.
        EXPECT_EQ(n.state().currentPage, 2);
        EXPECT_EQ(n.state().error, std::nullopt);
    }
}

TEST_F(AskStateTest, TheCacheWindowIsPaintedBeforeTheFirstPageArrives) {
    seedCache(askRows(1, 3));
    // With the server's reply held back, whatever appears in the list must come from the cache.
    hold("GET", "/message/list");
    MessageNotifier& n = open();
    ASSERT_TRUE(until([&] { return n.state().hasLoadedOnce; }));
    EXPECT_EQ(askIds(n.state().messages), (QStringList{"m1", "m2", "m3"}));
    // The cached rows count as a first load, yet the loading flag stays up until the server has
    // answered.
    EXPECT_TRUE(n.state().isLoading);
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    release(0, 200, QJsonObject{{"data", askRows(2, 4)}});
    ASSERT_TRUE(until([&] { return !n.state().isLoading; }));
    // The page holds m2 to m4 and is merged, so m1 from the cache stays in the list although the
    // page does not have it.
    EXPECT_EQ(askIds(n.state().messages), (QStringList{"m1", "m2", "m3", "m4"}));
    // Page 1 became the window.
    EXPECT_TRUE(until([&] { return cachedIds() == QStringList{"m4", "m3", "m2"}; }));
}

TEST_F(AskStateTest, PagingLoadsOnlyWhenMoreMayExistAndSilentReloadsKeepThePage) {
    // Page 1 has the newest rows, and later pages go back in time. The last has 10 rows, below the
    // limit for expecting more.
    servePages({askRows(41, 70), askRows(11, 40), askRows(1, 10)});
    MessageNotifier& n = openSettled();
    hold("GET", "/message/list");
    // The task is kept instead of awaited, because it cannot finish before its reply is released
    // below.
    QCoro::Task<void> first = n.loadMoreMessages();
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    // A second ask while one runs does nothing.
    awaitVoid(n.loadMoreMessages());
    drainEvents();
    EXPECT_EQ(heldCount(), 1);
    release(0, 200, QJsonObject{{"data", askRows(11, 40)}});
    awaitVoid(std::move(first));
    // hold() had taken over the list endpoint, so the pages have to be served again before the
    // third one is loaded.
    servePages({askRows(41, 70), askRows(11, 40), askRows(1, 10)});
    awaitVoid(n.loadMoreMessages());
    // 30, 30 and 10 rows make 70. The next page goes from 2 to 3 to 4, and the short last page
    // ends the paging.
    EXPECT_EQ(n.state().messages.size(), 70);
    EXPECT_EQ(n.state().currentPage, 4);
    EXPECT_FALSE(n.state().hasMore);
    const int listCalls = requests("/message/list");
    awaitVoid(n.loadMoreMessages());
    // With nothing more expected, the call must return without a request, not merely without new
    // rows.
    EXPECT_EQ(requests("/message/list"), listCalls);

    // A silent reload merges page 1 into all three pages and keeps the paging position.
    QJsonArray changed = askRows(41, 70);
    changed[0] = askRow("m41", 41, "edited");
    servePages({changed});
    // The second argument makes the reload silent. Page 1 is merged by id, so m41 takes the new
    // text while rows from the older pages remain.
    awaitVoid(n.loadMessages(true, true));
    EXPECT_EQ(n.state().messages.size(), 70);
    EXPECT_EQ(n.state().currentPage, 4);
    EXPECT_EQ(n.state().messageById("m41")->content, "edited");

    // A failing load shows its error and keeps the list; a silent one shows nothing.
    h.backend.onJson("GET", "/message/list", 500, QJsonObject{{"message", "down"}});
    awaitVoid(n.loadMessages(true, true));
    EXPECT_EQ(n.state().error, std::nullopt);
    // The same failing request without the silent flag: now the server's message is shown, and the
    // 70 rows still stay.
    awaitVoid(n.loadMessages(true));
    EXPECT_EQ(n.state().error, "down");
    EXPECT_EQ(n.state().messages.size(), 70);
    n.clearError();
    EXPECT_EQ(n.state().error, std::nullopt);
}

TEST_F(AskStateTest, TheCatchUpStopsAtItsPageCapAndPurgesWhatItCollected) {
    servePages({askRows(1, 25)});
    MessageNotifier& n = openSettled();
    // The sync takes its starting point from the newest cached row, so the window must be written
    // before the reload. It holds 10 of the 25 rows.
    EXPECT_TRUE(until([&] { return cachedIds().size() == 10; }));
    // Each call deletes one message, from the newest down: call 1 removes m25 and call 20 removes
    // m6. As has_more stays true and the cursor always moves, only the page cap can end the run.
    serveCatchUp([](int call, const FakeHttpRequest&) {
        const QString id = QStringLiteral("m%1").arg(25 - call + 1);
        return askSyncPage(QJsonArray{askDeletedRow(id, 25 - call + 1)}, true,
                           QStringLiteral("cursor-%1").arg(call), call);
    });
    DevLogCapture log;
    awaitVoid(n.loadMessages(true));
    ASSERT_TRUE(until([&] {
        return log.lines.contains(
            "AskMessageNotifier: delta sync: page cap reached — resuming on the next open");
    }));
    EXPECT_EQ(requests("/message/sync"), 20);
    // 20 calls take 20 of the 25 messages away and leave m1 to m5. The ten cached rows were among
    // the deleted ones, so the window ends up empty.
    ASSERT_TRUE(until([&] { return n.state().messages.size() == 5; }));
    EXPECT_EQ(askIds(n.state().messages), (QStringList{"m1", "m2", "m3", "m4", "m5"}));
    EXPECT_TRUE(until([&] { return cachedIds().isEmpty(); }));
    // The first page starts from the cursor of the newest cached row, without a since-id.
    const FakeHttpRequest first = h.backend.requestsTo("/message/sync").first();
    EXPECT_EQ(first.query.queryItemValue("since", QUrl::FullyDecoded), askTime(25));
    EXPECT_FALSE(first.query.hasQueryItem("since_id"));
    // The second request carries the id cursor from the first reply, which was its call number, 1.
    EXPECT_EQ(h.backend.requestsTo("/message/sync")[1].query.queryItemValue("since_id"), "1");
}

TEST_F(AskStateTest, TheCatchUpStopsWhenItsCursorStandsStillAndResetEmptiesOnlyTheWindow) {
    servePages({askRows(1, 5)});
    MessageNotifier& n = openSettled();
    EXPECT_TRUE(until([&] { return cachedIds().size() == 5; }));
    // The reply says that more follows, but its cursor is the time of m5, the one the sync started
    // from. Without the check for this, the same page would be requested over and over until the
    // cap.
    serveCatchUp([this](int, const FakeHttpRequest&) {
        return askSyncPage(QJsonArray{askDeletedRow("m5", 5)}, true, askTime(5));
    });
    DevLogCapture log;
    awaitVoid(n.loadMessages(true));
    ASSERT_TRUE(until([&] {
        return log.lines.contains(
            "AskMessageNotifier: delta sync: cursor did not advance — stopping");
    }));
    // The first page went out with the cached cursor and came back with the same.
    EXPECT_EQ(requests("/message/sync"), 1);
    // The deletion in that one page is still carried out, although the sync stops there.
    ASSERT_TRUE(until([&] { return !n.state().messageById("m5"); }));

    h.backend.onJson("GET", "/message/check", 200, QJsonObject{{"reset", true}});
    const int syncs = requests("/message/sync");
    awaitVoid(n.loadMessages(true));
    EXPECT_TRUE(until([&] { return cachedIds().isEmpty(); }));
    // The sync had taken m5 out of the list, and page 1 of this reload brings it back. The reset
    // clears the cached window but not what is on screen.
    EXPECT_EQ(n.state().messages.size(), 5);
    EXPECT_EQ(requests("/message/sync"), syncs);
}

TEST_F(AskStateTest, ShortenedBodiesAreFetchedOneAtATime) {
    QJsonArray rows;
    for (const char* id : {"m1", "m2", "m3"}) {
        // The number is cut from the id, so "m2" gets minute 2. The body "short" has five
        // characters, which matters for the comparison with the replies below.
        QJsonObject row = askRow(id, QString(id).mid(1).toInt(), "short");
        row.insert("see_more", true);
        rows.append(row);
    }
    servePages({rows});
    hold("GET", "/message/m1/see-more");
    hold("GET", "/message/m2/see-more");
    hold("GET", "/message/m3/see-more");
    // The three body requests are held, so the test opens the chat without waiting for everything
    // to settle.
    MessageNotifier& n = open();
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    drainEvents();
    // One at a time; a reload meanwhile asks nothing twice.
    EXPECT_EQ(heldCount(), 1);
    awaitVoid(n.loadMessages(true, true));
    drainEvents();
    EXPECT_EQ(heldCount(), 1);

    release(0, 200, askRow("m1", 1, "the whole first answer"));
    // The count includes replies already released, so it rises to 2 when the request for m2
    // follows m1's. The index given to release() is the order in which requests arrived.
    ASSERT_TRUE(until([&] { return heldCount() == 2; }));
    // A reply shorter than what is shown is not applied.
    release(1, 200, askRow("m2", 2, "shr"));
    ASSERT_TRUE(until([&] { return heldCount() == 3; }));
    QJsonObject stillShort = askRow("m3", 3, "a longer but still cut body");
    // Longer than what is shown, so the text is taken over, but still marked as cut. This message
    // is not asked for again afterwards.
    stillShort.insert("see_more", true);
    release(2, 200, stillShort);
    // A reload brings the cut bodies of the page back; m1 is then completed again.
    h.backend.onJson("GET", "/message/m1/see-more", 200, askRow("m1", 1, "the whole first answer"));
    ASSERT_TRUE(until([&] { return n.state().messageById("m3")->content != "short"; }));
    EXPECT_EQ(n.state().messageById("m1")->content, "the whole first answer");
    EXPECT_FALSE(n.state().messageById("m1")->seeMore);
    // The three characters of "shr" are fewer than the five already listed, so the old text stays.
    EXPECT_EQ(n.state().messageById("m2")->content, "short");
    EXPECT_EQ(n.state().messageById("m3")->content, "a longer but still cut body");

    // m3 was given up; m2 may be asked again by a later hydration.
    h.backend.onJson("GET", "/message/m2/see-more", 200, askRow("m2", 2, "m2 in full"));
    h.backend.onJson("GET", "/message/m3/see-more", 200, askRow("m3", 3, "never asked"));
    awaitVoid(n.loadMessages(true, true));
    ASSERT_TRUE(until([&] { return n.state().messageById("m2")->content == "m2 in full"; }));
    drainEvents();
    // The one request is the held one from before. Had m3 been asked again, the count would be 2
    // and its text would be "never asked".
    EXPECT_EQ(requests("/message/m3/see-more"), 1);
    // The window holds the full bodies.
    EXPECT_TRUE(until([&] {
        const QList<CachedMessageRow> cached =
            await(db->cachedMessagesDao().messagesForSlug(10, QString::fromLatin1(slug)));
        // Looks into the stored JSON, because the next opening paints the list from there and
        // should start with the full text.
        return std::any_of(cached.cbegin(), cached.cend(), [](const CachedMessageRow& row) {
            return row.rawJson.contains("the whole first answer");
        });
    }));
}

TEST_F(AskStateTest, ChannelEventsChangeTheList) {
    servePages({QJsonArray{askRow("m1", 1)}});
    MessageNotifier& n = openSettled();
    subscribe(n);
    // Subscribing again while subscribed does nothing.
    EXPECT_FALSE(await(n.subscribeToChannel(h.service)));

    // Both ids: the question first, then the answer; a listed id is not fetched.
    h.backend.onJson("GET", "/message/q2", 200, askRow("q2", 2, "question", true));
    h.backend.onJson("GET", "/message/a2", 200, askRow("a2", 3, "answer"));
    push("NewAskQuestion",
         QJsonObject{{"data", QJsonObject{{"question_message_id", "q2"}, {"message_id", "a2"}}}});
    ASSERT_TRUE(until([&] { return n.state().messageById("a2"); }));
    // The backend lists its requests in the order they came in, so filtering for the two paths
    // shows that the question was asked for before the answer.
    const QList<FakeHttpRequest> all = h.backend.requests();
    QStringList fetched;
    for (const FakeHttpRequest& r : all) {
        if (r.path == "/message/q2" || r.path == "/message/a2") {
            fetched << r.path;
        }
    }
    EXPECT_EQ(fetched, (QStringList{"/message/q2", "/message/a2"}));
    // Of these four events, the first two name messages already listed, one of them through a
    // string that holds JSON. The third has no id and the last does not parse. None may cause a
    // fetch, so a2 stays at one request and m1 at none.
    push("NewAskAnswer", QJsonValue(QStringLiteral(R"({"id":"a2"})")));
    push("NewAskAnswer", QJsonObject{{"message_id", "m1"}});
    push("NewAskAnswer", QJsonObject{{"other", 1}});
    push("NewAskAnswer", QJsonValue(QStringLiteral("not json")));
    drainEvents();
    EXPECT_EQ(requests("/message/a2"), 1);
    EXPECT_EQ(requests("/message/m1"), 0);

    // Progress: total alone changes nothing; a message adds an indicator; the next updates it.
    push("AiThinkingProgress", QJsonObject{{"total", 3}});
    drainEvents();
    EXPECT_TRUE(n.state().typingIndicators.isEmpty());
    push("AiThinkingProgress", QJsonObject{{"message", "searching_note"}, {"step", 1}});
    ASSERT_TRUE(until([&] { return n.state().typingIndicators.size() == 1; }));
    // This update has a step and a total but no message, and it comes as a string. The indicator
    // takes both numbers and keeps its earlier message, so the three fields checked below come
    // from two events.
    push("AiThinkingProgress", QJsonValue(QStringLiteral(R"({"step":2,"total":3})")));
    ASSERT_TRUE(until([&] { return n.state().typingIndicators.first().step == 2; }));
    EXPECT_EQ(n.state().typingIndicators.size(), 1);
    EXPECT_EQ(n.state().typingIndicators.first().message, "searching_note");
    EXPECT_EQ(n.state().typingIndicators.first().total, 3);

    // Another sender's message clears the indicators; one with the same sender, text and
    // time as a listed one is a duplicate.
    push("NewMessage", askRow("a3", 4, "from the assistant"));
    ASSERT_TRUE(until([&] { return n.state().messageById("a3"); }));
    EXPECT_TRUE(n.state().typingIndicators.isEmpty());
    push("NewMessage", askRow("a3-copy", 4, "from the assistant"));
    // An array is not a message and must be passed over without harm to the list.
    push("NewMessage", QJsonArray{1});
    drainEvents();
    EXPECT_FALSE(n.state().messageById("a3-copy"));

    // Deletions by a numeric id, by a wrapped id; one without an id is only logged.
    push("NewMessage", askRow("7", 5));
    ASSERT_TRUE(until([&] { return n.state().messageById("7"); }));
    // The id comes as the number 7 while the list holds the text "7"; both have to be taken as the
    // same message.
    push("MessageDeleted", QJsonObject{{"message_id", 7}});
    push("MessageDeleted", QJsonObject{{"data", QJsonObject{{"id", "m1"}}}});
    push("MessageDeleted", QJsonObject{{"reason", "x"}});
    ASSERT_TRUE(until([&] { return !n.state().messageById("7") && !n.state().messageById("m1"); }));
    EXPECT_EQ(askIds(n.state().messages), (QStringList{"q2", "a2", "a3"}));

    n.unsubscribeFromChannel();
    ASSERT_TRUE(until([&] { return !h.backend.isSubscribed(kAskChannel); }));
    // After leaving, the channel can be taken again, and the call returns true as it did the first
    // time.
    EXPECT_TRUE(await(n.subscribeToChannel(h.service)));
}

TEST_F(AskStateTest, AReconnectBringsOneSilentRefresh) {
    servePages({askRows(1, 3)});
    MessageNotifier& n = openSettled();
    subscribe(n);
    const int before = requests("/message/list");
    h.backend.dropAllConnections();
    ASSERT_TRUE(until([&] {
        // The fake clock is moved on in each round, because the reconnect waits on a timer that
        // would not fire by itself.
        h.advance(1000);
        return requests("/message/list") > before;
    }));
    drainEvents();
    // The loop ends at the first new request. Draining before this check would let a second
    // refresh show up.
    EXPECT_EQ(requests("/message/list"), before + 1);
    EXPECT_FALSE(n.state().isLoading);
    EXPECT_EQ(h.backend.requestsTo("/message/list").last().query.queryItemValue("page"), "1");
}

TEST_F(AskStateTest, ClearingEmptiesTheWindowAndTheList) {
    servePages({askRows(1, 3)});
    MessageNotifier& n = openSettled();
    // The window must be filled first, or finding it empty at the end would prove nothing.
    EXPECT_TRUE(until([&] { return cachedIds().size() == 3; }));
    awaitVoid(n.clearCachedAndEmpty());
    EXPECT_TRUE(n.state().messages.isEmpty());
    // Stays true, so a cleared chat counts as loaded and empty, not as one that has yet to load.
    EXPECT_TRUE(n.state().hasLoadedOnce);
    EXPECT_TRUE(cachedIds().isEmpty());
}
