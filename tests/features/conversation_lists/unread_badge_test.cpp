/*
 * Follows unread counts from the first page of each conversation list, through the summed total,
 * to the number set on the launcher icon. A recording badge stands in for the real one, and a
 * scripted backend answers each list by its query. The provider overrides and the company id must
 * be settled before the base set-up runs, so useBadge starts that set-up itself. The last two
 * tests cover the launcher entry without a bus and the silent refresh after a socket reconnect.
 */
#include "conversation_lists_fixture.h"
#include "core/socket/check/socket_check_providers.h"
#include "features/chat/presentation/app_icon_badge.h"
#include "features/chat/presentation/chat_shell_providers.h"

namespace {

// Records what the shell asks of the launcher icon.
class RecordingAppIconBadge final : public AppIconBadge {
public:
    explicit RecordingAppIconBadge(bool supported) : supported_(supported) {}
    bool isSupported() override { return supported_; }
    // Keeps each value in order, so a test can check the first one set as well as the latest.
    void setCount(int count) override { counts.append(count); }
    QList<int> counts;

private:
    bool supported_;
};

// The lists' first pages: a chat with 2 unread and an invitation with 3, an external
// conversation with 1, a report with 4.
FakeHttpReply listPage(const FakeHttpRequest& request) {
    QJsonArray rows;
    // The query tells the lists apart; a request with neither marker falls through to the chat
    // rows.
    if (request.query.queryItemValue("ai_action", QUrl::FullyDecoded) == "feed") {
        rows.append(conversationRow(7, 7, {{"ai_action", "feed"}, {"unseen_messages_count", 4}}));
    } else if (request.query.queryItemValue("is_external_enabled", QUrl::FullyDecoded) == "1") {
        rows.append(
            conversationRow(5, 5, {{"is_external_enabled", true}, {"unseen_messages_count", 1}}));
    } else {
        // With all three lists loaded the total is 2 + 1 + 4 = 7. The pending row's 3 is left out;
        // counting it would give 10.
        rows.append(conversationRow(1, 1, {{"unseen_messages_count", 2}}));
        rows.append(conversationRow(
            2, 2, {{"unseen_messages_count", 3}, {"participant_status", "pending"}}));
    }
    return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
}

class UnreadBadgeTest : public ConversationListsTest {
protected:
    void useBadge(bool supported) {
        badge = std::make_shared<RecordingAppIconBadge>(supported);
        extraOverrides.push_back(
            appIconBadgeServiceProvider.overrideWithValue(std::shared_ptr<AppIconBadge>(badge)));
        ConversationListsTest::SetUp();
        h.backend.on("GET", "/conversation/list", listPage);
    }
    // Left empty because gtest calls it before the test body, when neither the badge nor the
    // company has been chosen yet.
    void SetUp() override {}
    // What the main layout does: keep the badge alive; the lists load in the background.
    void showShell() {
        badgeAlive_ = container->listen(appIconBadgeProvider, [] {});
        ASSERT_TRUE(until([&] {
            // Without a company one list is requested, otherwise three.
            return h.backend.requestsTo("/conversation/list").size() ==
                   (currentCompanyId.isEmpty() ? 1 : 3);
        }));
        settle();
    }
    std::shared_ptr<RecordingAppIconBadge> badge;

private:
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

    // Each read takes its list's share off the badge: 7 - 2 - 1 = 4 here, then 4 - 4 = 0 after the
    // report.
    list().markConversationReadBySlug("s1");
    list({"", ConversationListType::client}).markConversationReadBySlug("s5");
    EXPECT_EQ(badge->counts.last(), 4);
    list({"co1", ConversationListType::report}).markConversationReadBySlug("s7");
    EXPECT_EQ(badge->counts.last(), 0);
}

TEST_F(UnreadBadgeTest, NothingIsSetWhereThePlatformHasNoBadge) {
    useBadge(false);
    showShell();
    // The total still reaches 7, so the empty record below is due to the unsupported badge and not
    // to lists that failed to load.
    ASSERT_TRUE(until([&] { return container->read(conversationUnreadTotalProvider) == 7; }));
    EXPECT_TRUE(badge->counts.isEmpty());
}

TEST_F(UnreadBadgeWithoutCompanyTest, OnlyTheClientListCounts) {
    // Must come before useBadge, whose set-up would otherwise run with the default company.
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
    EXPECT_EQ(badge.appUri(), QStringLiteral("application://velmora.desktop"));
}

TEST_F(ConversationListsTest, EachSocketReconnectResyncsTheListsSilently) {
    // Reading the provider starts it; it has to exist before the first connection so that it can
    // tell that one from a reconnect.
    container->read(conversationReconnectResyncProvider);
    ASSERT_TRUE(h.connect());
    const auto bumps = [&] {
        return container->read(conversationListSilentRefreshSignalProvider).state();
    };
    EXPECT_EQ(bumps(), 0) << "the first connection is not a reconnect";
    h.backend.dropAllConnections();
    ASSERT_TRUE(until([&] { return h.service->hasPendingReconnect(); }));
    // Moves the test clock past the reconnect delay, once the reconnect is known to be pending.
    h.advance(2000);
    ASSERT_TRUE(until([&] { return h.service->isConnected(); }));
    EXPECT_EQ(bumps(), 1);
}
