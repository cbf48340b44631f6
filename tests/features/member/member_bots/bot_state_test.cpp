/*
 * Drives the bot form, the attach toggle, the staged assignment and the bot list providers
 * directly, without building widgets, and checks both their state and the requests that reach a
 * fake backend. A test registers its replies, holds a subscription to the provider in a local,
 * acts on the notifier and then waits for a task or a condition. Several waits end only when the
 * test moves the fixture's clock by hand, so the order of clock steps and checks matters. The
 * expected request bodies are the core of most tests: they fix which fields or conversation slugs
 * are sent, and which are left out.
 */
#include "bot_fixture.h"
#include "dev_log_capture.h"

#include "features/member/presentation/providers/bot_assign_notifier.h"
#include "features/member/presentation/providers/bot_form_notifier.h"
#include "features/member/presentation/providers/bot_providers.h"
#include "features/member/presentation/providers/bot_toggle_notifier.h"

#include "framework/async/coro.h"

#include <gtest/gtest.h>

namespace {

// The starting point for edits. It says that a secret exists but carries no secret text, so the
// form's secret begins empty and counts as changed only once something is typed.
CompanyBot editedBot() {
    CompanyBot bot;
    bot.id = "b1";
    bot.userId = "u-b1";
    bot.name = "Monitor";
    bot.description = "Watches builds";
    bot.webhookUrl = "https://hooks.example.com/webhook";
    bot.hasWebhookSecret = true;
    return bot;
}

// Works on the plain state struct, with no container or backend. hasChanges and canSubmit are
// checked apart because they can differ: a blank name is a change, yet it can't be submitted.
TEST(BotFormRulesTest, SubmitNeedsANameAndForAnEditAChange) {
    BotFormState edit;
    edit.botId = "b1";
    edit.initial = {"Monitor", "Watches", "https://h.example.com", ""};
    struct Case {
        const char* name;
        std::function<void(BotFormState&)> change;
        bool hasChanges;
        bool canSubmit;
    };
    // Names are compared without surrounding blanks: " Monitor  " still equals "Monitor", so that
    // row has no changes. A typed secret or an uploaded picture is enough on its own to allow a
    // submit.
    const Case cases[] = {
        {"unchanged edit", [](BotFormState&) {}, false, false},
        {"blanks added around the name", [](BotFormState& s) { s.values.name = " Monitor  "; },
         false, false},
        {"secret typed", [](BotFormState& s) { s.values.secretCode = "abc"; }, true, true},
        {"picture uploaded", [](BotFormState& s) { s.pendingUploadId = "up-1"; }, true, true},
        {"name changed", [](BotFormState& s) { s.values.name = "Watcher"; }, true, true},
        {"blank name", [](BotFormState& s) { s.values.name = "   "; }, true, false},
        {"name changed while a picture uploads",
         [](BotFormState& s) {
             // The new name alone would allow a submit, as the case before shows, so the running
             // upload is what blocks it here.
             s.values.name = "Watcher";
             s.isUploadingPhoto = true;
         },
         true, false},
        {"create with a name",
         [](BotFormState& s) {
             // Without an id the state is a create, so the same starting object serves both kinds
             // of form.
             s.botId.reset();
             s.values = {"Watcher", "", "", ""};
         },
         true, true},
        {"create with a blank name",
         [](BotFormState& s) {
             s.botId.reset();
             s.values = {"  ", "", "", ""};
         },
         true, false},
    };
    for (const Case& c : cases) {
        // Each case works on its own copy. The values are filled from the initial ones because
        // edit never sets them; otherwise the "unchanged edit" case would compare empty fields
        // with "Monitor" and report a change.
        BotFormState state = edit;
        state.values = edit.initial;
        c.change(state);
        EXPECT_EQ(state.hasChanges(), c.hasChanges) << c.name;
        EXPECT_EQ(state.canSubmit(), c.canSubmit) << c.name;
    }
}

// Shares access to the form notifier and a way to run tasks that return nothing. Calls whose
// result matters go through awaitCall in the tests instead.
class BotStateTest : public BotTest {
protected:
    BotFormNotifier& form() { return container->read(botFormProvider); }
    // The caller has to hold the returned subscription for as long as it uses the form. The
    // callback is empty because the tests read the state themselves.
    ProviderSubscription keepForm() {
        return container->listen(botFormProvider, [] {});
    }
    // ASSERT_TRUE returns only from this helper. A task that doesn't finish marks the test as
    // failed, but the test body still runs on to its next line.
    static void finish(QCoro::Task<void> task) { ASSERT_TRUE(runTask(std::move(task), 15000)); }
};

// The name goes out trimmed, while the blank description and the address that was never set are
// missing from the body. The body is compared as text, so one extra field would fail the test.
TEST_F(BotStateTest, CreateSendsOnlyFilledFieldsAndKeepsTheKeyOnlyInTheFormState) {
    // The key arrives in "credentials", beside "data" and not inside it.
    h.backend.onJson("POST", "/bots", 201,
                     QJsonObject{{"data", botJson("b7", "Watcher")},
                                 {"credentials", QJsonObject{{"api_key", "key-fresh-9876"}}}});
    const ProviderSubscription kept = keepForm();
    // Capturing starts before the form is seeded and submitted, so that the lines written by both
    // are covered.
    DevLogCapture log;
    form().seed(std::nullopt);
    form().setName("  Watcher ");
    form().setDescription("   ");
    form().setSecretCode("hook-secret-1");
    ASSERT_TRUE(awaitCall(form().submit()));
    EXPECT_EQ(h.backend.requestsTo("/bots", "POST").last().body,
              R"({"name":"Watcher","webhook_secret":"hook-secret-1"})");
    EXPECT_EQ(form().state().createdApiKey, QString("key-fresh-9876"));
    EXPECT_FALSE(form().state().isSubmitting);
    // The line that must be present proves that the capture worked. Without it, an empty log would
    // also pass the two checks that the key and the secret are absent.
    const QString lines = log.lines.join('\n');
    EXPECT_TRUE(lines.contains("BotFormNotifier: createBot ok: id=b7")) << lines.toStdString();
    EXPECT_FALSE(lines.contains("key-fresh-9876"));
    EXPECT_FALSE(lines.contains("hook-secret-1"));
}

// In an update, a field that was emptied is sent as an empty string, whereas a create leaves it
// out. An untouched field, or a secret left empty, isn't sent at all.
TEST_F(BotStateTest, UpdateSendsChangedFieldsAndTheSecretOnlyWhenTyped) {
    // The reply holds no credentials, which is why createdApiKey stays empty after each update.
    h.backend.onJson("POST", "/bots/{id}", 200, QJsonObject{});
    struct Case {
        const char* name;
        std::function<void(BotFormNotifier&)> edit;
        const char* body;
    };
    // The seeded description is "Watches builds", so setting it to a single blank is a change, and
    // it is sent as "".
    const Case cases[] = {
        {"description emptied", [](BotFormNotifier& f) { f.setDescription(" "); },
         R"({"description":""})"},
        {"name and secret",
         [](BotFormNotifier& f) {
             f.setName("Watcher");
             // The blanks around the secret are gone from the expected body, which has
             // "new-secret".
             f.setSecretCode(" new-secret ");
         },
         R"({"name":"Watcher","webhook_secret":"new-secret"})"},
        {"address emptied, secret left empty", [](BotFormNotifier& f) { f.setUrl(""); },
         R"({"webhook_url":""})"},
    };
    const ProviderSubscription kept = keepForm();
    for (const Case& c : cases) {
        // Seeding again drops what the previous case typed. The canSubmit check right after it
        // shows that no earlier edit is left over.
        form().seed(editedBot());
        EXPECT_FALSE(form().state().canSubmit()) << c.name;
        c.edit(form());
        ASSERT_TRUE(awaitCall(form().submit())) << c.name;
        // Requests pile up across the cases, so only the last one belongs to the current case.
        EXPECT_EQ(h.backend.requestsTo("/bots/b1", "POST").last().body, QByteArray(c.body))
            << c.name;
        EXPECT_EQ(form().state().createdApiKey, std::nullopt) << c.name;
    }
}

// Goes through four picks in a row: an upload that works, one that the server refuses, a pick
// without a file and a picker that fails. Each starts from the state the one before left behind.
TEST_F(BotStateTest, APickedPictureUploadsAtOnceAndAFailedUploadDropsThePreview) {
    const ProviderSubscription kept = keepForm();
    form().seed(editedBot());
    gallery->file = PickedFile{writePicture("bot.png"), "bot.png", 70};
    finish(form().pickAndUploadAvatar("Failed to select image"));
    // The id is there as soon as the pick is finished, before any submit. With no other field
    // changed, it also makes the form submittable.
    EXPECT_EQ(form().state().pendingUploadId, QString("up-1"));
    EXPECT_EQ(form().state().previewPath, gallery->file->path);
    EXPECT_TRUE(form().state().canSubmit());
    EXPECT_EQ(uploadServer->uploads, 1);

    // The picture is still set in the gallery, so the next pick reaches the server and is refused
    // there. The refusal clears the preview and also the id "up-1" from the earlier upload that
    // had worked.
    uploadServer->uploadReply = [](int, const FakeHttpRequest&) {
        return FakeHttpReply::json(422, QJsonObject{{"message", "file_too_large"}});
    };
    finish(form().pickAndUploadAvatar("Failed to select image"));
    EXPECT_EQ(form().state().previewPath, std::nullopt);
    EXPECT_EQ(form().state().pendingUploadId, std::nullopt);
    EXPECT_TRUE(form().state().error.has_value());
    EXPECT_FALSE(form().state().isUploadingPhoto);

    // Clearing the error first lets the next check show that a pick without a file adds none of
    // its own.
    form().clearError();
    gallery->file.reset();
    finish(form().pickAndUploadAvatar("Failed to select image"));
    EXPECT_EQ(form().state().error, std::nullopt);
    // The form reports the message passed in by the caller, not the picker's own "picker broke".
    gallery->failure = "picker broke";
    finish(form().pickAndUploadAvatar("Failed to select image"));
    EXPECT_EQ(form().state().error, QString("Failed to select image"));
}

// The conversation list is never answered while the toggle runs, so the toggle stays in its
// refresh wait until the clock reaches the limit.
TEST_F(BotStateTest, ASecondToggleOfARunningBotDoesNothingAndTheRefreshWaitEndsAt15Seconds) {
    // The bot is already attached to "ops" and is toggled for "team", so the request has to carry
    // both slugs.
    serveBot(botJson("b1", "Monitor", {conversationJson("ops", "Ops")}));
    h.backend.onJson("POST", "/bots/{id}/conversations", 200, QJsonObject{});
    // Shared with the route, which outlives this test's body.
    const auto held = std::make_shared<QList<QPointer<FakeHttpResponder>>>();
    QList<QPointer<FakeHttpResponder>>& heldLists = *held;
    // Keeps the responders instead of answering. QPointer turns null if a responder is deleted
    // before the test gets back to it.
    h.backend.onDeferred("GET", "/conversation/{slug}/bots",
                         [held](const FakeHttpRequest&, FakeHttpResponder* responder) {
                             *held << QPointer<FakeHttpResponder>(responder);
                         });
    const ProviderSubscription kept = container->listen(botToggleProvider("team"), [] {});
    BotToggleNotifier& toggle = container->read(botToggleProvider("team"));
    ConversationBot bot;
    bot.id = "b1";
    bot.canAttach = true;
    DevLogCapture log;
    // Both calls start before any reply has been handled, so the second one meets a bot whose
    // toggle is still running.
    TaskResult<void> first(toggle.toggle(bot));
    TaskResult<void> second(toggle.toggle(bot));
    // A held list request means that the bot was read, the slugs were written and the refresh has
    // begun.
    ASSERT_TRUE(until([&] { return !heldLists.isEmpty(); }));
    EXPECT_TRUE(second.isDone());
    // One read and one write in total: the second call ended without sending anything.
    EXPECT_EQ(h.backend.requestsTo("/bots/b1", "GET").size(), 1);
    const auto attached = h.backend.requestsTo("/bots/b1/conversations", "POST");
    ASSERT_EQ(attached.size(), 1);
    EXPECT_EQ(attached[0].jsonObject(), (QJsonObject{{"slugs", QJsonArray{"ops", "team"}}}));
    EXPECT_TRUE(toggle.state().pending.contains("b1"));

    // One millisecond short of the limit the bot is still pending; the next millisecond ends the
    // wait.
    h.time.advance(BotToggleNotifier::refreshWaitMs - 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(toggle.state().pending.contains("b1"));
    h.time.advance(1);
    ASSERT_TRUE(until([&] { return first.isDone(); }));
    EXPECT_TRUE(toggle.state().pending.isEmpty());
    // Running out of time isn't shown as an error, since the new attachment was already written.
    // It leaves just one log line.
    EXPECT_EQ(toggle.state().error, std::nullopt);
    EXPECT_TRUE(log.lines.filter("refetch failed").size() == 1)
        << log.lines.join('\n').toStdString();
    // Answers the requests that are still open and skips the responders that are gone.
    for (const QPointer<FakeHttpResponder>& responder : heldLists) {
        if (responder) {
            responder->send(FakeHttpReply::json(200, QJsonObject{{"data", QJsonArray{}}}));
        }
    }
}

TEST_F(BotStateTest, AToggleWhileTheBotsTabIsShownReadsTheTabsListOnce) {
    serveBot(botJson("b1", "Monitor"));
    h.backend.onJson("POST", "/bots/{id}/conversations", 200, QJsonObject{});
    h.backend.onJson("GET", "/conversation/{slug}/bots", 200, QJsonObject{{"data", QJsonArray{}}});
    // The bots tab listens to the conversation's list the whole time.
    const ProviderSubscription tab = container->listen(conversationBotsProvider("team"), [] {});
    // The tab's first read has to finish before the toggle starts, so that the count of one
    // belongs to the tab alone.
    ASSERT_TRUE(until(
        [&] { return !container->read(conversationBotsProvider("team")).state().isLoading(); }));
    ASSERT_EQ(h.backend.requestsTo("/conversation/team/bots", "GET").size(), 1);
    const ProviderSubscription kept = container->listen(botToggleProvider("team"), [] {});
    BotToggleNotifier& toggle = container->read(botToggleProvider("team"));
    ConversationBot bot;
    bot.id = "b1";
    bot.canAttach = true;
    finish(toggle.toggle(bot));
    EXPECT_TRUE(toggle.state().pending.isEmpty());
    EXPECT_EQ(toggle.state().error, std::nullopt);
    // One read when the tab opened plus one after the toggle. A third would mean that the toggle
    // and the tab each fetched the list again.
    EXPECT_EQ(h.backend.requestsTo("/conversation/team/bots", "GET").size(), 2);
}

// The write carries the full list of slugs, and that list can't be built when the bot's current
// conversations aren't known. The toggle therefore ends with an error and sends no write.
TEST_F(BotStateTest, AToggleOverUnknownAttachmentsFailsWithoutWriting) {
    QJsonObject bot = botJson("b1", "Monitor");
    bot.remove("conversations");
    serveBot(bot);
    const ProviderSubscription kept = container->listen(botToggleProvider("team"), [] {});
    BotToggleNotifier& toggle = container->read(botToggleProvider("team"));
    ConversationBot target;
    target.id = "b1";
    finish(toggle.toggle(target));
    EXPECT_EQ(toggle.state().error, QString("unexpected_error"));
    EXPECT_TRUE(toggle.state().pending.isEmpty());
    EXPECT_TRUE(h.backend.requestsTo("/bots/b1/conversations", "POST").isEmpty());
}

TEST_F(BotStateTest, TheStagedListComparesAsASetAndSavesTheWholeSet) {
    serveBot(
        botJson("b1", "Monitor", {conversationJson("ops", "Ops"), conversationJson("dev", "Dev")}));
    h.backend.onJson("POST", "/bots/{id}/conversations", 200, QJsonObject{});
    // The bot's detail is loaded before the assignment is read, so the assignment is ready at once
    // and no further wait is needed.
    const ProviderSubscription detail = container->listen(botDetailProvider("b1"), [] {});
    ASSERT_TRUE(until([&] { return container->read(botDetailProvider("b1")).state().hasValue(); }));
    const ProviderSubscription kept = container->listen(botAssignProvider("b1"), [] {});
    BotAssignNotifier& assign = container->read(botAssignProvider("b1"));
    ASSERT_TRUE(assign.state().isReady);

    BotConversation ops;
    ops.slug = "ops";
    // "ops" is already staged. Adding it again clears the pick but creates no second entry, so
    // there is nothing to save.
    assign.pick(ops);
    assign.addPicked();
    EXPECT_EQ(assign.state().picked, std::nullopt);
    EXPECT_EQ(assign.state().stagedSlugs(), (QStringList{"ops", "dev"}));
    EXPECT_FALSE(assign.state().canSave());

    // Removing and adding "ops" moves it to the end: "ops, dev" becomes "dev, ops". The same slugs
    // in another order don't count as a change, so save returns false.
    assign.remove("ops");
    EXPECT_TRUE(assign.state().canSave());
    assign.pick(ops);
    assign.addPicked();
    EXPECT_EQ(assign.state().stagedSlugs(), (QStringList{"dev", "ops"}));
    EXPECT_FALSE(assign.state().canSave());
    EXPECT_FALSE(awaitCall(assign.save()));

    // An empty list is a real change from two slugs, and it is sent as an empty array.
    assign.remove("ops");
    assign.remove("dev");
    ASSERT_TRUE(awaitCall(assign.save()));
    EXPECT_EQ(h.backend.requestsTo("/bots/b1/conversations", "POST").last().jsonObject(),
              (QJsonObject{{"slugs", QJsonArray{}}}));
}

TEST_F(BotStateTest, UnknownAttachmentsKeepTheAssignmentFromSaving) {
    QJsonObject bot = botJson("b1", "Monitor");
    // A string stands where a list is expected. The bot itself still loads, but its assignment
    // never becomes ready, even with a conversation picked and added.
    bot.insert("conversations", "n/a");
    serveBot(bot);
    const ProviderSubscription detail = container->listen(botDetailProvider("b1"), [] {});
    ASSERT_TRUE(until([&] { return container->read(botDetailProvider("b1")).state().hasValue(); }));
    const ProviderSubscription kept = container->listen(botAssignProvider("b1"), [] {});
    BotAssignNotifier& assign = container->read(botAssignProvider("b1"));
    BotConversation ops;
    ops.slug = "ops";
    assign.pick(ops);
    assign.addPicked();
    EXPECT_FALSE(assign.state().isReady);
    EXPECT_FALSE(assign.state().canSave());
}

TEST_F(BotStateTest, TheSheetListShowsActiveBotsMatchingTheSearchAndTheMapKeepsTheLaterBot) {
    // Bot 2 is attached but inactive, so it is left out. Bot 3 says nothing about being attached
    // and is still listed, so only the status decides here.
    h.backend.onJson("GET", "/conversation/{slug}/bots", 200,
                     QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "1"},
                                                                 {"name", "Build Bot"},
                                                                 {"status", "active"},
                                                                 {"is_attached", true}},
                                                     QJsonObject{{"id", "2"},
                                                                 {"name", "Deploy bot"},
                                                                 {"status", "inactive"},
                                                                 {"is_attached", true}},
                                                     QJsonObject{{"id", "3"},
                                                                 {"name", "Alerts"},
                                                                 {"status", "active"}}}}});
    const ProviderSubscription kept =
        container->listen(conversationSheetBotsProvider("team"), [] {});
    // Reads the provider anew on each call and gives an empty list while there is no value, which
    // makes it fit for polling.
    const auto shownNames = [&] {
        QStringList names;
        const AsyncValue<QList<ConversationBot>> value =
            container->read(conversationSheetBotsProvider("team"));
        if (value.hasValue()) {
            for (const ConversationBot& bot : value.value()) {
                names << bot.name;
            }
        }
        return names;
    };
    ASSERT_TRUE(until([&] { return shownNames().size() == 2; }));
    EXPECT_EQ(shownNames(), (QStringList{"Build Bot", "Alerts"}));
    // The search ignores case, so "BOT" finds "Build Bot". "Deploy bot" would match too, but it is
    // inactive.
    container->read(memberSheetSearchProvider("team")).setQuery("BOT");
    // The names are checked right after the clock step, without waiting for a reply: the search
    // filters rows that are already loaded.
    h.time.advance(MemberSheetSearchNotifier::debounceMs);
    EXPECT_EQ(shownNames(), (QStringList{"Build Bot"}));

    // Bots 1 and 3 share the user id "u-1", so three bots give two map entries, and "New" replaces
    // "Old" because it comes later in the list.
    h.backend.onJson(
        "GET", "/bots", 200,
        QJsonObject{
            {"data", QJsonArray{botJson("1", "Old"), botJson("2", "Other"),
                                QJsonObject{{"id", "3"}, {"user_id", "u-1"}, {"name", "New"}}}}});
    const ProviderSubscription bots = container->listen(companyBotsByUserIdProvider, [] {});
    ASSERT_TRUE(until([&] { return container->read(companyBotsByUserIdProvider).size() == 2; }));
    EXPECT_EQ(container->read(companyBotsByUserIdProvider).value("u-1").name, "New");
}

} // namespace
