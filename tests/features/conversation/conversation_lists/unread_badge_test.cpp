/*
 * Checks the unread total over the chat, client and report lists and how it reaches the launcher
 * icon. The badge tests load the three lists from a fake backend, with a recording badge in place
 * of the real one, and read the recorded numbers back. The last test keeps one total alive through
 * row changes and company switches and compares it after each step with a full recount and a
 * number worked out by hand. Between them stand short checks of the desktop badge without a bus
 * and of the silent refresh after a reconnect.
 */
#include "conversation_lists_fixture.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/new_conversation_route.h"
#include "features/chat/presentation/app_icon_badge.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/domain/entities/conversation_unread_totals.h"
#include "framework/state/value_notifier.h"

#include <functional>
#include <vector>

namespace {

// Records what the shell asks of the launcher icon.
class RecordingAppIconBadge final : public AppIconBadge {
public:
    explicit RecordingAppIconBadge(bool supported) : supported_(supported) {}
    bool isSupported() override { return supported_; }
    void setCount(int count) override { counts.append(count); }
    // Counts in the order they were set, so first() is the starting value and last() the current
    // one.
    QList<int> counts;

private:
    bool supported_;
};

// The lists' first pages: a chat with 2 unread and an invitation with 3, an external
// conversation with 1, a report with 4.
FakeHttpReply listPage(const FakeHttpRequest& request) {
    QJsonArray rows;
    // The three lists share one route and differ by query alone: feed is the report list, external
    // the client list, and what remains the chat list. The counted total is 2 + 1 + 4 = 7, as the
    // invitation's 3 stays out.
    if (request.query.queryItemValue("ai_action", QUrl::FullyDecoded) == "feed") {
        rows.append(conversationRow(7, 7, {{"ai_action", "feed"}, {"unseen_messages_count", 4}}));
    } else if (request.query.queryItemValue("is_external_enabled", QUrl::FullyDecoded) == "1") {
        rows.append(
            conversationRow(5, 5, {{"is_external_enabled", true}, {"unseen_messages_count", 1}}));
    } else {
        rows.append(conversationRow(1, 1, {{"unseen_messages_count", 2}}));
        rows.append(conversationRow(
            2, 2, {{"unseen_messages_count", 3}, {"participant_status", "pending"}}));
    }
    return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
}

class UnreadBadgeTest : public ConversationListsTest {
protected:
    // Stands in for SetUp, so a test can first choose the company and whether badges are
    // supported. The override goes in before the base SetUp, and the route is added after it.
    void useBadge(bool supported) {
        badge = std::make_shared<RecordingAppIconBadge>(supported);
        extraOverrides.push_back(
            appIconBadgeServiceProvider.overrideWithValue(std::shared_ptr<AppIconBadge>(badge)));
        ConversationListsTest::SetUp();
        h.backend.on("GET", "/conversation/list", listPage);
    }
    // Left empty so that the framework's own call before the test body sets nothing up; useBadge
    // does it later.
    void SetUp() override {}
    // What the main layout does: keep the badge alive; the lists load in the background.
    void showShell() {
        badgeAlive_ = container->listen(appIconBadgeProvider, [] {});
        // With a company the chat, client and report lists each send one request; without one only
        // the client list does.
        ASSERT_TRUE(until([&] {
            return h.backend.requestsTo("/conversation/list").size() ==
                   (currentCompanyId.isEmpty() ? 1 : 3);
        }));
        settle();
    }
    std::shared_ptr<RecordingAppIconBadge> badge;

private:
    // A member, so the badge is still listened to after showShell returns.
    ProviderSubscription badgeAlive_;
};

class UnreadBadgeWithoutCompanyTest : public UnreadBadgeTest {};

} // namespace

TEST_F(UnreadBadgeTest, TheBadgeShowsTheTotalWithoutInvitationsAndReachesZeroWhenAllIsRead) {
    useBadge(true);
    showShell();
    // The replies are applied after the requests went out; a loaded machine takes its time.
    ASSERT_TRUE(until([&] { return container->read(conversationUnreadTotalProvider) == 7; }));
    ASSERT_FALSE(badge->counts.isEmpty());
    EXPECT_EQ(badge->counts.first(), 0) << "set at once, before the lists loaded";
    EXPECT_EQ(badge->counts.last(), 7);

    // The total falls from 7 to 5 with the chat, to 4 with the client conversation and to 0 with
    // the report. The client list has an empty company in its key, even while a company is
    // current.
    list().markConversationReadBySlug("s1");
    list({"", ConversationListType::client}).markConversationReadBySlug("s5");
    EXPECT_EQ(badge->counts.last(), 4);
    list({"co1", ConversationListType::report}).markConversationReadBySlug("s7");
    EXPECT_EQ(badge->counts.last(), 0);
}

TEST_F(UnreadBadgeTest, NothingIsSetWhereThePlatformHasNoBadge) {
    useBadge(false);
    showShell();
    // Waits for the full total first, so an empty record means no count was set and not that the
    // lists were still loading.
    ASSERT_TRUE(until([&] { return container->read(conversationUnreadTotalProvider) == 7; }));
    EXPECT_TRUE(badge->counts.isEmpty());
}

TEST_F(UnreadBadgeWithoutCompanyTest, OnlyTheClientListCounts) {
    // Must come before useBadge, whose SetUp hands the company id to the provider.
    currentCompanyId.clear();
    useBadge(true);
    showShell();
    ASSERT_TRUE(until([&] { return container->read(conversationUnreadTotalProvider) == 1; }));
    EXPECT_EQ(badge->counts.last(), 1);
    EXPECT_EQ(h.backend.requestsTo("/conversation/list")
                  .first()
                  .query.queryItemValue("is_external_enabled"),
              "1");
}

TEST(LauncherEntryBadgeTest, WithoutABusThereIsNoBadgeAndTheUriNamesTheDesktopEntry) {
    LauncherEntryBadge badge(QStringLiteral("no-such-bus"), QStringLiteral("velmora"));
    EXPECT_FALSE(badge.isSupported());
    // The URI is formed from the entry name and needs no bus.
    EXPECT_EQ(badge.appUri(), QStringLiteral("application://velmora.desktop"));
}

TEST_F(ConversationListsTest, EachSocketReconnectResyncsTheListsSilently) {
    // Read before connecting so that the first connection is already observed and can be told from
    // a reconnect.
    container->read(conversationReconnectResyncProvider);
    ASSERT_TRUE(h.connect());
    const auto bumps = [&] {
        return container->read(conversationListSilentRefreshSignalProvider).state();
    };
    EXPECT_EQ(bumps(), 0) << "the first connection is not a reconnect";
    h.backend.dropAllConnections();
    // The retry has to be scheduled before virtual time moves; advancing earlier would pass by a
    // timer that does not exist yet.
    ASSERT_TRUE(until([&] { return h.service->hasPendingReconnect(); }));
    h.advance(2000);
    ASSERT_TRUE(until([&] { return h.service->isConnected(); }));
    EXPECT_EQ(bumps(), 1);
}

namespace {

// The current company as the test switches it.
const NotifierProvider<ValueNotifier<QString>> switchedCompanyProvider({.name = "switchedCompany"});

class UnreadTotalRecomputeTest : public ConversationListsTest {
protected:
    void SetUp() override {
        // Watching instead of a fixed value lets the current company change during the test.
        extraOverrides.push_back(socketCheckCompanyIdProvider.overrideWith(
            [](Ref& ref) { return ref.watch(switchedCompanyProvider).state(); }));
        // Calls the grandparent's SetUp on purpose: the parent's would add a second override of
        // the same provider, with the fixed company.
        ConversationProvidersTest::SetUp();
    }
    void switchTo(const QString& company) { container->read(switchedCompanyProvider).set(company); }
    // Every row of the company's lists counted again.
    int recounted() {
        const QString company = container->read(switchedCompanyProvider).state();
        int total = 0;
        for (const ConversationListType type :
             {ConversationListType::chat, ConversationListType::client,
              ConversationListType::report}) {
            // The key is null for a list that needs a company when there is none, and that list is
            // skipped. The client list is counted with or without a company.
            const std::optional<ConversationListKey> key = conversationListKeyOrNull(
                company.isEmpty() ? std::nullopt : std::optional<QString>(company), type);
            if (key) {
                total += ConversationUnreadTotals::unreadTotal(list(*key).state().conversations);
            }
        }
        return total;
    }
    static Conversation unreadRow(int n, int minute, int unread, QJsonObject fields = {}) {
        // Inserted after the caller's fields, so the unread argument wins over a count given
        // there.
        fields.insert("unseen_messages_count", unread);
        return ConversationModel::fromJson(conversationRow(n, minute, fields));
    }
};

} // namespace

TEST_F(UnreadTotalRecomputeTest, TheKeptTotalMatchesARecountThroughChangesAndCompanySwitches) {
    const ConversationListKey co1Chat{"co1", ConversationListType::chat};
    const ConversationListKey co1Report{"co1", ConversationListType::report};
    const ConversationListKey co2Chat{"co2", ConversationListType::chat};
    const ConversationListKey client{"", ConversationListType::client};
    const QJsonObject feed{{"ai_action", "feed"}};
    const QJsonObject external{{"is_external_enabled", true}};
    // No total is negative, so -1 shows that the listener was never called. The first step changes
    // nothing yet expects 0, which relies on the listener being called once on subscribing.
    int watched = -1;
    const ProviderSubscription watching = container->listen(
        conversationUnreadTotalProvider, [&](const int& total) { watched = total; }, true);
    struct Step {
        const char* name;
        std::function<void()> apply;
        int expected;
    };
    // Steps build on each other and must keep their order. In co1 the total is 2 + 3 + 4 + 6 = 15;
    // c1 going from 3 to 1 gives 13; reading c2 and setting s7 from 6 to 2 gives 5; removing c1
    // leaves 4. In co2 the client's 2 joins 8 + 1 for 11, and clearing s11 gives 3. Back in co1
    // the 4 returns: 2 from the client list and 2 from the report.
    const std::vector<Step> steps = {
        {"no company: nothing listed", [] {}, 0},
        {"a client row counts without a company",
         [&] { list(client).addConversationFromSocket(unreadRow(5, 5, 2, external)); }, 2},
        {"co1: its lists count with the client list",
         [&] {
             switchTo("co1");
             list(co1Chat).addConversationFromSocket(unreadRow(1, 1, 3));
             list(co1Chat).addConversationFromSocket(unreadRow(2, 2, 4));
             list(co1Report).addConversationFromSocket(unreadRow(7, 7, 6, feed));
         },
         15},
        {"an invitation counts nothing",
         [&] {
             list(co1Chat).addConversationFromSocket(
                 unreadRow(3, 3, 9, {{"participant_status", "pending"}}));
         },
         15},
        {"a move to the top with a new count",
         [&] { list(co1Chat).updateConversationFromSocket(unreadRow(1, 9, 1), false); }, 13},
        {"a move keeping its count",
         [&] { list(co1Chat).updateConversationFromSocket(unreadRow(2, 10, 0), true); }, 13},
        {"a read and a set badge",
         [&] {
             list(co1Chat).markConversationReadBySlug("s2");
             list(co1Report).setConversationUnreadBySlug("s7", 2);
         },
         5},
        {"a removal", [&] { list(co1Chat).removeConversationBySlug("s1"); }, 4},
        {"co2: a list painted from its cache replaces co1's counts",
         [&] {
             // Cached before the switch, so the rows are there when co2's list loads; the check
             // reply then says that no sync is needed.
             seedCache(QJsonArray{conversationRow(11, 1, {{"unseen_messages_count", 8}}),
                                  conversationRow(12, 2, {{"unseen_messages_count", 1}})},
                       co2Chat);
             h.backend.onJson("GET", "/conversation/check", 200, conversationCheckReply(false, 2));
             switchTo("co2");
             finish(list(co2Chat).ensureLoaded());
         },
         11},
        {"a change in the other company's list leaves the total",
         [&] { list(co1Chat).setConversationUnreadBySlug("s3", 1); }, 11},
        {"a badge of the list painted from the cache",
         [&] { list(co2Chat).setConversationUnreadBySlug("s11", 0); }, 3},
        {"back to co1", [&] { switchTo("co1"); }, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.apply();
        // The recount catches a total that drifts from the rows, the fixed number catches both
        // being wrong alike, and the listener check catches a change that was not announced.
        EXPECT_EQ(container->read(conversationUnreadTotalProvider), recounted());
        EXPECT_EQ(container->read(conversationUnreadTotalProvider), step.expected);
        EXPECT_EQ(watched, step.expected) << "the listener heard the new total";
    }
}
