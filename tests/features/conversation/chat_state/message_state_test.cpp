/*
 * Checks the value types behind a conversation's message list: the state with its copy rules and
 * memos, the merge by id, the list whose copies share messages, and the shape used to compare
 * layouts. Many of the tests are tables, where a row holds an input with its expected outcome and
 * one loop runs the rows under a trace that tells them apart. Small builders make the messages, so
 * a row states just id, minute, own and seen. Tests about copies keep the older value alive and
 * look at it again after the newer one has changed, because a shared buffer or memo would show
 * there.
 */
#include "features/conversation/presentation/providers/message_state.h"
#include "features/conversation/presentation/utils/message_merge.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The minute is the one part that varies, so a larger argument is a later time. It has to lie
// within 0 to 59, since QTime is invalid beyond that.
QDateTime at(int minute) {
    return QDateTime(QDate(2024, 5, 1), QTime(9, minute), Qt::UTC);
}

// own: sent by "me"; seen: an incoming message the user has seen.
ChatMessage msg(const QString& id, int minute, bool own = false, bool seen = false) {
    ChatMessage m;
    m.id = id;
    m.createdAt = at(minute);
    m.isMe = own;
    m.isSeen = seen;
    // Sender and isMe agree in a built message. A test that needs them to disagree sets senderId
    // afterwards.
    m.senderId = own ? QStringLiteral("me") : QStringLiteral("peer");
    // The text is derived from the id, so a test can tell an untouched message from an edited one:
    // "b" carries "text b".
    m.content = QStringLiteral("text ") + id;
    return m;
}

QStringList ids(const QList<ChatMessage>& list) {
    QStringList out;
    for (const ChatMessage& m : list) {
        out.append(m.id);
    }
    return out;
}

// Starts from a default state, so the result is in tail mode with no stored marker and no seed,
// and the messages alone decide the outcome.
MessageState withMessages(QList<ChatMessage> messages) {
    return MessageState{}.copyWith({.messages = std::move(messages)});
}

} // namespace

TEST(MessageStateTest, ANewStateIsAnEmptyIdleTail) {
    const MessageState s;
    EXPECT_TRUE(s.messages.isEmpty());
    EXPECT_TRUE(s.hasMore);
    EXPECT_EQ(s.currentPage, 1);
    EXPECT_EQ(s.mode, ChatMode::tail);
    EXPECT_EQ(s.windowNewestPage, 0);
    EXPECT_EQ(s.windowOldestPage, 0);
    EXPECT_EQ(s.syncStatus, MessageSyncStatus::idle);
    EXPECT_FALSE(s.error);
    EXPECT_FALSE(s.lastSeen);
    // An empty list does not count as unsettled; loading and a running sync do, as the table on
    // settling shows further down.
    EXPECT_TRUE(s.isSettledForSeen());
    EXPECT_TRUE(s.marksSeenOnScroll());
}

// A copy drops the error unless the same call passes it again, while the marker, the seed and the
// anchor stay until their clear flag is set. A clear flag beats a value given beside it: a seed of
// 9 with clearSeededUnreadCount leaves no seed at all.
TEST(MessageStateTest, CopyRulesForTheErrorAndTheClearFlags) {
    const LastSeen marker{QStringLiteral("m1"), at(1)};
    // All four optional fields are filled, so an empty one after the copy was really lost and was
    // not missing from the start.
    const MessageState base = MessageState{}.copyWith({.error = QStringLiteral("boom"),
                                                       .lastSeen = marker,
                                                       .seededUnreadCount = 4,
                                                       .anchorMarker = marker});
    struct Case {
        const char* name;
        MessageStateChanges changes;
        bool keepsError;
        bool keepsLastSeen;
        bool keepsSeed;
        bool keepsAnchor;
    };
    const LastSeen other{QStringLiteral("m2"), at(2)};
    const Case cases[] = {
        {"only isLoading", {.isLoading = true}, false, true, true, true},
        {"sync status with the error passed",
         {.error = base.error, .syncStatus = MessageSyncStatus::failed},
         true,
         true,
         true,
         true},
        {"a marker with clearLastSeen",
         {.lastSeen = other, .clearLastSeen = true},
         false,
         false,
         true,
         true},
        {"a seed with clearSeededUnreadCount",
         {.seededUnreadCount = 9, .clearSeededUnreadCount = true},
         false,
         true,
         false,
         true},
        {"an anchor with clearAnchorMarker",
         {.anchorMarker = other, .clearAnchorMarker = true},
         false,
         true,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MessageState next = base.copyWith(c.changes);
        EXPECT_EQ(next.error.has_value(), c.keepsError);
        EXPECT_EQ(next.lastSeen.has_value(), c.keepsLastSeen);
        EXPECT_EQ(next.seededUnreadCount.has_value(), c.keepsSeed);
        EXPECT_EQ(next.anchorMarker.has_value(), c.keepsAnchor);
        // Presence alone would not notice a marker swapped for another one, so a kept marker is
        // also compared by value.
        if (c.keepsLastSeen) {
            EXPECT_EQ(next.lastSeen, marker);
        }
    }
    EXPECT_EQ(base.copyWith({.isLoading = true}).isLoading, true);
    // The table asks whether a seed is there; this asks that it is still 4 after an unrelated
    // change.
    EXPECT_EQ(base.copyWith({.isLoading = true}).seededUnreadCount, 4);
}

// In tail mode the marker is the own or seen message just before the first unseen one; with no
// such message it falls back on the stored lastSeen. The count is the larger of the seed and the
// unseen messages in the list: a seed of 7 with two unseen gives 7, with nine unseen it gives 9.
TEST(MessageStateTest, EffectiveLastSeenAndUnseenCounts) {
    const LastSeen server{QStringLiteral("s0"), at(0)};
    const LastSeen anchor{QStringLiteral("a5"), at(5)};
    struct Case {
        const char* name;
        MessageState state;
        // Empty also where everything is own or seen and no marker is stored: the last message is
        // not reported as the marker then.
        std::optional<LastSeen> expectedLastSeen;
        int expectedUnseen;
        // Kept apart from the count because a count of 0 is not enough. A window anchored at the
        // unread messages but lacking the newest page counts 0 and is still not caught up.
        bool caughtUp;
    };
    // For the jumped rows the window matters more than the messages. Without the unread anchor two
    // unseen messages count as 0 and the state is caught up. With it, the anchor is the marker,
    // and page 1 in the window lets the unseen "n" count as 1.
    const Case cases[] = {
        {"own A, seen B, unseen C: the marker is B",
         withMessages({msg("A", 1, true), msg("B", 2, false, true), msg("C", 3)}),
         LastSeen{QStringLiteral("B"), at(2)},
         1,
         false},
        {"the first message unseen: the server's marker",
         MessageState{}.copyWith({.messages = QList<ChatMessage>{msg("A", 1), msg("B", 2)},
                                  .lastSeen = server}),
         server,
         2,
         false},
        {"the first message unseen, no marker", withMessages({msg("A", 1), msg("B", 2)}),
         std::nullopt, 2, false},
        {"everything own or seen", withMessages({msg("A", 1, true), msg("B", 2, false, true)}),
         std::nullopt, 0, true},
        {"no messages: the server's marker", MessageState{}.copyWith({.lastSeen = server}),
         server, 0, true},
        {"a seed of 7 with two unseen",
         MessageState{}.copyWith({.messages = QList<ChatMessage>{msg("A", 1, true), msg("B", 2),
                                                                  msg("C", 3)},
                                  .seededUnreadCount = 7}),
         LastSeen{QStringLiteral("A"), at(1)},
         7,
         false},
        {"a seed of 7 with nine unseen",
         MessageState{}.copyWith(
             {.messages =
                  QList<ChatMessage>{msg("A", 1, true), msg("u1", 2), msg("u2", 3), msg("u3", 4),
                                     msg("u4", 5), msg("u5", 6), msg("u6", 7), msg("u7", 8),
                                     msg("u8", 9), msg("u9", 10)},
              .seededUnreadCount = 7}),
         LastSeen{QStringLiteral("A"), at(1)},
         9,
         false},
        {"a message by the user's id counts as own",
         withMessages({msg("A", 1, true), [] {
                           ChatMessage m = msg("B", 2);
                           // Only the sender id says that this message is the user's; isMe stays
                           // false. The count takes a user id and skips the message, giving 0,
                           // while effectiveLastSeen takes none, sees B as unseen and so stops at
                           // A.
                           m.senderId = QStringLiteral("me");
                           return m;
                       }()}),
         LastSeen{QStringLiteral("A"), at(1)},
         0,
         true},
        {"jumped without the unread anchor",
         MessageState{}.copyWith({.messages = QList<ChatMessage>{msg("A", 1), msg("B", 2)},
                                  .mode = ChatMode::jumped,
                                  .windowNewestPage = 3}),
         std::nullopt,
         0,
         true},
        {"jumped at the unread anchor, newest page not in the window",
         MessageState{}.copyWith(
             {.messages = QList<ChatMessage>{msg("a5", 5, false, true), msg("x", 6, true)},
              .mode = ChatMode::jumped,
              .windowNewestPage = 3,
              .anchoredAtUnread = true,
              .anchorMarker = anchor}),
         anchor,
         0,
         false},
        {"jumped at the unread anchor with the newest page",
         MessageState{}.copyWith(
             {.messages = QList<ChatMessage>{msg("a5", 5, false, true), msg("n", 6)},
              .mode = ChatMode::jumped,
              .windowNewestPage = 1,
              .anchoredAtUnread = true,
              .anchorMarker = anchor}),
         anchor,
         1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.state.effectiveLastSeen(), c.expectedLastSeen);
        EXPECT_EQ(c.state.unseenCountFor(QStringLiteral("me")), c.expectedUnseen);
        EXPECT_EQ(c.state.isCaughtUpFor(QStringLiteral("me")), c.caughtUp);
    }
}

TEST(MessageStateTest, MemosFollowTheirInputsAcrossCopies) {
    // Id "A" occurs twice with different minutes, so the time tells which one a lookup returned.
    // Both still count as unseen, which makes 3 and not 2.
    const MessageState first = withMessages({msg("A", 1), msg("A", 2), msg("B", 3)});
    // The first message of an id wins.
    EXPECT_EQ(first.messageById("A")->createdAt, at(1));
    // An unknown id gives an empty result.
    EXPECT_FALSE(first.messageById("Z"));
    EXPECT_EQ(first.unseenCountFor("me"), 3);
    // Another user id recomputes: every message is "own" for peer.
    EXPECT_EQ(first.unseenCountFor("peer"), 0);
    // Asks for the first user again: the 0 just worked out for "peer" must not be handed back for
    // "me".
    EXPECT_EQ(first.unseenCountFor("me"), 3);

    // A copy that keeps the list shares the shape object; a new list gets new memos.
    const MessageState kept = first.copyWith({.isLoading = true});
    // Addresses are compared because equal shapes would only prove equal content, not that the
    // copy reuses the object.
    EXPECT_EQ(&kept.listShape(), &first.listShape());
    EXPECT_EQ(kept.unseenCountFor("me"), 3);
    const MessageState replaced = first.copyWith({.messages = QList<ChatMessage>{msg("B", 3)}});
    // The first state is still alive here, so its shape's address cannot have been taken over by
    // the new one.
    EXPECT_NE(&replaced.listShape(), &first.listShape());
    EXPECT_EQ(replaced.unseenCountFor("me"), 1);
    // An id index carried over from the old list would still find "A".
    EXPECT_FALSE(replaced.messageById("A"));

    // A seed or a clear flag drops the unread memo even with the same list.
    EXPECT_EQ(first.copyWith({.seededUnreadCount = 10}).unseenCountFor("me"), 10);
    const MessageState seeded = first.copyWith({.seededUnreadCount = 10});
    // Without the seed the answer falls from 10 back to the three messages in the list.
    EXPECT_EQ(seeded.copyWith({.clearSeededUnreadCount = true}).unseenCountFor("me"), 3);
}

// Settling depends on loading and syncing; a failed sync counts as settled. Scroll marking ignores
// both and looks at the window: a jumped window marks when its newest page is 1 or when it is
// anchored at the unread messages, so page 2 alone does not, and page 4 with the anchor does.
TEST(MessageStateTest, SettledAndScrollMarkingFollowModeAndSync) {
    struct Case {
        MessageStateChanges changes;
        bool settled;
        bool marksOnScroll;
    };
    const Case cases[] = {
        {{}, true, true},
        {{.isLoading = true}, false, true},
        {{.syncStatus = MessageSyncStatus::syncing}, false, true},
        {{.syncStatus = MessageSyncStatus::failed}, true, true},
        {{.mode = ChatMode::jumped, .windowNewestPage = 2}, true, false},
        {{.mode = ChatMode::jumped, .windowNewestPage = 1}, true, true},
        {{.mode = ChatMode::jumped, .windowNewestPage = 4, .anchoredAtUnread = true}, true, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // These rows have no name, so a failure is traced by its index, with 0 for the unchanged
        // default state.
        SCOPED_TRACE(i);
        const MessageState s = MessageState{}.copyWith(cases[i].changes);
        EXPECT_EQ(s.isSettledForSeen(), cases[i].settled);
        EXPECT_EQ(s.marksSeenOnScroll(), cases[i].marksOnScroll);
    }
}

TEST(MessageMergeTest, MergeReplacesByIdAndOrdersByTimeThenId) {
    // The two versions of "A" share id and time, so nothing but the content shows which one
    // survived the merge.
    ChatMessage a1 = msg("A", 1);
    a1.content = QStringLiteral("first");
    ChatMessage a2 = msg("A", 1);
    a2.content = QStringLiteral("second");
    // Deliberately out of time order, with B before A: the merge has to sort what was already
    // there as well as what comes in.
    const QList<ChatMessage> existing{msg("B", 2), a1};
    const QList<ChatMessage> incoming{msg("C", 3), a2};

    const QList<ChatMessage> merged = mergeAndSortMessagesById(existing, incoming);
    EXPECT_EQ(ids(merged), (QStringList{"A", "B", "C"}));
    // An incoming message replaces the existing one with its id, so four inputs make three
    // messages.
    EXPECT_EQ(merged.first().content, "second");
    EXPECT_EQ(ids(mergeAndSortMessagesById(existing, incoming, true)),
              (QStringList{"C", "B", "A"}));
    // Inputs unchanged.
    EXPECT_EQ(existing.last().content, "first");

    // Same time: by id as text, so "m10" comes before "m9"; within one list the later wins.
    ChatMessage dupLater = msg("m9", 5);
    dupLater.content = QStringLiteral("later");
    const QList<ChatMessage> tied =
        mergeAndSortMessagesById(QList<ChatMessage>{msg("m9", 5), msg("m10", 5), dupLater}, {});
    EXPECT_EQ(ids(tied), (QStringList{"m10", "m9"}));
    EXPECT_EQ(tied.last().content, "later");
    EXPECT_LT(compareMessagesChronologically(msg("m10", 5), msg("m9", 5)), 0);
    // Time is compared before the id: "a" at minute 6 comes after "b" at minute 5.
    EXPECT_GT(compareMessagesChronologically(msg("a", 6), msg("b", 5)), 0);
    EXPECT_EQ(compareMessagesChronologically(msg("a", 6), msg("a", 6)), 0);
}

// Copies share storage until one is edited. An edit may then change the copy's own order and
// entries, but the messages it did not touch stay the same objects, and the source keeps its ids
// and texts.
TEST(MessageListTest, EditsLeaveTheSourceAndShareTheUntouchedMessages) {
    const MessageList source(QList<ChatMessage>{msg("a", 1), msg("b", 2), msg("c", 3)});
    ChatMessage edited = msg("b", 2);
    edited.content = QStringLiteral("edited");
    struct Case {
        const char* name;
        std::function<void(MessageList&)> edit;
        QStringList ids;
        // Positions of the result and of the source holding the very same message.
        QList<std::pair<qsizetype, qsizetype>> shared;
    };
    // Insert as an example: "x" goes in at 1, so "c" moves from 2 to 3, and the pair {3, 2} says
    // that position 3 of the result holds the object from position 2 of the source. The new
    // position 1 has no counterpart and is left out.
    const Case cases[] = {
        {"insert",
         [](MessageList& l) { l.insert(1, msg("x", 1)); },
         {"a", "x", "b", "c"},
         {{0, 0}, {2, 1}, {3, 2}}},
        {"append",
         [](MessageList& l) { l.append(msg("d", 4)); },
         {"a", "b", "c", "d"},
         {{0, 0}, {1, 1}, {2, 2}}},
        {"replace",
         [&](MessageList& l) { l.replace(1, edited); },
         {"a", "b", "c"},
         {{0, 0}, {2, 2}}},
        {"removeAt", [](MessageList& l) { l.removeAt(0); }, {"b", "c"}, {{0, 1}, {1, 2}}},
        {"removeIf",
         [](MessageList& l) { l.removeIf([](const ChatMessage& m) { return m.id == "c"; }); },
         {"a", "b"},
         {{0, 0}, {1, 1}}},
        {"mid", [](MessageList& l) { l = l.mid(1); }, {"b", "c"}, {{0, 1}, {1, 2}}},
        {"clear", [](MessageList& l) { l.clear(); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageList copy = source;
        // Before the edit the copy still points at the source's storage, so the checks below
        // really test an edit made while sharing.
        EXPECT_EQ(copy.constData(), source.constData());
        c.edit(copy);
        EXPECT_EQ(ids(copy.toList()), c.ids);
        EXPECT_EQ(ids(source.toList()), (QStringList{"a", "b", "c"}));
        // Replacing "b" must put a new object in the copy; writing into the shared message would
        // show up here.
        EXPECT_EQ(source.at(1).content, "text b");
        for (const auto& [mine, theirs] : c.shared) {
            // Compares the pointers that itemAt returns, not the contents, so an equal but
            // duplicated message fails.
            EXPECT_EQ(copy.itemAt(mine), source.itemAt(theirs));
        }
    }
}

TEST(MessageListTest, ReadsLikeTheListItWasMadeFrom) {
    const QList<ChatMessage> plain{msg("a", 1), msg("b", 2, true), msg("a", 3)};
    const MessageList list(plain);
    EXPECT_EQ(list.toList(), plain);
    EXPECT_EQ(list.size(), 3);
    EXPECT_FALSE(list.isEmpty());
    EXPECT_TRUE(MessageList().isEmpty());
    EXPECT_EQ(list.first().createdAt, at(1));
    // First and last have the same id "a", so the times are what tells them apart.
    EXPECT_EQ(list.last().createdAt, at(3));
    EXPECT_EQ(list[1].id, "b");
    EXPECT_EQ(QList<ChatMessage>(list.cbegin(), list.cend()), plain);
    EXPECT_EQ(QList<ChatMessage>(list.crbegin(), list.crend()),
              (QList<ChatMessage>{plain[2], plain[1], plain[0]}));
    EXPECT_EQ(list.cend() - list.cbegin(), 3);
    EXPECT_EQ((list.cbegin() + 2)->createdAt, at(3));

    // The first of a repeated id; an id replaced away is gone.
    EXPECT_EQ(list.indexOfId("a"), 0);
    EXPECT_EQ(list.indexOfId("b"), 1);
    EXPECT_EQ(list.indexOfId("zz"), -1);
    MessageList renamed = list;
    // The original has already answered id lookups, so an index shared with this copy must not go
    // on answering for the old "b".
    renamed.replace(1, msg("c", 2));
    EXPECT_FALSE(renamed.containsId("b"));
    EXPECT_EQ(renamed.indexOfId("c"), 1);

    // Equal by value, not by identity.
    EXPECT_EQ(MessageList(plain), list);
    ChatMessage changed = plain[1];
    changed.content = QStringLiteral("other");
    MessageList differs = list;
    differs.replace(1, changed);
    EXPECT_NE(differs, list);
    // A list is not equal to its own beginning, even though the two messages they have in common
    // match.
    EXPECT_NE(list.mid(0, 2), list);
}

// States keep the lists before them while the next one adds a message at its end: each list
// sees exactly its own messages, whichever of them is added to, edited or let go.
TEST(MessageListTest, ListsAddedToAtTheEndSeeOnlyTheirOwnMessages) {
    MessageList base;
    // Leaves one free slot behind "c", so the next append can go into the same buffer without
    // moving it.
    base.reserve(4);
    for (const char* id : {"a", "b", "c"}) {
        base.append(msg(id, 1));
    }
    EXPECT_EQ(base.indexOfId("c"), 2);

    MessageList longer = base;
    longer.append(msg("d", 2));
    EXPECT_EQ(longer.constData(), base.constData()) << "the tail went in without a copy";
    MessageList fork = base;
    // The slot after "c" is already taken by the longer list's "d". This append needs a buffer of
    // its own, or "e" would overwrite "d".
    fork.append(msg("e", 3));
    MessageList edited = longer;
    edited.replace(0, msg("x", 1));
    MessageList removed = longer;
    // Takes "d" off this copy alone; the longer list must still have it.
    removed.removeAt(3);
    struct Case {
        const char* name;
        // A reference, so the table adds no further copy that would change who shares the buffer.
        const MessageList& list;
        QStringList ids;
    };
    const Case cases[] = {
        {"base", base, {"a", "b", "c"}},       {"longer", longer, {"a", "b", "c", "d"}},
        {"fork", fork, {"a", "b", "c", "e"}},  {"edited", edited, {"x", "b", "c", "d"}},
        {"removed", removed, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(c.list.toList()), c.ids);
        EXPECT_EQ(c.list.size(), c.ids.size());
        EXPECT_EQ(QList<ChatMessage>(c.list.cbegin(), c.list.cend()), c.list.toList());
        for (const char* id : {"a", "b", "c", "d", "e", "x"}) {
            // The ids of the other lists are asked for as well. QStringList::indexOf gives -1 for
            // a missing id, so the base list must not find "d" although that message lies in the
            // buffer it shares.
            EXPECT_EQ(c.list.indexOfId(id), c.ids.indexOf(id)) << id;
        }
    }
    // Shapes follow a list's own length, not the buffer: these two share storage but hold three
    // and four messages.
    EXPECT_FALSE(MessageListShape(base) == MessageListShape(longer));

    // Once the longer list is gone, the shorter one adds its own message.
    MessageList shorter = base;
    // Drops the lists that used the first buffer, leaving only the shorter one on it. The fork is
    // kept and checked again at the end.
    base = MessageList();
    longer = MessageList();
    edited = MessageList();
    removed = MessageList();
    shorter.append(msg("f", 4));
    shorter.append(msg("a", 5));
    EXPECT_EQ(ids(shorter.toList()), (QStringList{"a", "b", "c", "f", "a"}));
    // The message "d" once stood where "f" is now, so neither the buffer nor an index may still
    // answer for it.
    EXPECT_EQ(shorter.indexOfId("d"), -1);
    EXPECT_EQ(shorter.indexOfId("f"), 3);
    EXPECT_EQ(shorter.indexOfId("a"), 0) << "the first of a repeated id";
    EXPECT_EQ(ids(fork.toList()), (QStringList{"a", "b", "c", "e"}));
}

// A hundred states each one message longer than the one before, all kept (long enough for
// the list to index its ids): every one still reads its own messages, and a trimmed tail
// lets go of the messages it does not keep.
TEST(MessageListTest, AChainOfStatesKeepsEveryLengthAndATrimLetsGo) {
    std::vector<MessageList> states{MessageList(QList<ChatMessage>{msg("m0", 0)})};
    for (int i = 1; i <= 100; ++i) {
        MessageList next = states.back();
        // Inserting at size() is an append by another route. The minute wraps after 59 because the
        // time builder takes no more; the order in the list comes from the insert, not from the
        // time.
        next.insert(next.size(), msg(QStringLiteral("m%1").arg(i), i % 60));
        states.push_back(next);
    }
    for (int i = 0; i <= 100; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(states[i].size(), i + 1);
        EXPECT_EQ(states[i].last().id, QStringLiteral("m%1").arg(i));
        EXPECT_EQ(states[i].indexOfId(QStringLiteral("m%1").arg(i)), i);
        // State 10 must not find "m11", although later states, which may share its storage, do
        // hold it.
        EXPECT_EQ(states[i].indexOfId(QStringLiteral("m%1").arg(i + 1)), -1);
    }

    // A weak pointer watches the first message without keeping it alive.
    const std::weak_ptr<const ChatMessage> oldest = states.back().itemAt(0);
    // Of 101 messages the last 50 remain, so the cut is at 51: "m51" becomes position 0 and "m100"
    // position 49.
    const MessageList kept = states.back().mid(states.back().size() - 50);
    states.clear();
    EXPECT_TRUE(oldest.expired()) << "the trimmed list holds on to what it dropped";
    EXPECT_EQ(kept.size(), 50);
    EXPECT_EQ(kept.first().id, "m51");
    EXPECT_EQ(kept.indexOfId("m100"), 49);
    EXPECT_EQ(kept.indexOfId("m50"), -1);
}

TEST(MessageListTest, MergeKeepsTheMessagesItDoesNotReplace) {
    const QList<ChatMessage> existing{msg("m3", 3), msg("m1", 1), msg("m2", 2)};
    ChatMessage newer = msg("m2", 2);
    newer.content = QStringLiteral("newer");
    // Minute 0 puts "m4" ahead of "m1", so a merge that just added it at the end would give the
    // wrong order.
    const QList<ChatMessage> incoming{msg("m4", 0), newer};
    for (const bool descending : {false, true}) {
        SCOPED_TRACE(descending);
        const MessageList shown(existing);
        const MessageList merged = mergeAndSortMessagesById(shown, incoming, descending);
        // The overload for plain lists supplies the expected order and contents, so both overloads
        // must follow the same rules.
        EXPECT_EQ(merged.toList(), mergeAndSortMessagesById(existing, incoming, descending));
        for (qsizetype i = 0; i < merged.size(); ++i) {
            const qsizetype before = shown.indexOfId(merged.at(i).id);
            // The replaced "m2" and the new "m4" have no earlier object to be shared with; the
            // rest must keep theirs.
            if (merged.at(i).id == "m2" || before < 0) {
                continue;
            }
            EXPECT_EQ(merged.itemAt(i), shown.itemAt(before));
        }
        EXPECT_EQ(merged.at(merged.indexOfId("m2")).content, "newer");
    }
}

// A shape covers length, ids, times, types, senders, and the text and event of system messages.
// Reactions, the seen flag and the text of an ordinary message are left out, so changing them
// yields an equal shape.
TEST(MessageListShapeTest, OnlyWhatTheListLaysOutMakesShapesDiffer) {
    ChatMessage system = msg("s", 4);
    system.messageType = MessageType::system;
    const QList<ChatMessage> base{msg("A", 1), msg("B", 2), system};

    using Change = std::function<void(QList<ChatMessage>&)>;
    struct Case {
        const char* name;
        Change change;
        bool equal;
    };
    const Case cases[] = {
        {"reactions",
         [](auto& l) {
             l[0].reactsCount = 3;
             l[0].reactions.append(MessageReaction{});
         },
         true},
        {"seen", [](auto& l) { l[1].isSeen = true; }, true},
        {"an ordinary edit", [](auto& l) { l[1].content = QStringLiteral("edited"); }, true},
        {"a system message's text", [](auto& l) { l[2].content = QStringLiteral("x"); }, false},
        {"an id", [](auto& l) { l[0].id = QStringLiteral("Z"); }, false},
        {"a time", [](auto& l) { l[0].createdAt = at(9); }, false},
        {"a type", [](auto& l) { l[0].messageType = MessageType::image; }, false},
        {"a sender", [](auto& l) { l[0].senderId = QStringLiteral("x"); }, false},
        {"a system event", [](auto& l) { l[2].systemEventType = QStringLiteral("pin"); }, false},
        {"a length", [](auto& l) { l.removeLast(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<ChatMessage> changed = base;
        c.change(changed);
        EXPECT_EQ(MessageListShape(base) == MessageListShape(changed), c.equal);
        if (c.equal) {
            // Equal shapes have to hash alike. Unequal ones are not checked, since hashes may
            // collide.
            EXPECT_EQ(qHash(MessageListShape(base)), qHash(MessageListShape(changed)));
        }
    }
}

// Equality ignores the wrapped value, and the hash must do so too, or two equal values could land
// in different buckets of a hash container.
TEST(MountOnlyTest, EveryValueComparesEqual) {
    const MountOnly<LastSeen> a{LastSeen{QStringLiteral("m1"), at(1)}};
    const MountOnly<LastSeen> b{LastSeen{QStringLiteral("m2"), at(2)}};
    EXPECT_TRUE(a == b);
    EXPECT_EQ(qHash(a), qHash(b));
}
