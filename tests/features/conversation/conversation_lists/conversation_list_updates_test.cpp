/*
 * Puts a conversation list through single-row changes (adds, updates, removals, unread counts) and
 * checks the rows on screen, the cached rows and the unread totals. Most tests start from the same
 * three rows painted from the cache, and the table tests throw the list and its cache away after a
 * case so the next one starts afresh. The later tests replay scripted and then random steps on
 * both the notifier and a plain list that rescans its rows, and the two must agree after each
 * step. The rest covers how create replies are read and what the create and invitation calls send
 * to the fake backend.
 */
#include "conversation_lists_fixture.h"
#include "features/conversation/domain/entities/conversation_unread_totals.h"

#include <QJsonDocument>

#include <functional>
#include <random>
#include <vector>

namespace {

class ConversationListUpdatesTest : public ConversationListsTest {
protected:
    // The chat list painted from a cache of c1..c3 (c3 newest), c2 with 4 unread, c3 created
    // by "u9" and confidential.
    void paintList() {
        QJsonArray rows{conversationRow(1, 1),
                        conversationRow(2, 2, {{"unseen_messages_count", 4}}),
                        conversationRow(3, 3, {{"creator_id", "u9"}, {"is_confidential", true}})};
        // The rows have to be cached before the load. The check reply then says no sync is needed
        // and names minute 3, the time of the newest seeded row, so the cached rows stand as the
        // loaded list.
        seedCache(rows);
        h.backend.onJson("GET", "/conversation/check", 200, conversationCheckReply(false, 3));
        finish(list().ensureLoaded());
        ASSERT_EQ(conversationIds(list().state().conversations), (QStringList{"c3", "c2", "c1"}));
    }
    // Goes through the JSON parser, so a field the row leaves out reaches the notifier as the
    // parser's default, as it would from a socket payload.
    static Conversation row(int n, int minute, const QJsonObject& fields = {}) {
        return ConversationModel::fromJson(conversationRow(n, minute, fields));
    }
    // Settles first so that cache writes still under way are counted. A result of -1 means the row
    // is not cached at all, which keeps it apart from a cached count of 0.
    int cachedUnread(const QString& id) {
        settle();
        const QList<ConversationModel> rows =
            awaitCall(container->read(conversationRepositoryProvider)
                          ->getCachedConversations("co1", 50, "chat"));
        for (const ConversationModel& cached : rows) {
            if (cached.id == id) {
                return cached.unreadCount;
            }
        }
        return -1;
    }
};

} // namespace

TEST_F(ConversationListUpdatesTest, RowOperationsAsATable) {
    struct Case {
        const char* name;
        std::function<void(ConversationListNotifier&)> apply;
        // Ids in screen order, newest first.
        QStringList shown;
        // Ids in text order, because cachedIds sorts them; screen order plays no part here.
        QStringList cached;
    };
    const QStringList all{"c1", "c2", "c3"};
    // Socket adds and updates leave the set of cached ids alone: c9 appears on screen while the
    // cache still holds c1 to c3. Its minute 2 ties with c2 and it goes above it, giving c3, c9,
    // c2, c1.
    const std::vector<Case> cases = {
        {"add inserts by time",
         [](auto& l) { l.addConversationFromSocket(row(9, 2)); },
         {"c3", "c9", "c2", "c1"},
         all},
        {"add of a listed id does nothing",
         [](auto& l) { l.addConversationFromSocket(row(2, 50)); },
         {"c3", "c2", "c1"},
         all},
        {"update moves the row to its time",
         [](auto& l) { l.updateConversationFromSocket(row(1, 9), false); },
         {"c1", "c3", "c2"},
         all},
        {"update of an unlisted row changes nothing",
         [](auto& l) { l.updateConversationFromSocket(row(8, 9), false); },
         {"c3", "c2", "c1"},
         all},
        {"archived update removes row and cache",
         [](auto& l) {
             // Minute 9 would have put c2 on top; the archived flag wins over the time and the row
             // goes away instead.
             l.updateConversationFromSocket(row(2, 9, {{"is_archived", true}}), false);
         },
         {"c3", "c1"},
         {"c1", "c3"}},
        {"remove by slug of an unlisted slug leaves the cache",
         [](auto& l) { l.removeConversationBySlug("s8"); },
         {"c3", "c2", "c1"},
         all},
        {"remove by slug",
         [](auto& l) { l.removeConversationBySlug("s1"); },
         {"c3", "c2"},
         {"c2", "c3"}},
        {"remove by id",
         [](auto& l) { l.removeConversationById("c3"); },
         {"c2", "c1"},
         {"c1", "c2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paintList();
        c.apply(list());
        EXPECT_EQ(conversationIds(list().state().conversations), c.shown);
        EXPECT_EQ(cachedIds(), c.cached);
        // Invalidating makes the next list() start from an unloaded list, and emptying the cache
        // leaves the next paintList with nothing but its own three rows.
        container->invalidate(conversationListProvider);
        finish(container->read(conversationRepositoryProvider)
                   ->deleteCachedConversationsForList("co1", "chat"));
        h.backend.clearRequests();
    }
}

// The list is not loaded here, so c5 exists in the cache alone. Removal by id must reach the
// cached row without first finding it on screen.
TEST_F(ConversationListUpdatesTest, RemovingAnUnlistedIdStillDeletesItsCachedRow) {
    seedCache(QJsonArray{conversationRow(5, 5)});
    list().removeConversationById("c5");
    EXPECT_TRUE(cachedIds().isEmpty());
}

// A new row goes above the first row that is not newer than it. At minute 2, c7 lands above c2,
// and c8 then lands above c7.
TEST_F(ConversationListUpdatesTest, EqualTimesPutTheLaterArrivalFirst) {
    paintList();
    list().addConversationFromSocket(row(7, 2));
    list().addConversationFromSocket(row(8, 2));
    EXPECT_EQ(conversationIds(list().state().conversations),
              (QStringList{"c3", "c8", "c7", "c2", "c1"}));
}

TEST_F(ConversationListUpdatesTest, AnUpdateKeepsCreatorConfidentialityAndOnRequestTheUnreadCount) {
    paintList();
    // This payload names neither creator nor confidentiality, so both must be carried over from
    // the listed row. The unread count does come from the payload, as the flag is false.
    list().updateConversationFromSocket(row(3, 9, {{"unseen_messages_count", 1}}), false);
    const Conversation& merged = list().state().conversations.first();
    EXPECT_EQ(merged.creatorId, QStringLiteral("u9"));
    EXPECT_TRUE(merged.isConfidential);
    EXPECT_EQ(merged.unreadCount, 1);

    // With the flag true the 9 in the payload is ignored and the 4 from paintList stays. Minute 10
    // beats c3, now at minute 9, so c2 leads.
    list().updateConversationFromSocket(row(2, 10, {{"unseen_messages_count", 9}}), true);
    EXPECT_EQ(list().state().conversations.first().id, QStringLiteral("c2"));
    EXPECT_EQ(list().state().conversations.first().unreadCount, 4);
}

TEST_F(ConversationListUpdatesTest, BadgeOperationsAndTheCache) {
    paintList();
    int published = 0;
    const ProviderSubscription subscription =
        container->listen(conversationListProvider(chatKey()), [&] { ++published; });

    list().setConversationUnreadBySlug("s1", 6);
    EXPECT_EQ(list().state().conversations.last().unreadCount, 6);
    EXPECT_EQ(cachedUnread("c1"), 0) << "setting a count never writes the cache";

    // Gives the cache a count of 3 while the screen shows 6, so the checks below can tell a cache
    // write from a change on screen.
    finish(container->read(conversationRepositoryProvider)
               ->cacheConversations("co1",
                                    {ConversationModel::fromJson(
                                        conversationRow(1, 1, {{"unseen_messages_count", 3}}))},
                                    "chat"));
    // Counting restarts here, so going from 6 to 0 must publish exactly once.
    published = 0;
    list().setConversationUnreadBySlug("s1", 0);
    ASSERT_EQ(published, 1);
    // Marking as read has to clear the cached 3 even though the row on screen needs no change.
    list().markConversationReadBySlug("s1");
    EXPECT_EQ(published, 1) << "already 0 on screen: no new state";
    EXPECT_EQ(cachedUnread("c1"), 0) << "but the cached count is cleared";

    // Reading changes the count from 4 to 0 but not the row's time, so the order stays.
    list().markConversationReadBySlug("s2");
    EXPECT_EQ(list().state().conversations.at(1).unreadCount, 0);
    EXPECT_EQ(conversationIds(list().state().conversations), (QStringList{"c3", "c2", "c1"}));
}

TEST_F(ConversationListUpdatesTest, CreateReplyBodiesAsATable) {
    struct Case {
        QJsonValue body;
        std::optional<QString> slug;
        std::optional<QString> message;
    };
    const QJsonObject nested{{"data", QJsonObject{{"slug", "new-1"}}}};
    // The slug may sit under "data" or at the top level, and a body that is text is parsed as JSON
    // first. A slug of the wrong type (the number 5), malformed text and a null body give no value
    // instead of an error.
    const Case cases[] = {
        {nested, "new-1", std::nullopt},
        {QJsonObject{{"slug", "top"}}, "top", std::nullopt},
        {QString::fromUtf8(QJsonDocument(nested).toJson()), "new-1", std::nullopt},
        {QJsonObject{{"message", "Name taken"}}, std::nullopt, "Name taken"},
        {QJsonObject{{"data", QJsonObject{{"slug", 5}}}}, std::nullopt, std::nullopt},
        {QStringLiteral("{not json"), std::nullopt, std::nullopt},
        {QJsonValue(), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Both readers run on each body, so a body with a slug must also yield no message, and the
        // other way round.
        EXPECT_EQ(ConversationListNotifier::extractSlug(c.body), c.slug);
        EXPECT_EQ(ConversationListNotifier::extractApiMessage(c.body), c.message);
    }
}

TEST_F(ConversationListUpdatesTest, CreatingAGroupSendsTheListScopeAndReadsTheSlug) {
    h.backend.onJson("POST", "/conversation/create", 200,
                     QString::fromUtf8(R"({"data":{"slug":"g-1"}})"));
    const auto outcome = awaitCall(list().createConversation(true, false, QStringLiteral("Team")));
    EXPECT_EQ(outcome.slug, QStringLiteral("g-1"));
    EXPECT_FALSE(outcome.error);
    // The company id is not an argument of the call; it comes from the key of the list that makes
    // it.
    const QJsonObject sent =
        QJsonDocument::fromJson(h.backend.requestsTo("/conversation/create").first().body).object();
    EXPECT_EQ(sent.value("type").toString(), "group");
    EXPECT_EQ(sent.value("company_id").toString(), "co1");
    EXPECT_EQ(sent.value("name").toString(), "Team");
    EXPECT_TRUE(list().state().conversations.isEmpty()) << "the caller reloads";
}

// The list is not loaded beforehand, so c42 can only be on screen because accepting fetched the
// list again.
TEST_F(ConversationListUpdatesTest, AcceptingAnInvitationPostsTheIdAndReloads) {
    h.backend.onJson("POST", "/conversation/accept-invitation/c42", 200, QJsonObject{{"ok", true}});
    h.backend.onJson("POST", "/conversation/decline-invitation/c43", 422, QJsonObject{});
    h.backend.onJson("GET", "/conversation/list", 200,
                     QJsonObject{{"data", QJsonArray{conversationRow(42, 1)}}});
    const Result<QJsonValue> accepted = awaitCall(list().acceptInvitation("c42"));
    EXPECT_TRUE(accepted.isSuccess());
    EXPECT_FALSE(list().state().isAcceptingInvitation);
    EXPECT_EQ(conversationIds(list().state().conversations), QStringList{"c42"});

    // The 422 reply must still bring the in-progress flag down, and the request must not be
    // repeated.
    awaitCall(list().declineInvitation("c43"));
    EXPECT_FALSE(list().state().isDecliningInvitation);
    EXPECT_EQ(h.backend.requestsTo("/conversation/decline-invitation/c43").size(), 1);
}

namespace {

// The list as a full recompute sees it: every change walks all rows.
struct RecomputedList {
    QList<Conversation> rows;

    // Rows must be sorted newest first. The strict comparison stops at an equal time, so a
    // newcomer goes above its equals: for times 3, 2, 1 a new 2 gets index 1. A time older than
    // all rows gives the end of the list, and an empty list gives 0.
    qsizetype placeOf(const QDateTime& time) const {
        qsizetype at = 0;
        while (at < rows.size() && rows.at(at).updatedAt > time) {
            ++at;
        }
        return at;
    }
    // Returns the first match from the top, which decides between two rows sharing a slug, or -1
    // when nothing matches.
    qsizetype find(const std::function<bool(const Conversation&)>& match) const {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (match(rows.at(i))) {
                return i;
            }
        }
        return -1;
    }
    // A listed id is ignored even when the new row carries another time or count.
    void add(const Conversation& c) {
        if (find([&](const Conversation& r) { return r.id == c.id; }) < 0) {
            rows.insert(placeOf(c.updatedAt), c);
        }
    }
    void update(const Conversation& c, bool keepUnread) {
        if (c.isArchived) {
            rows.removeIf([&](const Conversation& r) { return r.id == c.id; });
            return;
        }
        const qsizetype at = find([&](const Conversation& r) { return r.id == c.id; });
        if (at < 0) {
            return;
        }
        Conversation moved = c;
        if (keepUnread) {
            // Has to be read before the removal below, after which the index points at another row
            // or past the end.
            moved.unreadCount = rows.at(at).unreadCount;
        }
        // The row leaves before its new place is sought, so it cannot count itself. Moving minute
        // 2 to minute 0 in 3, 2, 1 gives index 2 of the remaining two rows; sought earlier it
        // would be 3, past their end.
        rows.remove(at);
        rows.insert(placeOf(moved.updatedAt), moved);
    }
    void setUnread(const QString& slug, int count) {
        const qsizetype at = find([&](const Conversation& r) { return r.slug == slug; });
        if (at >= 0) {
            rows[at].unreadCount = count;
        }
    }
};

// Id, slug and unread count of each row, in order.
QStringList rowFacts(const QList<Conversation>& rows) {
    QStringList facts;
    for (const Conversation& row : rows) {
        // Gives text such as "c2/s2:4". Comparing lists of these checks order as well as content,
        // and a failure prints readable rows.
        facts.append(QStringLiteral("%1/%2:%3").arg(row.id, row.slug).arg(row.unreadCount));
    }
    return facts;
}

// One change applied to the list and to its full recompute.
struct ListStep {
    // The random walk casts 0 to 6 to this enum, so the values must stay contiguous from zero, and
    // a new kind needs a wider range there.
    enum Kind { add, update, updateKeepingUnread, setUnread, markRead, removeSlug, removeId };
    Kind kind;
    // Names the row: n = 2 stands for id c2 and, unless the fields say otherwise, slug s2.
    int n = 0;
    // The row's time for adds and updates, but the unread count for setUnread: {setUnread, 1, 6}
    // gives s1 six unread.
    int minute = 0;
    QJsonObject fields = {};
};

class ConversationListRecomputeTest : public ConversationListUpdatesTest {
protected:
    // Applies the step to both and compares rows, order and the unread total.
    void apply(const ListStep& step, RecomputedList& recomputed) {
        const Conversation c = row(step.n, step.minute, step.fields);
        // A slug among the fields also redirects the steps that address a row by slug, so
        // {setUnread, 1, 4} with slug "s1" can hit c8 if that row carries s1 and stands first.
        const QString slug = step.fields.contains("slug") ? step.fields.value("slug").toString()
                                                          : QStringLiteral("s%1").arg(step.n);
        switch (step.kind) {
        case ListStep::add:
            list().addConversationFromSocket(c);
            recomputed.add(c);
            break;
        case ListStep::update:
        case ListStep::updateKeepingUnread:
            list().updateConversationFromSocket(c, step.kind == ListStep::updateKeepingUnread);
            recomputed.update(c, step.kind == ListStep::updateKeepingUnread);
            break;
        case ListStep::setUnread:
            list().setConversationUnreadBySlug(slug, step.minute);
            recomputed.setUnread(slug, step.minute);
            break;
        case ListStep::markRead:
            list().markConversationReadBySlug(slug);
            recomputed.setUnread(slug, 0);
            break;
        case ListStep::removeSlug:
            list().removeConversationBySlug(slug);
            // Drops each row under the slug, whereas setUnread touches the first one only.
            recomputed.rows.removeIf([&](const Conversation& r) { return r.slug == slug; });
            break;
        case ListStep::removeId:
            list().removeConversationById(c.id);
            recomputed.rows.removeIf([&](const Conversation& r) { return r.id == c.id; });
            break;
        }
        const QList<Conversation>& shown = list().state().conversations;
        ASSERT_EQ(rowFacts(shown), rowFacts(recomputed.rows));
        // The list's own total and the one from the provider must both equal a fresh sum over the
        // rows. The provider also covers other lists, which add nothing in these tests.
        ASSERT_EQ(list().unreadTotal(), ConversationUnreadTotals::unreadTotal(shown));
        ASSERT_EQ(container->read(conversationUnreadTotalProvider),
                  ConversationUnreadTotals::unreadTotal(shown));
    }
};

} // namespace

// In the first case c9 at minute 8 goes on top, c8 at minute 2 between c3 and c2, and c7 at minute
// 0 to the bottom; the two adds of listed ids change nothing. The result is c9, c3, c8, c2, c1,
// c7.
TEST_F(ConversationListRecomputeTest, SingleRowChangesMatchAFullRecomputeAsATable) {
    using S = ListStep;
    const QJsonObject pending{{"participant_status", "pending"}, {"unseen_messages_count", 5}};
    struct Case {
        const char* name;
        std::vector<ListStep> steps;
    };
    // In the shared-slug case c8 stands above c1, so the count 4 goes to c8. Once c1 moves to
    // minute 10 it is first, and the count 2 goes to c1. Removing s1 then takes both rows, and c9
    // must still accept its count.
    const std::vector<Case> cases = {
        {"adds on top, between, at the bottom and of a listed id",
         {{S::add, 9, 8}, {S::add, 8, 2}, {S::add, 7, 0}, {S::add, 3, 40}, {S::add, 8, 99}}},
        {"a move to the top and back down, then its badge",
         {{S::update, 1, 9, {{"unseen_messages_count", 2}}},
          {S::updateKeepingUnread, 1, 0, {{"unseen_messages_count", 7}}},
          {S::setUnread, 1, 3},
          {S::markRead, 1}}},
        {"badges of rows that moved after an add shifted them",
         {{S::add, 9, 9},
          {S::add, 8, 0},
          {S::setUnread, 1, 6},
          {S::setUnread, 2, 1},
          {S::markRead, 2},
          {S::setUnread, 9, 4},
          {S::setUnread, 4, 4}}},
        {"removals, then the same slug again and a re-add",
         {{S::removeSlug, 2},
          {S::removeSlug, 2},
          {S::removeId, 3},
          {S::removeId, 3},
          {S::add, 2, 5},
          {S::setUnread, 2, 8}}},
        {"equal times: the later arrival first, an update among equals",
         {{S::add, 7, 2},
          {S::add, 8, 2},
          {S::update, 7, 2, {{"unseen_messages_count", 1}}},
          {S::update, 2, 2},
          {S::setUnread, 8, 2}}},
        {"an invitation counts nothing until it is a plain row",
         {{S::add, 6, 4, pending},
          {S::setUnread, 6, 9},
          {S::update, 6, 5, {{"unseen_messages_count", 2}}}}},
        {"an archived update removes the row and its count",
         {{S::update, 2, 9, {{"is_archived", true}}}, {S::setUnread, 2, 3}}},
        {"two rows under one slug: the first is the one changed",
         {{S::add, 8, 8, {{"slug", "s1"}}},
          {S::setUnread, 1, 4, {{"slug", "s1"}}},
          {S::add, 9, 9},
          {S::update, 1, 10},
          {S::setUnread, 1, 2, {{"slug", "s1"}}},
          {S::removeSlug, 1, 0, {{"slug", "s1"}}},
          {S::setUnread, 9, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paintList();
        // Copied from the painted list, so both sides start equal and a difference can only come
        // from a step.
        RecomputedList recomputed{list().state().conversations};
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << i);
            apply(c.steps[i], recomputed);
            // A fatal assertion inside apply returns from apply alone; without this test the loop
            // would go on with two lists that already differ.
            if (testing::Test::HasFatalFailure()) {
                return;
            }
        }
        container->invalidate(conversationListProvider);
        finish(container->read(conversationRepositoryProvider)
                   ->deleteCachedConversationsForList("co1", "chat"));
    }
}

TEST_F(ConversationListRecomputeTest, AWalkOfRandomChangesMatchesAFullRecompute) {
    paintList();
    RecomputedList recomputed{list().state().conversations};
    // The fixed seed repeats the same engine output on each run. The distribution's mapping is
    // left to the standard library, so another library may walk through other steps.
    std::mt19937 random(86);
    // Both bounds are included.
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int i = 0; i < 400; ++i) {
        // The small ranges make repeated ids, equal times and hits on listed rows frequent. Braces
        // evaluate from left to right, so kind, number and minute are drawn in that order.
        ListStep step{ListStep::Kind(pick(0, 6)), pick(1, 24), pick(0, 12)};
        if (pick(0, 9) == 0) {
            step.fields.insert("participant_status", "pending");
        }
        // About one step in fifteen borrows a slug, often another row's, which leads to rows
        // sharing one.
        if (pick(0, 14) == 0) {
            step.fields.insert("slug", QStringLiteral("s%1").arg(pick(1, 24)));
        }
        step.fields.insert("unseen_messages_count", pick(0, 3));
        SCOPED_TRACE(testing::Message() << "step " << i << " kind " << int(step.kind) << " c"
                                        << step.n << " minute " << step.minute);
        apply(step, recomputed);
        if (testing::Test::HasFatalFailure()) {
            return;
        }
    }
    // Guards against a walk that leaves the list nearly empty, where agreement would prove little.
    EXPECT_GT(list().state().conversations.size(), 5) << "the walk kept a list to work on";
}
