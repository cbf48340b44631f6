#include "chat_page_fixture.h"
#include "common_widget/delta_content/delta_content_providers.h"
#include "common_widget/delta_content/delta_rendering_pool.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/pages/chat_page_message_row.h"
#include "features/conversation/presentation/offered/message_input_widget.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/widgets/chat_page/scroll_to_latest_button.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "utils/shared_pref_utils.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

QString activeChatSlugPref(const std::shared_ptr<SharedPrefUtils>& prefs) {
    return prefs->getString(QStringLiteral("active_chat_slug")).value_or(QString());
}

// The message rows showing inside the list, by message id.
QStringList rowsOnScreen(QWidget* page, PositionedList* list) {
    QStringList ids;
    for (ChatPageMessageRow* row : page->findChildren<ChatPageMessageRow*>()) {
        if (row->isVisibleTo(list) &&
            QRect(row->mapTo(list, QPoint(0, 0)), row->size()).intersects(list->rect())) {
            ids.append(row->objectName());
        }
    }
    ids.sort();
    return ids;
}

} // namespace

// The cache paints the rows while the check is still on its way.
TEST_F(ChatPageTest, OpeningPaintsCachedRowsBeforeAnyReply) {
    seedCache("team", rowRange(1, 30));
    hold("GET", "/message/check");
    openPage("team");
    ASSERT_TRUE(until([&] {
        drainEvents();
        return list() && !list()->itemPositions().isEmpty() && heldCount() == 1;
    }));
    EXPECT_TRUE(state("team").isLoading);
    // Newest at the bottom: display index 0 is on screen and is m30.
    const QList<ItemPosition> positions = list()->itemPositions();
    EXPECT_TRUE(std::any_of(positions.begin(), positions.end(),
                            [](const ItemPosition& p) { return p.index == 0; }));
    EXPECT_NE(page->findChild<QWidget*>("m30"), nullptr);
    EXPECT_EQ(page->findChild<QLabel*>("chat-header-title")->text(), "Team team");
    EXPECT_EQ(activeChatSlugPref(prefs), "team");
}

// The unread seed is the list row's count; without a row the given conversation's; a
// pending invitation counts 0.
TEST_F(ChatPageTest, TheUnreadSeedComesFromTheListRowFirst) {
    struct Case {
        const char* name;
        std::optional<Conversation> listRow;
        Conversation given;
        int seed;
    };
    const QList<Case> cases{
        {"the list row says 7", conversation("s7", 7), conversation("s7", 3), 7},
        {"no list row: the given 3", std::nullopt, conversation("s3", 3), 3},
        {"a pending invitation row", conversation("s0", 5, true), conversation("s0", 3), 0},
    };
    const ConversationListKey key{QStringLiteral("co1"), ConversationListType::chat};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString slug = c.given.slug;
        hold("GET", "/message/list");
        if (c.listRow) {
            container->read(conversationListProvider(key)).addConversationFromSocket(*c.listRow);
        }
        ChatDetailPage::Args args;
        args.slug = slug;
        args.conversation = c.given;
        auto* opened = new ChatDetailPage(*container, args, window.get());
        // The seed comes before the load, which waits on the server.
        ASSERT_TRUE(until([&] {
            drainEvents();
            return heldCount() == int(&c - cases.data()) + 1;
        }));
        EXPECT_EQ(state(slug).seededUnreadCount,
                  c.seed > 0 ? std::optional<int>(c.seed) : std::nullopt);
        delete opened;
        drainEvents();
    }
}

// A switch while the first load runs: the old conversation is trimmed to its newest 50 and
// left, the preference names the new one, and a conversation switched away from before its
// load ended is not subscribed.
TEST_F(ChatPageTest, SwitchingDuringTheFirstLoad) {
    connectSocket();
    seedCache("first", rowRange(1, 80));
    seedCache("second", rowRange(1, 20));
    seedCache("third", rowRange(1, 10));
    hold("GET", "/message/check");
    openPage("first", conversation("first"));
    // With the socket up the check is a whisper; its HTTP fallback comes after 5 s.
    ASSERT_TRUE(until([&] {
        advance(500);
        return heldCount() == 1;
    }));
    ASSERT_GT(state("first").messages.size(), 50);

    ChatDetailPage::Args second;
    second.slug = "second";
    second.conversation = conversation("second");
    page->setArgs(second);
    ASSERT_TRUE(until([&] {
        advance(500);
        return heldCount() == 2;
    }));
    EXPECT_EQ(state("first").messages.size(), 50);
    EXPECT_EQ(activeChatSlugPref(prefs), "second");

    ChatDetailPage::Args third;
    third.slug = "third";
    third.conversation = conversation("third");
    page->setArgs(third);
    drainEvents();
    // The first and second loads end now; only the page's conversation subscribes.
    release(0, 200, chatCheckReply(false, 0));
    release(1, 200, chatCheckReply(false, 0));
    ASSERT_TRUE(until([&] {
        advance(500);
        for (int i = 2; i < heldCount(); ++i) {
            release(i, 200, chatCheckReply(false, 0));
        }
        return h.backend.pusher().subscriberCount("presence-chat.third") == 1;
    }));
    advance(200);
    EXPECT_EQ(h.backend.pusher().subscriberCount("presence-chat.first"), 0);
    EXPECT_EQ(h.backend.pusher().subscriberCount("presence-chat.second"), 0);
    EXPECT_EQ(activeChatSlugPref(prefs), "third");
    EXPECT_EQ(container->read(activeConversationProvider).state(), QString("third"));

    // Closing the page clears both markers.
    delete page;
    page = nullptr;
    drainEvents();
    EXPECT_EQ(activeChatSlugPref(prefs), "");
    EXPECT_EQ(container->read(activeConversationProvider).state(), std::nullopt);
}

// A long conversation paged in and scrolled to its oldest row, then left: the notifier keeps
// its newest 50 (page 1, more to load) and nothing holds on to the other messages. Opened
// again it shows the same rows at the newest end and pages the same older messages back in.
TEST_F(ChatPageTest, ALeftConversationKeepsItsNewestFiftyAndReopensTheSame) {
    openSettledPage("team", rowRange(1, 250));
    MessageNotifier& notifier = container->read(messageListProvider("team")).notifier();
    const auto loadAll = [&] {
        while (state("team").messages.size() < 250) {
            const qsizetype before = state("team").messages.size();
            finish(notifier.loadMoreMessages());
            drainEvents();
            if (state("team").messages.size() == before) {
                break;
            }
        }
    };
    loadAll();
    ASSERT_EQ(state("team").messages.size(), 250);
    // A screen at a time to the oldest row: every message gets its row built once.
    for (int reached = -1; topVisibleIndex() > reached;) {
        reached = topVisibleIndex();
        list()->jumpTo(reached + 1, 0);
        drainEvents();
    }
    EXPECT_TRUE(rowsOnScreen(page, list()).contains("m1"));
    list()->jumpTo(0, 0);
    drainEvents();
    const QStringList newestRows = rowsOnScreen(page, list());
    ASSERT_FALSE(newestRows.isEmpty());
    ASSERT_TRUE(newestRows.contains("m250"));
    const QStringList loaded = messageIds(state("team").messages);
    std::vector<std::weak_ptr<const ChatMessage>> dropped;
    {
        const MessageState full = state("team");
        for (qsizetype i = 0; i < 200; ++i) {
            dropped.push_back(full.messages.itemAt(i));
        }
    }

    const std::shared_ptr<DeltaRenderingPool> pool = container->read(deltaRenderingPoolProvider);
    ASSERT_GT(pool->size(), DeltaRenderingPool::keptAfterLeave);

    delete page;
    page = nullptr;
    drainEvents();
    const MessageState left = state("team");
    EXPECT_EQ(messageIds(left.messages), loaded.mid(200));
    // The renderings of a screen of rows stay, the ones last shown; the rest are let go.
    EXPECT_LE(pool->size(), DeltaRenderingPool::keptAfterLeave);
    EXPECT_EQ(left.currentPage, 1);
    EXPECT_TRUE(left.hasMore);
    const auto alive = std::count_if(dropped.cbegin(), dropped.cend(),
                                     [](const auto& message) { return !message.expired(); });
    EXPECT_EQ(alive, 0) << "messages left behind are still held";

    openPage("team");
    ASSERT_TRUE(until([&] {
        drainEvents();
        return list() && !state("team").isLoading && !list()->itemPositions().isEmpty();
    }));
    EXPECT_EQ(messageIds(state("team").messages), loaded.mid(50));
    EXPECT_EQ(rowsOnScreen(page, list()), newestRows);
    loadAll();
    EXPECT_EQ(messageIds(state("team").messages), loaded);
}

// Paging at the older end: the 6th oldest row on top loads nothing, the 5th loads older.
TEST_F(ChatPageTest, TheFifthOldestRowOnTopLoadsOlderMessages) {
    // 250 cached, the newest 200 painted: older rows come from the cache, 15 at a time.
    openSettledPage("team", rowRange(1, 250));
    ASSERT_EQ(state("team").messages.size(), 200);
    // All of one day: a day row and 200 message rows.
    const int items = 201;
    list()->jumpTo(items - 6, 0.95);
    advance(100);
    ASSERT_EQ(topVisibleIndex(), items - 6);
    EXPECT_EQ(state("team").messages.size(), 200);
    list()->jumpTo(items - 5, 0.95);
    advance(100);
    EXPECT_TRUE(until([&] {
        drainEvents();
        return state("team").messages.size() > 200;
    }));
}

// Someone else's message while the user reads older rows leaves the top row in place; a
// single own message scrolls to the newest.
TEST_F(ChatPageTest, NewTailMessagesKeepTheReadingPositionOrFollowOwnSends) {
    openSettledPage("team", rowRange(1, 40));
    list()->jumpTo(30, 0.9);
    drainEvents();
    const int top = topVisibleIndex();
    const auto topEdge = [&](int index) {
        for (const ItemPosition& p : list()->itemPositions()) {
            if (p.index == index) {
                return p.itemLeadingEdge;
            }
        }
        return -1.0;
    };
    const double edge = topEdge(top);
    MessageNotifier& n = container->read(messageListProvider("team")).notifier();
    n.handleNewMessage(newMessageEvent("p41", 41, "from the peer", false));
    drainEvents();
    ASSERT_EQ(state("team").messages.last().id, "p41");
    // The same row, one index higher, at the same edge.
    EXPECT_EQ(topVisibleIndex(), top + 1);
    EXPECT_NEAR(topEdge(top + 1), edge, 0.01);

    hold("POST", "/message/send");
    QTest::keyClicks(page->composer()->field(), "mine");
    QTest::keyClick(page->composer()->field(), Qt::Key_Return);
    const auto atNewest = [&] {
        const QList<ItemPosition> positions = list()->itemPositions();
        return std::any_of(positions.begin(), positions.end(),
                           [](const ItemPosition& p) { return p.index == 0; });
    };
    advance(500);
    EXPECT_TRUE(atNewest());
    // The server's copy replaces the sending row; the list stays at the newest row.
    ASSERT_TRUE(until([&] {
        drainEvents();
        return heldCount() == 1;
    }));
    release(0, 200, sentReply("s42", 42, "mine"));
    ASSERT_TRUE(until([&] {
        drainEvents();
        return state("team").messages.last().id == "s42";
    }));
    advance(100);
    EXPECT_TRUE(atNewest());
}

// At the bottom, another member's message shows whole at once, is seen after the dwell and
// leaves the latest button hidden: the list follows the tail instead of anchoring at the
// unread position above the new row. Also right after the latest button brought it down.
TEST_F(ChatPageTest, AtTheBottomAnotherMembersMessageShowsAndIsSeen) {
    h.backend.onJson("POST", "/message/seen/{id}", 200, QJsonObject{{"status", "ok"}});
    openSettledPage("team", rowRange(1, 40));
    auto* button = page->findChild<ScrollToLatestButton*>();
    ASSERT_NE(button, nullptr);
    MessageNotifier& n = container->read(messageListProvider("team")).notifier();
    const auto newestWhollyShown = [&] {
        const QList<ItemPosition> positions = list()->itemPositions();
        return std::any_of(positions.begin(), positions.end(), [](const ItemPosition& p) {
            return p.index == 0 && p.itemLeadingEdge >= 0 && p.itemTrailingEdge <= 1;
        });
    };
    const auto receiptsFor = [&](const QString& id) {
        int count = 0;
        for (const FakeHttpRequest& request : h.backend.requests()) {
            count += request.path == QStringLiteral("/message/seen/") + id ? 1 : 0;
        }
        return count;
    };
    const auto arrives = [&](const QString& id, int minute) {
        n.handleNewMessage(newMessageEvent(id, minute, "from the peer", false));
        advance(100);
        ASSERT_EQ(state("team").messages.last().id, id);
        EXPECT_TRUE(newestWhollyShown());
        EXPECT_FALSE(button->isVisible());
        advance(400);
        EXPECT_TRUE(state("team").messageById(id)->isSeen);
        // The receipt is on its way over the loopback socket; a busy machine may not have
        // delivered it yet, but it must arrive, and only once.
        EXPECT_TRUE(until([&] { return receiptsFor(id) >= 1; }));
        drainEvents();
        EXPECT_EQ(receiptsFor(id), 1);
        EXPECT_EQ(state("team").unseenCountFor("u1"), 0);
        EXPECT_FALSE(button->isVisible());
    };
    {
        SCOPED_TRACE("resting at the bottom");
        arrives("p41", 41);
    }
    {
        SCOPED_TRACE("after the latest button");
        list()->jumpTo(30, 0.9);
        advance(100);
        ASSERT_TRUE(button->isVisible());
        button->click();
        advance(600);
        ASSERT_TRUE(newestWhollyShown());
        arrives("p42", 42);
    }
    {
        SCOPED_TRACE("scrolled up, the button counts it");
        list()->jumpTo(30, 0.9);
        advance(100);
        n.handleNewMessage(newMessageEvent("p43", 43, "from the peer", false));
        advance(500);
        EXPECT_FALSE(state("team").messageById("p43")->isSeen);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->count(), 1);
    }
}
