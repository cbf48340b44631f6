/*
 * Runs the chatting policy notifier against the fixture's fake backend and checks its state, the
 * settings it posts and the gate providers that follow the stored settings. The fixture tests
 * share one path: set the fixture's fields, call start() to build the container, then open the
 * notifier and let the virtual clock and event loop turn until a condition holds. openPolicy() and
 * watchSettings() both need the container, so neither can run before start(). Saved changes reach
 * the gates through a fresh GET of the company settings, which is why several tests count those
 * requests. Two plain tests at the top need no container.
 */
#include "policy_fixture.h"

#include "dev_log_capture.h"
#include "features/chatting_policy/presentation/chatting_policy_providers.h"
#include "features/company/presentation/company_providers.h"
#include "features/transparency_policy/presentation/transparency_policy_providers.h"

namespace {

// Puts each choice beside its baseline, chatting first. "restrict/non_restrict privacy/privacy"
// means a chatting choice that is not saved yet and a transparency choice that equals its saved
// value.
QString describeState(const ChattingPolicyState& s) {
    return s.mode + "/" + s.baselineMode + " " + s.transparencyMode + "/" +
           s.baselineTransparencyMode;
}

} // namespace

// The subscriptions are members so that listening goes on after the helper that opened them has
// returned.
class ChattingPolicyStateTest : public PolicyFixture {
protected:
    // Opens the page's state and waits for its read.
    ChattingPolicyNotifier& openPolicy() {
        // Listening comes before reading because the provider is dropped once nobody listens and
        // no save is running. The returned reference is therefore good only while subscription_ is
        // held.
        subscription_ = container_->listen(chattingPolicyProvider, [] {});
        ChattingPolicyNotifier& notifier = container_->read(chattingPolicyProvider);
        // EXPECT is used because ASSERT macros need a function that returns void.
        EXPECT_TRUE(waitFor([&] { return !notifier.state().isFetching; }));
        return notifier;
    }
    // Keeps the company settings loaded, as the app's readers do.
    void watchSettings() {
        settingsWatch_ = container_->listen(companySettingsProvider, [] {});
        // A failing ASSERT leaves just this helper; the calling test carries on.
        ASSERT_TRUE(
            waitFor([&] { return container_->read(companySettingsProvider).state().hasValue(); }));
    }
    // Counts every settings read recorded so far, the first load included, so tests compare it
    // with a count taken earlier.
    int settingsLoads() const {
        return int(requestsTo(QStringLiteral("/company/settings"), "GET").size());
    }

    ProviderSubscription subscription_;
    ProviderSubscription settingsWatch_;
};

TEST(ChattingPolicyStateRecord, EveryChangeClearsPendingAnnouncementsUnlessItSetsThem) {
    ChattingPolicyState pending;
    pending.errorKey = QStringLiteral("boom");
    pending.justSucceeded = true;
    // Only mode is named here, yet errorKey and justSucceeded must not carry over, or an old
    // message would be announced again on the next choice.
    const ChattingPolicyState moved = pending.copyWith({.mode = QStringLiteral("restrict")});
    EXPECT_EQ(moved.mode, "restrict");
    EXPECT_EQ(moved.baselineMode, "non_restrict");
    EXPECT_EQ(moved.errorKey, std::nullopt);
    EXPECT_FALSE(moved.justSucceeded);
    EXPECT_TRUE(moved.hasChanges());
    // An error given in the same call survives, while the earlier choice "restrict" is kept.
    const ChattingPolicyState failed = moved.copyWith({.errorKey = QStringLiteral("again")});
    EXPECT_EQ(failed.errorKey, QString("again"));
    EXPECT_EQ(failed.mode, "restrict");
}

TEST(ChattingPolicySanitising, UnknownOrEmptyValuesCountAsRestrictiveAndNoneAsTheFallback) {
    struct Case {
        std::optional<QString> value;
        QString chatting;
        QString transparency;
    };
    // Matching is exact: "Restrict" is not a known value and ends as "restrict" only because
    // unknown text falls to the strict side. Each policy also treats the other's words as unknown,
    // so "transparency" gives "restrict" for chatting. Only a missing value gives the open
    // default.
    const Case cases[] = {
        {std::nullopt, "non_restrict", "transparency"},
        {"restrict", "restrict", "privacy"},
        {"non_restrict", "non_restrict", "privacy"},
        {"transparency", "restrict", "transparency"},
        {"privacy", "restrict", "privacy"},
        {"Restrict", "restrict", "privacy"},
        {"", "restrict", "privacy"},
    };
    for (const Case& c : cases) {
        const std::string name = c.value.value_or("<none>").toStdString();
        EXPECT_EQ(ChattingPolicyNotifier::sanitizeChattingMode(c.value), c.chatting) << name;
        EXPECT_EQ(ChattingPolicyNotifier::sanitizeTransparencyMode(c.value), c.transparency)
            << name;
    }
    // The second argument replaces the open default for a missing value.
    EXPECT_EQ(ChattingPolicyNotifier::sanitizeChattingMode(std::nullopt, "restrict"), "restrict");
}

TEST_F(ChattingPolicyStateTest, TheReadAdoptsTheStoredPoliciesAndTheGatesAgree) {
    struct Case {
        const char* name;
        QMap<QString, QString> stored;
        QString page;
        bool restricted;
        bool ownerMayJoin;
    };
    // A missing row and an empty text differ: the first leaves the open default, the second counts
    // as unknown and restricts. The chatting gate depends on the first policy alone and the owner
    // gate on the second, as the last row shows with false and false.
    const Case cases[] = {
        {"neither setting", {}, "non_restrict/non_restrict transparency/transparency", false, true},
        {"capitalised restrict",
         {{"chatting_policy", "Restrict"}},
         "restrict/restrict transparency/transparency",
         true,
         true},
        {"empty texts",
         {{"chatting_policy", ""}, {"transparency_policy", ""}},
         "restrict/restrict privacy/privacy",
         true,
         false},
        {"both known",
         {{"chatting_policy", "non_restrict"}, {"transparency_policy", "privacy"}},
         "non_restrict/non_restrict privacy/privacy",
         false,
         false},
    };
    for (const Case& c : cases) {
        // The fake backend answers from settings_ when the request arrives, so the row must be in
        // place before the page is opened.
        settings_ = c.stored;
        start();
        ChattingPolicyNotifier& notifier = openPolicy();
        EXPECT_EQ(describeState(notifier.state()), c.page) << c.name;
        EXPECT_FALSE(notifier.state().hasChanges()) << c.name;
        EXPECT_EQ(notifier.state().errorKey, std::nullopt) << c.name;
        watchSettings();
        EXPECT_EQ(container_->read(isChattingRestrictedProvider), c.restricted) << c.name;
        EXPECT_EQ(container_->read(canAddOwnerToGroupProvider), c.ownerMayJoin) << c.name;
        // The listeners are let go while their container still exists. After the reset the
        // notifier reference is dead, and the next row starts from a new container.
        subscription_ = {};
        settingsWatch_ = {};
        container_.reset();
    }
}

TEST_F(ChattingPolicyStateTest, AFailedReadLeavesTheOpenDefaultsWithItsMessage) {
    // The stored value is "restrict" so that seeing "non_restrict" below proves the defaults were
    // kept.
    settings_ = {{"chatting_policy", "restrict"}};
    settingsStatus_ = 500;
    start();
    // Capturing starts before the page opens, as the failure is logged during that read.
    DevLogCapture log;
    ChattingPolicyNotifier& notifier = openPolicy();
    EXPECT_EQ(describeState(notifier.state()),
              "non_restrict/non_restrict transparency/transparency");
    ASSERT_TRUE(notifier.state().errorKey.has_value());
    // Copied out because clearTransientFlags() empties the field further down.
    const QString message = *notifier.state().errorKey;
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(log.lines.contains(
        "ChattingPolicyNotifier: getSettings (chatting_policy) failed: " + message))
        << log.lines.join('\n').toStdString();
    notifier.clearTransientFlags();
    EXPECT_EQ(notifier.state().errorKey, std::nullopt);
}

TEST_F(ChattingPolicyStateTest, ChoicesAreIgnoredWhileReadingAndARoundTripLeavesNoChanges) {
    start();
    // Same steps as openPolicy() but without the wait, so the read is still under way for the next
    // checks.
    subscription_ = container_->listen(chattingPolicyProvider, [] {});
    ChattingPolicyNotifier& notifier = container_->read(chattingPolicyProvider);
    ASSERT_TRUE(notifier.state().isFetching);
    notifier.selectMode("restrict");
    notifier.toggleTransparency(false);
    EXPECT_FALSE(notifier.state().hasChanges());
    ASSERT_TRUE(waitFor([&] { return !notifier.state().isFetching; }));

    notifier.toggleTransparency(false);
    EXPECT_EQ(notifier.state().transparencyMode, "privacy");
    EXPECT_FALSE(notifier.state().isTransparencyOn());
    EXPECT_TRUE(notifier.state().hasChanges());
    // Going back to the baseline value counts as no change, because hasChanges() compares values
    // and does not remember that something was touched.
    notifier.toggleTransparency(true);
    EXPECT_FALSE(notifier.state().hasChanges());

    runTask(notifier.confirmUpdate());
    EXPECT_TRUE(postedSettingKeys().isEmpty());
}

TEST_F(ChattingPolicyStateTest, OnlyTheChangedPolicyIsSentAndTheGatesFollowTheReload) {
    start();
    watchSettings();
    ChattingPolicyNotifier& notifier = openPolicy();
    EXPECT_TRUE(container_->read(canAddOwnerToGroupProvider));
    // Taken after both first reads, so that only loads caused by the save are counted.
    const int loadsBefore = settingsLoads();

    notifier.toggleTransparency(false);
    runTask(notifier.confirmUpdate());
    EXPECT_EQ(postedSettingKeys(), QStringList{"transparency_policy"});
    EXPECT_EQ(describeState(notifier.state()), "non_restrict/non_restrict privacy/privacy");
    EXPECT_TRUE(notifier.state().justSucceeded);
    EXPECT_FALSE(notifier.state().isSaving);
    // The gate turns only when the reloaded settings arrive, which can be after the save task has
    // ended.
    ASSERT_TRUE(waitFor([&] { return !container_->read(canAddOwnerToGroupProvider); }));
    EXPECT_EQ(settingsLoads(), loadsBefore + 1);
}

TEST_F(ChattingPolicyStateTest, ASavedRestrictionStopsAStaffMemberFromChattingUpwards) {
    // start() builds the session from roleKey_, so the role must be set first.
    roleKey_ = QStringLiteral("staff");
    start();
    ProviderSubscription gate =
        container_->listen(canStartDirectChatProvider(QStringLiteral("supervisor")), [] {});
    // Seeing the gate open first proves that its later closing comes from the save.
    ASSERT_TRUE(
        waitFor([&] { return container_->read(canStartDirectChatProvider("supervisor")); }));
    ChattingPolicyNotifier& notifier = openPolicy();
    notifier.selectMode("restrict");
    runTask(notifier.confirmUpdate());
    EXPECT_EQ(postedSettingKeys(), QStringList{"chatting_policy"});
    ASSERT_TRUE(
        waitFor([&] { return !container_->read(canStartDirectChatProvider("supervisor")); }));
    EXPECT_TRUE(container_->read(isChattingRestrictedProvider));
}

TEST_F(ChattingPolicyStateTest, AFailedChattingUpdateKeepsItsChoiceWhileTransparencyIsAdopted) {
    refusedKeys_ = {"chatting_policy"};
    start();
    watchSettings();
    ChattingPolicyNotifier& notifier = openPolicy();
    const int loadsBefore = settingsLoads();
    notifier.selectMode("restrict");
    notifier.toggleTransparency(false);
    DevLogCapture log;
    runTask(notifier.confirmUpdate());

    // Chatting is sent first, and its refusal does not stop the transparency update.
    EXPECT_EQ(postedSettingKeys(), (QStringList{"chatting_policy", "transparency_policy"}));
    // The refused choice stays beside its old baseline, while the accepted one moves its baseline.
    EXPECT_EQ(describeState(notifier.state()), "restrict/non_restrict privacy/privacy");
    EXPECT_EQ(notifier.state().errorKey, QString("chatting_policy_refused"));
    EXPECT_FALSE(notifier.state().justSucceeded);
    EXPECT_TRUE(notifier.state().hasChanges());
    EXPECT_TRUE(log.lines.contains(
        "ChattingPolicyNotifier: updateSetting (chatting_policy) failed: chatting_policy_refused"));
    // One accepted update out of two is enough for a reload.
    ASSERT_TRUE(waitFor([&] { return settingsLoads() == loadsBefore + 1; }));

    // The choice can be saved again once the server takes it.
    refusedKeys_.clear();
    runTask(notifier.confirmUpdate());
    // The list still holds the two earlier posts, so only its last entry shows what the retry
    // sent.
    EXPECT_EQ(postedSettingKeys().last(), "chatting_policy");
    EXPECT_EQ(describeState(notifier.state()), "restrict/restrict privacy/privacy");
    EXPECT_TRUE(notifier.state().justSucceeded);
}

TEST_F(ChattingPolicyStateTest, BothUpdatesFailingSendNoReloadAndReportTheLastFailure) {
    refusedKeys_ = {"chatting_policy", "transparency_policy"};
    start();
    watchSettings();
    ChattingPolicyNotifier& notifier = openPolicy();
    const int loadsBefore = settingsLoads();
    notifier.selectMode("restrict");
    notifier.toggleTransparency(false);
    runTask(notifier.confirmUpdate());
    // The updates run in order, so the transparency message replaces the chatting one.
    EXPECT_EQ(notifier.state().errorKey, QString("transparency_policy_refused"));
    EXPECT_EQ(describeState(notifier.state()), "restrict/non_restrict privacy/transparency");
    // A request that must not happen cannot be waited for, so the loop gets a few turns to let a
    // stray reload appear.
    settle();
    EXPECT_EQ(settingsLoads(), loadsBefore);
}

TEST_F(ChattingPolicyStateTest, AReplyWithoutAValueConfirmsTheChoiceAndAnUnknownOneRestricts) {
    struct Case {
        const char* name;
        bool withoutValue;
        std::optional<QString> echoed;
        QString page;
    };
    // The reply decides the saved value when it has one: "wide_open" is unknown, so both choice
    // and baseline become "restrict" although "non_restrict" was chosen. Without a value the
    // choice itself is adopted.
    const Case cases[] = {
        {"echoed", false, std::nullopt, "non_restrict/non_restrict transparency/transparency"},
        {"no value", true, std::nullopt, "non_restrict/non_restrict transparency/transparency"},
        {"unknown value", false, QStringLiteral("wide_open"),
         "restrict/restrict transparency/transparency"},
    };
    for (const Case& c : cases) {
        // The previous row's post left "non_restrict" in the store. Without this reset the choice
        // below would be no change and nothing would be sent.
        settings_ = {{"chatting_policy", "restrict"}};
        echoWithoutValue_ = c.withoutValue;
        echoedValue_ = c.echoed;
        start();
        ChattingPolicyNotifier& notifier = openPolicy();
        notifier.selectMode("non_restrict");
        runTask(notifier.confirmUpdate());
        EXPECT_EQ(describeState(notifier.state()), c.page) << c.name;
        EXPECT_TRUE(notifier.state().justSucceeded) << c.name;
        subscription_ = {};
        container_.reset();
    }
}

TEST_F(ChattingPolicyStateTest, ASecondPressDuringTheSaveDoesNothingAndLeavingKeepsTheSave) {
    start();
    watchSettings();
    ChattingPolicyNotifier& notifier = openPolicy();
    const int loadsBefore = settingsLoads();
    holdSettingPosts_ = true;
    notifier.selectMode("restrict");
    // The task is started without waiting for its end, since its reply is held back until
    // releaseSettingPosts().
    TaskResult<void> first(notifier.confirmUpdate());
    EXPECT_TRUE(notifier.state().isSaving);
    // Both choices and the second confirm fall within the save and must be ignored; the single
    // "chatting_policy" post checked below proves it.
    notifier.selectMode("non_restrict");
    notifier.toggleTransparency(false);
    runTask(notifier.confirmUpdate());
    ASSERT_TRUE(waitFor([&] { return heldSettingPosts_.size() == 1; }));

    // The page goes; the save holds the notifier until it has ended.
    subscription_ = {};
    settle();
    EXPECT_TRUE(container_->exists(chattingPolicyProvider));
    releaseSettingPosts();
    ASSERT_TRUE(waitFor([&] { return first.isDone(); }));
    EXPECT_EQ(postedSettingKeys(), QStringList{"chatting_policy"});
    ASSERT_TRUE(waitFor([&] { return settingsLoads() == loadsBefore + 1; }));
    ASSERT_TRUE(waitFor([&] { return container_->read(isChattingRestrictedProvider); }));
    // With the save over and no listener left, the provider may go, but only after the loop has
    // turned.
    settle();
    EXPECT_FALSE(container_->exists(chattingPolicyProvider));
}
