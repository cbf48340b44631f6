/*
 * Checks the state behind the AI behaviour screens without their widgets: paged lists, options,
 * the form and its submit, deletion, user assignment and the avatar choice. A test seeds the fake
 * server, calls startWith, subscribes to a provider and then runs notifier calls, comparing the
 * resulting state with the requests the server recorded. Subscriptions matter throughout, because
 * a provider nobody listens to can be disposed and lose its state. Time moves only when a test
 * advances it, which is how uploads are caught halfway.
 */
#include "ai_behavior_fixture.h"
#include "dev_log_capture.h"

#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/ai_behavior_form_notifier.h"
#include "features/ai_api/presentation/ai_behavior_providers.h"
#include "features/ai_api/presentation/change_avatar_notifier.h"
#include "framework/async/coro.h"

#include <QTemporaryDir>

namespace {

QStringList names(const AiBehaviorsState& state) {
    QStringList out;
    for (const AiBehavior& behavior : state.items) {
        out << behavior.name;
    }
    return out;
}

AiBehavior behaviorNamed(const QString& id, const QString& name) {
    AiBehavior behavior;
    behavior.id = id;
    behavior.name = name;
    return behavior;
}

} // namespace

// Adds helpers that subscribe before they read, so that a notifier keeps its state from one call
// to the next within a test.
class AiBehaviorStateTest : public AiBehaviorFixture {
protected:
    // One subscription per status is kept, made on first use. It belongs to the current container,
    // so a test that builds a second one has to clear `subscriptions_` first.
    AiBehaviorsNotifier& list(AiBehaviorStatus status = AiBehaviorStatus::active) {
        if (!subscriptions_.contains(int(status))) {
            subscriptions_.insert(int(status),
                                  std::make_shared<ProviderSubscription>(
                                      container_->listen(aiBehaviorsProvider(status), [] {})));
        }
        return container_->read(aiBehaviorsProvider(status));
    }
    // Waits for the first page if needed, then returns a reference into the notifier's state. Call
    // it again after an operation instead of relying on a reference taken before.
    const AiBehaviorsState& loaded(AiBehaviorStatus status = AiBehaviorStatus::active) {
        AiBehaviorsNotifier& notifier = list(status);
        EXPECT_TRUE(waitFor([&] { return !notifier.state().isLoading(); }));
        return notifier.state().value();
    }
    // The form code looks quota options up synchronously, so they must have arrived before a limit
    // is resolved or a form is seeded. A failed ASSERT here leaves only this helper; the calling
    // test goes on.
    void loadQuotaOptions() {
        quotaSubscription_ = container_->listen(quotaOptionsProvider, [] {});
        ASSERT_TRUE(waitFor([&] { return !loadedQuotaOptions(*container_).isEmpty(); }));
    }
    // Subscribes only while no form subscription is active. To move to another key, reset
    // `formSubscription_` first, otherwise the new form is read without a listener.
    AiBehaviorFormUiNotifier& form(quintptr key = 0) {
        if (!formSubscription_.isActive()) {
            formSubscription_ = container_->listen(aiBehaviorFormUiProvider(key), [] {});
        }
        return container_->read(aiBehaviorFormUiProvider(key));
    }

    // As members of the derived class, the subscriptions are destroyed before the inherited
    // `container_` member.
    QHash<int, std::shared_ptr<ProviderSubscription>> subscriptions_;
    ProviderSubscription quotaSubscription_;
    ProviderSubscription formSubscription_;
};

// 32 rows make pages of 15, 15 and 2. The third loadMore comes after the last page and must send
// nothing, which the list of asked pages proves.
TEST_F(AiBehaviorStateTest, PagesOfFifteenAreAppendedUntilTheLastPage) {
    seedActive(32);
    startWith();
    EXPECT_EQ(loaded().items.size(), 15);
    EXPECT_TRUE(loaded().hasMore);
    runTask(list().loadMore());
    runTask(list().loadMore());
    const AiBehaviorsState& all = loaded();
    EXPECT_EQ(all.items.size(), 32);
    EXPECT_FALSE(all.hasMore);
    EXPECT_EQ(all.items.last().name, QStringLiteral("Behavior 32"));
    runTask(list().loadMore());
    EXPECT_EQ(pagesAsked("active"), (QList<int>{1, 2, 3}));
}

TEST_F(AiBehaviorStateTest, HasMoreFollowsTheNextLinkWhenTheMetaHasNoLastPage) {
    // The landed rule: an explicit next link wins; otherwise current below last.
    struct Case {
        const char* name;
        QJsonObject reply;
        bool hasMore;
    };
    const QJsonArray one{gem("x1", "Only")};
    // The first case has a current page but no last page, so the link alone decides. The last two
    // have no links and fall to the comparison: 1 < 1 is false, 1 < 2 is true.
    const QList<Case> cases{
        {"next link at the last page",
         QJsonObject{{"data", one},
                     {"meta", QJsonObject{{"current_page", 1}}},
                     {"links", QJsonObject{{"next", "https://api/gems?page=2"}}}},
         true},
        {"null next link",
         QJsonObject{{"data", one}, {"links", QJsonObject{{"next", QJsonValue::Null}}}}, false},
        {"equal pages",
         QJsonObject{{"data", one}, {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}},
         false},
        {"below the last page",
         QJsonObject{{"data", one}, {"meta", QJsonObject{{"current_page", 1}, {"last_page", 2}}}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the place of the fixture's paging route, so each case controls the whole reply
        // body.
        h_.backend.on("GET", "/gems", [reply = c.reply](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, reply);
        });
        startWith();
        EXPECT_EQ(loaded().hasMore, c.hasMore);
        // The order matters: subscriptions end while their container still exists, and the emptied
        // map makes list() subscribe again in the next round.
        subscriptions_.clear();
        container_.reset();
    }
}

TEST_F(AiBehaviorStateTest, AFailedPageIsHeldAndRetriedWithTheSamePageNumber) {
    seedActive(32);
    // Only the first request for page 2 fails. The failure therefore hits loadMore, not the
    // initial load, and the retry finds a working server.
    failingPages_ = {2};
    DevLogCapture log;
    startWith();
    loaded();
    runTask(list().loadMore());
    EXPECT_EQ(loaded().loadMoreError, QStringLiteral("Server busy"));
    EXPECT_FALSE(loaded().isLoadingMore);
    EXPECT_EQ(loaded().items.size(), 15);
    EXPECT_TRUE(log.lines.join('\n').contains("loadMore failed on page 2"));
    // Held: no further page until the retry clears it.
    runTask(list().loadMore());
    // Still two requests: the loadMore just before this was refused because an error is held.
    EXPECT_EQ(pagesAsked("active"), (QList<int>{1, 2}));
    runTask(list().retryLoadMore());
    // Page 2 appears twice and page 3 not at all, so the failure did not advance the page counter.
    // The 30 rows that follow also show that page 2 was added once.
    EXPECT_EQ(pagesAsked("active"), (QList<int>{1, 2, 2}));
    EXPECT_EQ(loaded().items.size(), 30);
    EXPECT_FALSE(loaded().loadMoreError);
}

TEST_F(AiBehaviorStateTest, LocalEditsPatchTheLoadedListOnlyAndWaitForData) {
    seedActive(3);
    inactive_.append(gem("i1", "Retired"));
    startWith();
    // Before the first page arrives the edit is dropped.
    list().addLocally(behaviorNamed("early", "Too early"));
    // Both lists are loaded before the edits, so an unchanged inactive list means the edits are
    // kept apart by status, not that it had no data to patch.
    loaded();
    loaded(AiBehaviorStatus::inactive);
    list().addLocally(behaviorNamed("n1", "Fresh"));
    list().replaceLocally(behaviorNamed("a2", "Renamed"));
    list().removeLocally(QStringLiteral("a3"));
    // A new behaviour goes to the front, a replaced one keeps its place, and "Too early" is absent
    // because it was dropped before the load.
    EXPECT_EQ(names(loaded()), (QStringList{"Fresh", "Behavior 1", "Renamed"}));
    EXPECT_EQ(names(loaded(AiBehaviorStatus::inactive)), (QStringList{"Retired"}));
}

TEST_F(AiBehaviorStateTest, QuotaOptionsFailureGivesAnEmptyList) {
    h_.backend.on("GET", "/llm/quota-options", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(500, QJsonObject{{"message", "down"}});
    });
    startWith();
    auto sub = container_->listen(quotaOptionsProvider, [] {});
    ASSERT_TRUE(
        waitFor([&] { return !container_->read(quotaOptionsProvider).state().isLoading(); }));
    // Loading also ends on an error, so hasValue() is what shows that the failure was turned into
    // an empty list.
    EXPECT_TRUE(container_->read(quotaOptionsProvider).state().hasValue());
    EXPECT_TRUE(container_->read(quotaOptionsProvider).state().value().isEmpty());
}

TEST_F(AiBehaviorStateTest, BehaviorOptionsFailureGivesNoCategories) {
    optionsStatus_ = 500;
    startWith();
    // The subscription stays in a local for the whole test, so the state read after the wait is
    // the one that was loaded.
    auto sub = container_->listen(botBehaviorOptionsProvider, [] {});
    ASSERT_TRUE(
        waitFor([&] { return !container_->read(botBehaviorOptionsProvider).state().isLoading(); }));
    const auto& value = container_->read(botBehaviorOptionsProvider).state();
    // Stops here if there is no value, since the next line reads it.
    ASSERT_TRUE(value.hasValue());
    EXPECT_TRUE(value.value().categories.isEmpty());
}

TEST_F(AiBehaviorStateTest, FormRulesOverItsEdgeCases) {
    startWith();
    loadQuotaOptions();
    AiBehaviorFormUiNotifier& f = form();
    // Spaces only keep "Next" off.
    f.setName("   ");
    f.setDescription("  ");
    f.setTone("friendly");
    f.setWorkingStyle("concise");
    EXPECT_FALSE(f.state().canAdvanceFromIdentity());
    f.setName(" Helper ");
    // The name is filled now, but the description is still only spaces; both must hold text.
    EXPECT_FALSE(f.state().canAdvanceFromIdentity());
    f.setDescription("Do it");
    EXPECT_TRUE(f.state().canAdvanceFromIdentity());

    // X/m1, Y/m2, back to X restores m1; the payload keeps the order X, Y.
    f.setUsageLimit("100k");
    // Models are remembered per provider, so each setModel below belongs to the provider chosen
    // just before it.
    f.setProvider("chatgpt");
    f.setModel("gpt-4o");
    f.setProvider("claude");
    f.setModel("claude-haiku");
    f.setProvider("chatgpt");
    EXPECT_EQ(f.state().modelKey, QStringLiteral("gpt-4o"));
    // A provider picked without a model sends nothing for it.
    f.setProvider("gemini");
    // A model was never chosen for this provider, so the key is empty and does not carry over
    // "gpt-4o".
    EXPECT_FALSE(f.state().modelKey);
    // An inactive provider keeps its model and goes out disabled.
    f.setProviderEnabled("claude", false);
    const QList<AiBehaviorProviderPayload> payload =
        ai_behavior_form_submit::buildProvidersPayload(*container_, f.state());
    // Three providers were picked but only two have a model, so two entries go out. The ASSERT
    // also protects the indexing below.
    ASSERT_EQ(payload.size(), 2);
    EXPECT_EQ(payload[0].provider, QStringLiteral("chatgpt"));
    EXPECT_EQ(payload[0].model, QStringLiteral("gpt-4o"));
    EXPECT_TRUE(payload[0].enabled);
    EXPECT_EQ(payload[1].provider, QStringLiteral("claude"));
    EXPECT_EQ(payload[1].model, QStringLiteral("claude-haiku"));
    EXPECT_FALSE(payload[1].enabled);
    // The form has a single usage limit and it is copied to each entry: "100k" becomes 100000,
    // also for the disabled provider.
    for (const AiBehaviorProviderPayload& entry : payload) {
        EXPECT_EQ(entry.quota, 100000);
    }
    // The unlimited option resolves to none everywhere.
    f.setUsageLimit("unlimited");
    for (const AiBehaviorProviderPayload& entry :
         ai_behavior_form_submit::buildProvidersPayload(*container_, f.state())) {
        EXPECT_FALSE(entry.quota);
    }
    // An empty result here stands for no limit.
    EXPECT_FALSE(ai_behavior_form_submit::resolveQuotaValue(*container_, f.state().usageLimit));
}

TEST_F(AiBehaviorStateTest, SeedingFromALoadedBehavior) {
    startWith();
    loadQuotaOptions();
    const QList<QuotaOption> options = loadedQuotaOptions(*container_);
    // With `withProviders` false the field stays unset, which differs from an empty list of
    // providers.
    const auto detail = [](QList<AiBehaviorProviderDetail> providers, bool withProviders = true) {
        AiBehavior behavior;
        behavior.id = "g1";
        behavior.name = "Seeded";
        behavior.instruction = "Help";
        behavior.tone = QStringList{"formal", "friendly"};
        behavior.workingStyle = "detailed";
        if (withProviders) {
            behavior.providers = providers;
        }
        return behavior;
    };
    struct Case {
        const char* name;
        AiBehavior behavior;
        std::optional<QString> provider;
        std::optional<QString> model;
        std::optional<QString> usageLimit;
    };
    // Each entry lists provider, model, quota, whether it is attachable and whether it is enabled.
    // In the first case "chatgpt" is second but attachable, so it is chosen over "claude". Quotas
    // map back to option keys by value: 1000000 gives "1m", while 750000 matches none and leaves
    // the limit empty.
    const QList<Case> cases{
        {"first attachable entry preferred",
         detail({{"claude", "claude-haiku", 1000000, false, true},
                 {"chatgpt", "gpt-4o", 100000, true, false}}),
         "chatgpt", "gpt-4o", "100k"},
        {"no attachable entry: the first",
         detail({{"claude", "claude-haiku", 1000000, false, true}}), "claude", "claude-haiku",
         "1m"},
        {"no providers", detail({}, false), std::nullopt, std::nullopt, std::nullopt},
        {"quota matching no option", detail({{"chatgpt", "gpt-4o", 750000, true, true}}), "chatgpt",
         "gpt-4o", std::nullopt},
        {"unlimited quota", detail({{"chatgpt", "gpt-4o", std::nullopt, true, true}}), "chatgpt",
         "gpt-4o", "unlimited"},
    };
    quintptr key = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh form, because a form that is already seeded ignores another
        // seed. Dropping the old subscription lets form() listen to the new key.
        formSubscription_ = {};
        AiBehaviorFormUiNotifier& f = form(key++);
        f.seedFromDetail(c.behavior, options);
        const AiBehaviorFormUiState& s = f.state();
        EXPECT_EQ(s.provider, c.provider);
        EXPECT_EQ(s.modelKey, c.model);
        EXPECT_EQ(s.usageLimit, c.usageLimit);
        // The behaviour carries two tones, and the form takes the first.
        EXPECT_EQ(s.tone, QStringLiteral("formal"));
        // Seeding also sets the baseline that later edits are compared with, so a form just seeded
        // has no changes.
        EXPECT_FALSE(s.hasChanges());
        ASSERT_TRUE(s.baseline);
    }
    // Seeding twice changes nothing; the disabled flag is kept for its provider.
    formSubscription_ = {};
    AiBehaviorFormUiNotifier& f = form(key++);
    // In this case the "chatgpt" entry is attachable but disabled, so it is selected and still
    // shows as off.
    f.seedFromDetail(cases[0].behavior, options);
    EXPECT_FALSE(f.state().isProviderEnabled("chatgpt"));
    f.seedFromDetail(cases[1].behavior, options);
    // The second seed named "claude"; the provider staying "chatgpt" shows that it was ignored.
    EXPECT_EQ(f.state().provider, QStringLiteral("chatgpt"));
    // An edit undone with other surrounding spaces is no change.
    f.setName("Seeded plus");
    EXPECT_TRUE(f.state().hasChanges());
    f.setName("  Seeded ");
    EXPECT_FALSE(f.state().hasChanges());
    f.setProviderEnabled("chatgpt", true);
    // Switching a provider on counts as a change, since the baseline holds it as off.
    EXPECT_TRUE(f.state().hasChanges());
    // A provider in neither remembered map is not compared.
    f.setProviderEnabled("chatgpt", false);
    f.setProviderEnabled("gemini", false);
    // "chatgpt" is back at its baseline value. "gemini" is off as well, but it has no remembered
    // entry, so it does not count.
    EXPECT_FALSE(f.state().hasChanges());
}

TEST_F(AiBehaviorStateTest, SubmitSendsTheTrimmedFormAndPatchesTheActiveList) {
    seedActive(2);
    startWith();
    loaded();
    loadQuotaOptions();
    AiBehaviorFormUiNotifier& f = form();
    f.setName("  Planner ");
    f.setDescription(" Plan ");
    f.setTone("formal");
    f.setWorkingStyle("concise");
    f.setUsageLimit("unlimited");
    // Keeps the submit notifier alive, so that the error from the refused save can still be read
    // afterwards.
    auto formSub = container_->listen(aiBehaviorFormProvider, [] {});
    bool closed = false;
    // The empty optional makes this a create, which is why the request goes to "/gems" without an
    // id.
    runTask(ai_behavior_form_submit::submitAiBehavior(
        *container_, std::nullopt, [&closed] { closed = true; }, f.state()));
    EXPECT_TRUE(closed);
    const QJsonObject body = lastBody("POST", "/gems");
    EXPECT_EQ(body["name"], "Planner");
    EXPECT_EQ(body["instruction"], "Plan");
    EXPECT_EQ(body["tone"], QJsonArray{"formal"});
    // isNull() is false for a missing key, so this also requires that `quota` is sent explicitly
    // as null.
    EXPECT_TRUE(body["quota"].isNull());
    // No provider was picked, yet the key goes out with an empty list.
    EXPECT_EQ(body["providers"], QJsonArray{});
    // The fake server does not add saved rows to its list, so "Planner" in front comes from the
    // local patch. With the two seeded rows that makes three.
    EXPECT_EQ(loaded().items.first().name, QStringLiteral("Planner"));

    // A failure keeps the list and holds the message.
    writeStatus_ = 422;
    closed = false;
    runTask(ai_behavior_form_submit::submitAiBehavior(
        *container_, std::nullopt, [&closed] { closed = true; }, f.state()));
    // The close callback runs only after a successful save, so the form stays open with its error.
    EXPECT_FALSE(closed);
    EXPECT_EQ(container_->read(aiBehaviorFormProvider).state().error,
              QStringLiteral("The name has already been taken."));
    // Three as before: the two seeded rows and the one saved earlier.
    EXPECT_EQ(loaded().items.size(), 3);
}

TEST_F(AiBehaviorStateTest, DeletionDropsTheBehaviorFromTheActiveListWhenLoaded) {
    seedActive(3);
    startWith();
    auto sub = container_->listen(aiBehaviorDeleteProvider, [] {});
    // Not loaded yet: the deletion still succeeds.
    EXPECT_EQ(runTask(container_->read(aiBehaviorDeleteProvider).deleteBehavior("a1")), true);
    loaded();
    EXPECT_EQ(runTask(container_->read(aiBehaviorDeleteProvider).deleteBehavior("a2")), true);
    // "Behavior 1" is still listed because the fake server keeps deleted rows and the first
    // deletion ran before there was a list to patch. Only "a2", deleted after the load, is gone.
    EXPECT_EQ(names(loaded()), (QStringList{"Behavior 1", "Behavior 3"}));
    deleteStatus_ = 409;
    EXPECT_EQ(runTask(container_->read(aiBehaviorDeleteProvider).deleteBehavior("a3")), false);
    EXPECT_EQ(container_->read(aiBehaviorDeleteProvider).state().error,
              QStringLiteral("Cannot delete"));
    // A refused deletion must leave the row in place, so "Behavior 3" stays.
    EXPECT_EQ(loaded().items.size(), 2);
}

TEST_F(AiBehaviorStateTest, AssignmentAndRemovalAnswerWhetherTheServerAccepted) {
    startWith();
    auto sub = container_->listen(aiBehaviorAssignUsersProvider, [] {});
    AiBehaviorAssignUsersNotifier& n = container_->read(aiBehaviorAssignUsersProvider);
    EXPECT_EQ(runTask(n.submit("g1", {"7", "8"})), true);
    // The ids go out as strings in the order given.
    EXPECT_EQ(lastBody("POST", "/gems/g1/users")["user_ids"], (QJsonArray{"7", "8"}));
    EXPECT_EQ(runTask(n.detach("g1", "7")), true);
    // Removal names the user in the path, so it is checked by counting requests and not by a body.
    EXPECT_EQ(h_.backend.requestsTo("/gems/g1/users/7", "DELETE").size(), 1);
    assignStatus_ = 403;
    EXPECT_EQ(runTask(n.submit("g1", {"7"})), false);
    EXPECT_EQ(n.state().error, QStringLiteral("Assign failed"));
    // A refusal must also end the loading state, or the next attempt would be ignored as a second
    // save.
    EXPECT_FALSE(n.state().isLoading);
}

TEST_F(AiBehaviorStateTest, ASecondSaveWhileOneIsOutSendsNothing) {
    startWith();
    auto formSub = container_->listen(aiBehaviorFormProvider, [] {});
    auto assignSub = container_->listen(aiBehaviorAssignUsersProvider, [] {});
    AiBehaviorFormNotifier& behaviors = container_->read(aiBehaviorFormProvider);
    AiBehaviorAssignUsersNotifier& members = container_->read(aiBehaviorAssignUsersProvider);
    struct Case {
        const char* what;
        QByteArray method;
        QString path;
        std::function<QCoro::Task<void>()> save;
    };
    // The lambdas are coroutines and reach their captures through the closure object, so `cases`
    // has to outlive the tasks started from it. Waiting for both tasks inside the loop keeps to
    // that.
    const Case cases[] = {
        {"a new behaviour", "POST", "/gems",
         [&]() -> QCoro::Task<void> {
             QCoro::Task<std::optional<AiBehavior>> saving = behaviors.submit(
                 std::nullopt, std::nullopt, "Planner", {}, std::nullopt, {}, std::nullopt);
             co_await saving;
         }},
        {"an assignment", "POST", "/gems/g1/users",
         [&]() -> QCoro::Task<void> {
             QCoro::Task<bool> saving = members.submit("g1", {"7"});
             co_await saving;
         }},
        {"a removal", "DELETE", "/gems/g1/users/7",
         [&]() -> QCoro::Task<void> {
             QCoro::Task<bool> saving = members.detach("g1", "7");
             co_await saving;
         }},
    };
    for (const Case& c : cases) {
        // Both saves start before either reply is handled, so the second call meets the first one
        // still under way.
        TaskResult<void> first(c.save());
        TaskResult<void> second(c.save());
        ASSERT_TRUE(waitFor([&] { return first.isDone() && second.isDone(); })) << c.what;
        // The removal uses the same notifier as the assignment before it. Its one request
        // therefore also shows that the guard is released once a save has ended.
        EXPECT_EQ(h_.backend.requestsTo(c.path, c.method).size(), 1) << c.what;
    }
}

TEST_F(AiBehaviorStateTest, AvatarChoiceHasChangesOnlyForANewIdOrType) {
    struct Case {
        const char* name;
        ChangeAvatarState state;
        bool hasChanges;
    };
    // All cases start from an opening choice of "av-1" as an avatar and differ only in what was
    // picked since.
    ChangeAvatarState base;
    base.initialId = "av-1";
    base.initialProfileType = BotProfileType::avatar;
    ChangeAvatarState same = base;
    same.predefinedId = "av-1";
    same.activeSource = AvatarSource::predefined;
    ChangeAvatarState other = same;
    other.predefinedId = "av-2";
    // The id equals the opening one, but it comes from an upload, so the profile type differs and
    // that alone is a change.
    ChangeAvatarState sameIdAsUpload = base;
    sameIdAsUpload.customId = "av-1";
    sameIdAsUpload.activeSource = AvatarSource::custom;
    // A local path without an id is not yet something to save, so it does not count as a change.
    ChangeAvatarState uploading = base;
    uploading.activeSource = AvatarSource::custom;
    uploading.customPath = "/tmp/x.png";
    const QList<Case> cases{{"nothing chosen", base, false},
                            {"the opening choice", same, false},
                            {"another avatar", other, true},
                            {"same id as an upload", sameIdAsUpload, true},
                            {"upload without an id", uploading, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.state.hasChanges(), c.hasChanges);
    }
    // With the id set, only the running upload still blocks the update.
    uploading.customId = "up-1";
    uploading.isUploading = true;
    EXPECT_FALSE(uploading.canUpdate());

    // These arguments key the avatar provider, so equal ones must hash alike to reach the same
    // notifier. Different hashes for different arguments are not needed for correct lookup; the
    // last check pins them for this pair, which differs only in the profile type.
    const ChangeAvatarArgs a{QStringLiteral("p"), QStringLiteral("1"), BotProfileType::avatar};
    ChangeAvatarArgs b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.profileType = BotProfileType::attachment;
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
}

TEST_F(AiBehaviorStateTest, PickAndUploadAsksForOneSmallImageAndKeepsTheUploadId) {
    startWith();
    const ChangeAvatarArgs args{std::nullopt, std::nullopt, std::nullopt};
    auto sub = container_->listen(changeAvatarProvider(args), [] {});
    ChangeAvatarNotifier& n = container_->read(changeAvatarProvider(args));

    // Cancelled: nothing changes.
    runTask(n.pickAndUploadCustom());
    EXPECT_EQ(n.state(), ChangeAvatarState{});
    // Quality 80 within a box of 1024 by 1024, recorded although the pick was cancelled.
    EXPECT_EQ(picker_->asked.first(), (QList<int>{80, 1024, 1024}));

    // A picker fault becomes the pick error.
    picker_->fail = true;
    runTask(n.pickAndUploadCustom());
    ASSERT_TRUE(n.state().error);
    EXPECT_EQ(n.state().error->kind, AvatarError::Kind::pickFailed);
    // Clears the fault so that it cannot be mistaken for the outcome of the uploads below.
    n.clearError();

    picker_->fail = false;
    picker_->path = "/home/u/Pictures/me.png";
    // Held in a TaskResult and not run to its end, because the upload waits for the clock and the
    // state in between is what is checked next.
    TaskResult<void> upload(n.pickAndUploadCustom());
    ASSERT_TRUE(waitFor([&] { return n.state().isUploading; }));
    EXPECT_EQ(n.state().customPath, QStringLiteral("/home/u/Pictures/me.png"));
    EXPECT_FALSE(n.state().canUpdate());
    // A second tap during the upload is ignored.
    runTask(n.pickAndUploadCustom());
    // Three picks so far: the cancelled one, the faulty one and the running one. The ignored tap
    // did not even open the picker.
    EXPECT_EQ(picker_->asked.size(), 3);
    h_.time.advance(1000);
    ASSERT_TRUE(waitFor([&] { return upload.isDone(); }));
    EXPECT_EQ(uploads_->calls.first().typeOverride, FileUploadType::botBehaviorProfile);
    EXPECT_EQ(n.state().customId, QStringLiteral("up-1"));
    // The local path served as the preview until now; success replaces it with the uploaded
    // address.
    EXPECT_EQ(n.state().customPath, QStringLiteral("https://files.example/up-1.png"));
    EXPECT_TRUE(n.state().canUpdate());

    // A refused upload keeps the preview without an id.
    uploads_->failure = QStringLiteral("File type not allowed");
    // The picker still returns the same path, so this attempt gets as far as the upload and fails
    // only there.
    TaskResult<void> refused(n.pickAndUploadCustom());
    ASSERT_TRUE(waitFor([&] { return n.state().isUploading; }));
    h_.time.advance(1000);
    ASSERT_TRUE(waitFor([&] { return refused.isDone(); }));
    ASSERT_TRUE(n.state().error);
    EXPECT_EQ(n.state().error->message, QStringLiteral("File type not allowed"));
    // "up-1" from the earlier upload must be gone too, or the update would save the old image
    // under the new preview.
    EXPECT_FALSE(n.state().customId);
    EXPECT_FALSE(n.state().canUpdate());
}

TEST_F(AiBehaviorStateTest, AnUploadEndingAfterTheSheetClosedIsDropped) {
    startWith();
    const ChangeAvatarArgs args{std::nullopt, std::nullopt, std::nullopt};
    // Kept behind a pointer so the test can end the subscription halfway, as closing the sheet
    // does.
    auto sub = std::make_unique<ProviderSubscription>(
        container_->listen(changeAvatarProvider(args), [] {}));
    picker_->path = "/tmp/me.png";
    TaskResult<void> upload(container_->read(changeAvatarProvider(args)).pickAndUploadCustom());
    // Waits until the upload itself has begun; ending the subscription sooner would test the
    // picking step instead.
    ASSERT_TRUE(waitFor([&] { return !uploads_->calls.isEmpty(); }));
    sub.reset();
    settle();
    // Without a listener the provider is disposed while its upload is still waiting for the clock.
    EXPECT_FALSE(container_->exists(changeAvatarProvider(args)));
    h_.time.advance(1000);
    EXPECT_TRUE(waitFor([&] { return upload.isDone(); }));
    // The late answer must neither throw on the disposed notifier nor, as the next check shows,
    // bring the provider back.
    EXPECT_FALSE(upload.hasFailed());
    EXPECT_FALSE(container_->exists(changeAvatarProvider(args)));
}
