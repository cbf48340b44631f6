/*
 * Checks where the message list stands when a conversation opens with unread messages, and how it
 * moves when the user jumps to an older one. A table test runs the pure decision function; the
 * others drive a real notifier against ServedConversation, whose replies follow from two numbers.
 * They then compare the notifier's state with the pages it asked for, so a right screen reached by
 * wrong requests still fails. Pages count from the newest, so a lower page number means newer
 * messages.
 */
#include "chat_state_fixture.h"

#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/utils/decide_unread_anchor.h"

#include <QUrlQuery>

namespace {

// One conversation on the fake backend: m1..m<total> a minute apart, page 1 the newest 15,
// everything up to m<lastSeen> seen. Answers pages by number or around a message id.
struct ServedConversation {
    // Both fields are read anew at each request, so a test that raises total while the notifier is
    // open shifts the page numbers as a live server would.
    int total = 0;
    int lastSeen = 0;

    QJsonObject lastSeenJson() const {
        return QJsonObject{{"message_id", QStringLiteral("m%1").arg(lastSeen)},
                           {"message_created_at", chatTime(lastSeen)}};
    }
    // Integer division turns the distance from the newest message into a page: with 100 messages,
    // m48 gives 52 / 15 + 1 = 4, and m100 gives page 1.
    int pageOf(int index) const { return (total - index) / 15 + 1; }
    // Rounds up, so a partly filled page counts: 100 messages make 114 / 15 = 7 pages, the last
    // holding m10 down to m1.
    int lastPage() const { return (total + 14) / 15; }
    QJsonObject page(int p) const {
        QJsonArray rows;
        // Page 4 of 100 starts at 100 - 45 = 55 and runs down to m41. Past the last page this
        // falls below 1, and the loop adds no rows.
        const int newest = total - 15 * (p - 1);
        for (int i = newest; i > newest - 15 && i >= 1; --i) {
            rows.append(chatRow(QStringLiteral("m%1").arg(i), i, false, i <= lastSeen));
        }
        return chatListReply(rows, p, lastPage(), lastSeenJson());
    }
    // The handlers keep a pointer to this object instead of a copy, so it has to outlive the
    // requests they answer.
    void serve(FakeBackend& backend) {
        backend.on("GET", "/message/list", [this](const FakeHttpRequest& request) {
            const QString around = request.query.queryItemValue("message_id");
            if (!around.isEmpty()) {
                // Drops the leading "m". An id with no number after it becomes 0 and lands in the
                // same empty reply as one past total.
                const int index = around.mid(1).toInt();
                if (index < 1 || index > total) {
                    // An unknown id is a successful reply with no rows, not an HTTP error, so the
                    // notifier has to notice the absence itself.
                    return FakeHttpReply::json(200, chatListReply(QJsonArray{}, 1, lastPage()));
                }
                return FakeHttpReply::json(200, page(pageOf(index)));
            }
            return FakeHttpReply::json(200, page(request.query.queryItemValue("page").toInt()));
        });
        // The marker served here matches the one on the list pages; if they differed, the anchor
        // would depend on which reply came first.
        backend.on("GET", "/message/check", [this](const FakeHttpRequest&) {
            QJsonObject reply = chatCheckReply(false, total);
            QJsonObject data = reply.value("data").toObject();
            data.insert("last_seen", lastSeenJson());
            // QJsonObject::value() returns a copy, so the changed data has to be put back for the
            // reply to carry it.
            reply.insert("data", data);
            return FakeHttpReply::json(200, reply);
        });
    }
};

// Writes each list request as "p3" for a page number or "@m48" for a message id, so one comparison
// covers both the kind of request and the order.
QStringList pagesAsked(FakeBackend& backend) {
    QStringList out;
    for (const FakeHttpRequest& r : backend.requestsTo("/message/list")) {
        const QString around = r.query.queryItemValue("message_id");
        out.append(around.isEmpty() ? "p" + r.query.queryItemValue("page") : "@" + around);
    }
    return out;
}

LastSeen marker(const char* id, int minute) {
    return LastSeen{QString::fromLatin1(id),
                    QDateTime::fromString(chatTime(minute), Qt::ISODateWithMs)};
}

} // namespace

TEST(DecideUnreadAnchorTest, ScrollsOncePerNewMarkerAndNeverAwayFromOlderMessages) {
    const LastSeen a = marker("a", 1);
    const LastSeen b = marker("b", 2);
    // The expected decision reads as: scroll now, settled from here on, and the marker the list is
    // anchored at. When nothing scrolls, the third value is the anchoredLastSeen that came in.
    struct Case {
        const char* name;
        UnreadAnchorInputs in;
        UnreadAnchorDecision out;
    };
    // Inputs a case leaves out take the defaults of UnreadAnchorInputs. Several cases differ in
    // one or two inputs: with marker b over anchor a in a settled list, isAtBottom decides between
    // scrolling to b and staying at a. The last case shows that the marker is compared with the
    // anchor too, since b differs from the previous marker and still causes no second scroll.
    const Case cases[] = {
        {"a scroll target wins",
         {.settled = false,
          .lastSeen = a,
          .isEmpty = false,
          .isFirst = false,
          .previousWasEmpty = false,
          .anchoredLastSeen = b,
          .hasScrollTarget = true},
         {false, false, b}},
        {"the first state settles once it has rows and is not loading",
         {.lastSeen = a, .isEmpty = false, .isFirst = true},
         {false, true, std::nullopt}},
        {"the first state while loading stays unsettled",
         {.isLoading = true, .lastSeen = a, .isEmpty = false, .isFirst = true},
         {false, false, std::nullopt}},
        {"after an empty state",
         {.lastSeen = a, .isEmpty = true, .isFirst = false},
         {false, false, std::nullopt}},
        {"no marker",
         {.settled = true,
          .isEmpty = false,
          .isFirst = false,
          .previousWasEmpty = false,
          .anchoredLastSeen = a},
         {false, true, a}},
        {"a new marker while loading scrolls",
         {.settled = false,
          .isLoading = true,
          .lastSeen = b,
          .isEmpty = false,
          .isFirst = false,
          .previousLastSeen = a,
          .previousWasEmpty = false,
          .anchoredLastSeen = a},
         {true, true, b}},
        {"a new marker at the bottom scrolls",
         {.isAtBottom = true,
          .settled = true,
          .lastSeen = b,
          .isEmpty = false,
          .isFirst = false,
          .previousLastSeen = a,
          .previousWasEmpty = false,
          .anchoredLastSeen = a},
         {true, true, b}},
        {"messages arriving live at the bottom are followed, not anchored above",
         {.isAtBottom = true,
          .settled = true,
          .lastSeen = b,
          .isEmpty = false,
          .isFirst = false,
          .previousLastSeen = std::nullopt,
          .previousWasEmpty = false,
          .anchoredLastSeen = a,
          .arrivedAtTail = true},
         {false, true, a}},
        {"a new marker while reading older messages keeps the old anchor",
         {.isAtBottom = false,
          .settled = true,
          .lastSeen = b,
          .isEmpty = false,
          .isFirst = false,
          .previousLastSeen = a,
          .previousWasEmpty = false,
          .anchoredLastSeen = a},
         {false, true, a}},
        {"the same marker settles when loading ends",
         {.settled = false,
          .isLoading = false,
          .lastSeen = a,
          .isEmpty = false,
          .isFirst = false,
          .previousLastSeen = a,
          .previousWasEmpty = false,
          .anchoredLastSeen = std::nullopt},
         {false, true, std::nullopt}},
        {"the anchored marker again changes nothing",
         {.settled = false,
          .isLoading = true,
          .lastSeen = b,
          .isEmpty = false,
          .isFirst = false,
          .previousLastSeen = a,
          .previousWasEmpty = false,
          .anchoredLastSeen = b},
         {false, false, b}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decideUnreadAnchor(c.in), c.out);
    }
}

// Opening from the list with an unread badge: the unread boundary within the newest page,
// or within the four pages the newest-page refresh may add, keeps the tail; farther away
// the list opens jumped at the last seen message.
TEST_F(ChatStateTest, OpeningAtTheFirstUnreadMessage) {
    struct Case {
        int total;
        int unread;
        ChatMode mode;
        bool deepened;
    };
    // With 100 messages, 3 unread puts the marker at m97 on page 1, and 40 puts it at m60 on page
    // 3, which deepening reaches. With 300 and 200 unread it is m100 on page 14, while five pages
    // reach down to m226.
    const Case cases[] = {
        {100, 3, ChatMode::tail, false},
        {100, 40, ChatMode::tail, true},
        // The first newest-page refresh skips deepening; one that follows before the
        // cache write has landed may deepen, which leaves the boundary out of reach too.
        {300, 200, ChatMode::jumped, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unread);
        ServedConversation server{c.total, c.total - c.unread};
        server.serve(h.backend);
        // Cleared before the conversation opens, so requests made by opening it are counted as
        // well.
        h.backend.clearRequests();
        // A slug per case gives each its own conversation, so an earlier case's messages can't
        // satisfy the wait below.
        const QString slug = QStringLiteral("unread-%1").arg(++index);
        const QString lastSeenId = QStringLiteral("m%1").arg(server.lastSeen);
        MessageNotifier& n = open(slug);
        // What the chat page does when it opens the conversation from the list.
        n.seedUnreadCount(c.unread, true);
        TaskResult<void> refreshing(n.loadMessages({}, true));
        ASSERT_TRUE(until([&] {
            return !n.state().isLoading && n.state().mode == c.mode &&
                   n.state().containsMessage(lastSeenId);
        }));
        // The condition never holds, so this keeps spinning and gives a late page or refresh the
        // chance to change the mode before it is checked again.
        SocketHarness::spin([] { return false; }, 300);
        EXPECT_EQ(n.state().mode, c.mode);
        const QStringList pages = pagesAsked(h.backend);
        // Page 2 is checked in tail mode only, because a jumped list may or may not have tried
        // deepening first.
        if (c.mode == ChatMode::tail) {
            EXPECT_EQ(pages.contains("p2"), c.deepened);
        }
        // A jump costs exactly one request around the marker; a list that stays at the tail makes
        // none.
        EXPECT_EQ(pages.filter("@").size(), c.mode == ChatMode::jumped ? 1 : 0);
        ASSERT_TRUE(n.state().effectiveLastSeen());
        EXPECT_EQ(n.state().effectiveLastSeen()->messageId, lastSeenId);
        if (c.mode == ChatMode::jumped) {
            EXPECT_TRUE(n.state().anchoredAtUnread);
            ASSERT_TRUE(n.state().anchorMarker);
            EXPECT_EQ(n.state().anchorMarker->messageId, lastSeenId);
            // The page around m100 is m91..m105: five unread after the marker.
            EXPECT_EQ(messageIds(n.state().messages).first(), "m91");
            EXPECT_EQ(n.state().messages.size(), 15);
            // A lower bound, since 200 messages are unread on the server and only five of them lie
            // in the window.
            EXPECT_GE(n.state().unseenCountFor("u1"), 5);
            EXPECT_FALSE(n.state().isCaughtUpFor("u1"));
        } else {
            // Exact here, because the marker and the messages after it are loaded: m61 to m100
            // make 40.
            EXPECT_EQ(n.state().unseenCountFor("u1"), c.unread);
        }
    }
}

TEST_F(ChatStateTest, JumpsOpenWindowsAndPageThem) {
    // Everything is seen, so the unseen count stays 0 and no unread anchor mixes with the jumps.
    ServedConversation server{100, 100};
    server.serve(h.backend);
    MessageNotifier& n = open("jump");
    ASSERT_TRUE(until([&] { return !n.state().isLoading && !n.state().messages.isEmpty(); }));

    // The middle of page 4 (m41..m55): only page 4, a newer page exists.
    h.backend.clearRequests();
    finish(n.jumpToMessage("m48"));
    EXPECT_EQ(pagesAsked(h.backend), QStringList{"@m48"});
    EXPECT_EQ(n.state().mode, ChatMode::jumped);
    EXPECT_EQ(n.state().windowNewestPage, 4);
    EXPECT_EQ(n.state().windowOldestPage, 4);
    EXPECT_TRUE(n.state().canPageNewer);
    EXPECT_TRUE(n.state().canPageOlder);
    EXPECT_FALSE(n.state().anchoredAtUnread);
    EXPECT_EQ(n.state().unseenCountFor("u1"), 0);

    // The bottom of its page: the next newer page comes along.
    h.backend.clearRequests();
    // m54 is second from the bottom of page 4, with only m55 after it. Page 3 adds m56 to m70, so
    // the window holds m41 to m70, 30 messages.
    finish(n.jumpToMessage("m54"));
    EXPECT_EQ(pagesAsked(h.backend), (QStringList{"@m54", "p3"}));
    EXPECT_EQ(n.state().windowNewestPage, 3);
    EXPECT_EQ(n.state().windowOldestPage, 4);
    EXPECT_EQ(n.state().messages.size(), 30);

    // Older, then newer pages extend the window.
    h.backend.clearRequests();
    // False pages towards older messages and true towards newer. Page 5 brings m26 to m40 and page
    // 2 brings m71 to m85, so four pages make 60 messages.
    finish(n.loadWindowPage(false));
    finish(n.loadWindowPage(true));
    EXPECT_EQ(pagesAsked(h.backend), (QStringList{"p5", "p2"}));
    EXPECT_EQ(n.state().windowOldestPage, 5);
    EXPECT_EQ(n.state().windowNewestPage, 2);
    EXPECT_EQ(n.state().messages.size(), 60);

    // A message the server no longer has.
    finish(n.jumpToMessage("m999"));
    EXPECT_EQ(n.state().error, QString("message_not_found"));
    EXPECT_EQ(n.state().windowNewestPage, 2);

    // Back to the tail; there it does nothing.
    finish(n.exitJumpToTail());
    ASSERT_TRUE(until([&] { return !n.state().isLoading; }));
    EXPECT_EQ(n.state().mode, ChatMode::tail);
    EXPECT_EQ(n.state().windowNewestPage, 0);
    EXPECT_TRUE(n.state().containsMessage("m100"));
    // Holding this copy keeps the old storage alive, so its address can't be reused. Equal
    // pointers then mean the list was not rebuilt, which comparing the rows would not show.
    const MessageList tail = n.state().messages;
    finish(n.exitJumpToTail());
    EXPECT_EQ(n.state().messages.constData(), tail.constData());
}

// Messages that arrive while the window shows older pages shift the server's page numbers;
// the next newer page is then fetched around the newest loaded message instead.
TEST_F(ChatStateTest, MessagesArrivingWhileJumpedReanchorTheNextNewerPage) {
    ServedConversation server{100, 100};
    server.serve(h.backend);
    MessageNotifier& n = open("shift");
    ASSERT_TRUE(until([&] { return !n.state().isLoading && !n.state().messages.isEmpty(); }));
    finish(n.jumpToMessage("m48"));
    ASSERT_EQ(n.state().windowNewestPage, 4);

    for (int i = 101; i <= 103; ++i) {
        // The server has the message before its event arrives, as in real use, so any refetch
        // already sees the shifted pages.
        server.total = i;
        n.handleNewMessage(newMessageEvent(QStringLiteral("m%1").arg(i), i, "new", false));
        // The repeated event must not count again: three messages give 3 below, not 6.
        n.handleNewMessage(newMessageEvent(QStringLiteral("m%1").arg(i), i, "new", false));
    }
    drainEvents();
    EXPECT_EQ(n.state().newWhileJumpedCount, 3);
    EXPECT_FALSE(n.state().containsMessage("m101"));
    EXPECT_TRUE(n.knowsMessage("m103"));
    // The messages are kept out of the window but still reach the cache. Waiting for the last
    // write also keeps it out of the steps that follow.
    ASSERT_TRUE(until([&] { return cachedIds("shift").contains("m103"); }));

    h.backend.clearRequests();
    // By number the next page would be 3, which now holds m59 to m73 and would leave a gap at m56
    // to m58. Around m55 the server answers with m44 to m58, which joins up with the window.
    finish(n.loadWindowPage(true));
    // m55 is the newest loaded; with 103 messages its page is 4 again (m41..m55 shifted).
    EXPECT_EQ(pagesAsked(h.backend).first(), "@m55");
    EXPECT_TRUE(n.state().containsMessage("m56"));
    EXPECT_FALSE(n.state().error);
}

TEST_F(ChatStateTest, ASeedOfZeroOrLessClearsTheCountAndAsksForNoAnchor) {
    // The marker m100 lies far behind the newest page, so a seed wrongly kept would have a distant
    // boundary to jump to.
    ServedConversation server{300, 100};
    server.serve(h.backend);
    MessageNotifier& n = open("zero");
    ASSERT_TRUE(until([&] { return !n.state().isLoading && !n.state().messages.isEmpty(); }));
    // A real count goes in first, so the zero that follows has something to clear.
    n.seedUnreadCount(5, false);
    EXPECT_EQ(n.state().seededUnreadCount, 5);
    for (int count : {0, -2}) {
        n.seedUnreadCount(count, true);
        EXPECT_FALSE(n.state().seededUnreadCount);
    }
    h.backend.clearRequests();
    finish(n.loadMessages({}, true));
    ASSERT_TRUE(until([&] { return !n.state().isLoading; }));
    drainEvents();
    EXPECT_EQ(n.state().mode, ChatMode::tail);
    // A request around a message id would mean the refresh had still looked for an unread anchor.
    for (const QString& asked : pagesAsked(h.backend)) {
        EXPECT_FALSE(asked.startsWith("@")) << asked.toStdString();
    }
}
