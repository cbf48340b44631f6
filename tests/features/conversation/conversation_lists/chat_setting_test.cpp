/*
 * Checks how the conversation sort order is chosen, saved and applied. The notifier keeps a draft
 * beside a committed choice: selecting changes the draft, update() sends it to the backend and
 * commits it only on success, and the lists follow the committed one. Values from the server enter
 * through applyRemoteSorting or settings hydration and end up in the same state and preference.
 * The last test needs no provider and runs the ordering function on small tables.
 */
#include "conversation_lists_fixture.h"
#include "features/conversation/presentation/providers/chat_setting_providers.h"
#include "features/settings/data/settings_repository_impl.h"
#include "features/settings/presentation/settings_providers.h"

#include <QJsonDocument>

namespace {

// Replaces the fixture's container with one whose settings repository and notifier are real, so a
// test covers the path from the notifier to the fake HTTP backend and the preference store.
class ChatSettingTest : public ConversationListsTest {
protected:
    void SetUp() override {
        // Must run first, because the overrides below use the preferences and the API client that
        // come from the base fixture.
        ConversationListsTest::SetUp();
        // The notifier reads the test's preference file; the repository talks to the backend.
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                settingsRepositoryProvider.overrideWithValue(std::shared_ptr<SettingsRepository>(
                    std::make_shared<SettingsRepositoryImpl>(*api))),
                chatSettingProvider.overrideWith(
                    [p = prefs] { return std::make_unique<ChatSettingNotifier>(p); }),
            },
            &h.time);
    }
    // Looks the notifier up on every call. After an invalidate this yields the rebuilt notifier,
    // where a reference kept from before would be stale.
    ChatSettingNotifier& setting() { return container->read(chatSettingProvider); }
    void storePref(const QString& value) {
        // A timeout gives an empty result, which value_or turns into a failure. ASSERT_TRUE
        // returns from this helper only, not from the test that called it.
        ASSERT_TRUE(
            runTask(prefs->saveString(ChatSettingNotifier::prefKey, value), 5000).value_or(false));
    }
    // Empty when the key is absent, which lets tests tell "not written" from any stored text.
    std::optional<QString> pref() const { return prefs->getString(ChatSettingNotifier::prefKey); }
    // Keeps a refused operation apart from one that hangs: false is the operation's own answer,
    // while a timeout throws.
    static bool finishBool(QCoro::Task<bool> task) {
        auto result = runTask(std::move(task), 15000);
        if (!result) {
            throw std::runtime_error("the operation did not finish");
        }
        return *result;
    }
};

using Strategy = ConversationSortStrategy;

// The minute sets only createdAt, so that is the activity time these rows are ordered by, and a
// larger minute is more recent. By default a row is an accepted conversation without unread
// messages or chat role.
Conversation sortRow(const QString& id, int minute, int unread = 0, bool pending = false,
                     bool chatRole = false) {
    Conversation c;
    c.id = id;
    c.createdAt = QDateTime::fromString(conversationTime(minute), Qt::ISODateWithMs);
    c.unreadCount = unread;
    if (pending) {
        c.participantStatus = ParticipantStatus::pending;
    }
    c.isChatRoleParticipant = chatRole;
    return c;
}

} // namespace

TEST_F(ChatSettingTest, TheStartingChoiceComesFromThePreference) {
    struct Case {
        std::optional<QString> stored;
        Strategy expected;
    };
    // The case without a stored value has to come first, since the loop never removes a preference
    // once it is written. "sort_by_unread_count" is the server's spelling, not the preference's,
    // so it falls back to the default just as the empty text does.
    for (const Case& c : {Case{std::nullopt, Strategy::lastInFirstOut},
                          Case{"unreadThenRecency", Strategy::unreadThenRecency},
                          Case{"sort_by_unread_count", Strategy::lastInFirstOut},
                          Case{"", Strategy::lastInFirstOut}}) {
        SCOPED_TRACE(c.stored.value_or("(none)").toStdString());
        if (c.stored) {
            storePref(*c.stored);
        }
        // The preference is read when the notifier is built, so it must be rebuilt to see the
        // value stored above.
        container->invalidate(chatSettingProvider);
        EXPECT_EQ(setting().state().committedStrategy, c.expected);
        EXPECT_EQ(setting().state().draftStrategy, c.expected);
        EXPECT_EQ(container->read(conversationSortStrategyProvider), c.expected);
    }
}

TEST_F(ChatSettingTest, UpdateSavesOnTheServerThenInThePreference) {
    h.backend.onJson("POST", "/settings", 200, QJsonObject{{"message", "ok"}});
    setting().selectDraft(Strategy::unreadThenRecency);
    EXPECT_EQ(container->read(conversationSortStrategyProvider), Strategy::lastInFirstOut)
        << "a draft does not reorder the lists";
    EXPECT_TRUE(finishBool(setting().update()));

    // The request carries the server's name for the strategy, "sort_by_unread_count", while the
    // preference keeps "unreadThenRecency". The two spellings must not be mixed.
    const QJsonObject sent =
        QJsonDocument::fromJson(h.backend.requestsTo("/settings").first().body).object();
    EXPECT_EQ(sent,
              (QJsonObject{{"key", "conversation_sorting"}, {"value", "sort_by_unread_count"}}));
    EXPECT_EQ(setting().state().committedStrategy, Strategy::unreadThenRecency);
    EXPECT_FALSE(setting().state().isLoading);
    EXPECT_EQ(pref(), QStringLiteral("unreadThenRecency"));
}

TEST_F(ChatSettingTest, AServerRefusalKeepsTheSavedChoiceAndShowsTheError) {
    h.backend.onJson("POST", "/settings", 422, QJsonObject{{"message", "nope"}});
    setting().selectDraft(Strategy::unreadThenRecency);
    EXPECT_FALSE(finishBool(setting().update()));
    EXPECT_EQ(setting().state().committedStrategy, Strategy::lastInFirstOut);
    EXPECT_TRUE(setting().state().error);
    EXPECT_FALSE(setting().state().isLoading);
    // The preference is still absent, so a refused choice cannot come back at the next start.
    EXPECT_FALSE(pref());
}

TEST_F(ChatSettingTest, TheServerValueIsAdoptedButAnOpenDraftSurvives) {
    // This selects the value that is already committed, so no draft is open and the server's value
    // moves both fields.
    setting().selectDraft(Strategy::lastInFirstOut);
    finish(setting().applyRemoteSorting("sort_by_unread_count"));
    EXPECT_EQ(setting().state().committedStrategy, Strategy::unreadThenRecency);
    EXPECT_EQ(setting().state().draftStrategy, Strategy::unreadThenRecency)
        << "the draft equalled the saved choice";
    EXPECT_EQ(pref(), QStringLiteral("unreadThenRecency"));

    // Now the draft differs from the committed unreadThenRecency, which makes it an open choice
    // that remote values must leave alone.
    setting().selectDraft(Strategy::lastInFirstOut);
    // With the key removed, any write by the calls below would show up as a present preference.
    ASSERT_TRUE(runTask(prefs->remove(ChatSettingNotifier::prefKey), 5000).value_or(false));
    int published = 0;
    // Listening starts after selectDraft, so the draft's own change is not counted.
    const ProviderSubscription counting =
        container->listen(chatSettingProvider, [&] { ++published; });
    finish(setting().applyRemoteSorting("sort_by_unread_count"));
    // An unknown sorting name is ignored, just like a repeat of the committed value: neither
    // publishes a state nor writes the preference.
    finish(setting().applyRemoteSorting("sort_by_name"));
    EXPECT_EQ(published, 0);
    EXPECT_FALSE(pref()) << "an unchanged value writes nothing";

    // "sort_by_created_at" stands for lastInFirstOut, so the committed choice now meets the draft
    // that stayed open.
    finish(setting().applyRemoteSorting("sort_by_created_at"));
    EXPECT_EQ(setting().state().committedStrategy, Strategy::lastInFirstOut);
    EXPECT_EQ(setting().state().draftStrategy, Strategy::lastInFirstOut);
}

TEST_F(ChatSettingTest, HydrationAppliesTheServersSorting) {
    // The unrelated "theme" entry comes first, so the sorting has to be found by its key and not
    // by its position.
    h.backend.onJson(
        "GET", "/settings", 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{{"key", "theme"}, {"value", "dark"}},
                                        QJsonObject{{"key", "conversation_sorting"},
                                                    {"value", "sort_by_unread_count"},
                                                    {"source", "user"}}}}});
    // Reading the provider starts the request and does not wait for it, hence the polling below.
    container->read(settingsHydrationProvider);
    ASSERT_TRUE(
        until([&] { return setting().state().committedStrategy == Strategy::unreadThenRecency; }));
}

TEST(ConversationOrderTest, StrategiesAsATable) {
    struct Case {
        const char* name;
        QList<Conversation> rows;
        Strategy strategy;
        bool report;
        QStringList expected;
    };
    // Ids compare as text, so at equal times "c9" precedes "c10". By unread count, 7 comes before
    // 2, and the tie at 2 goes to b, active at minute 9 against minute 1. The pending invitation's
    // 50 unread count as 0 and lose to a single one. With the report flag set, a chat role at
    // minute 1 precedes a plain row at minute 9.
    const Case cases[] = {
        {"equal activity: id as text, larger first",
         {sortRow("c10", 5), sortRow("c9", 5), sortRow("c2", 6)},
         Strategy::lastInFirstOut,
         false,
         {"c2", "c9", "c10"}},
        {"unread first, ties by activity",
         {sortRow("a", 1, 2), sortRow("b", 9, 2), sortRow("c", 5, 7)},
         Strategy::unreadThenRecency,
         false,
         {"c", "b", "a"}},
        {"an invitation counts no unread",
         {sortRow("inv", 1, 50, true), sortRow("x", 0, 1)},
         Strategy::unreadThenRecency,
         false,
         {"x", "inv"}},
        {"the report list puts its chat role first",
         {sortRow("old", 1, 0, false, true), sortRow("new", 9)},
         Strategy::lastInFirstOut,
         true,
         {"old", "new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(conversationIds(orderConversations(c.rows, c.strategy, c.report)), c.expected);
    }
}
