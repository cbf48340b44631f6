/*
 * Checks the rules of the translation store without any widgets. Each test asks the notifier to
 * translate a source text under a key, lets the fake backend reply at once or holds the reply
 * back, and then reads the state: pending keys, the error, and the view for a text and key. Held
 * replies make the moments between ask and answer observable. The store lives in the world's
 * container, so replacing or dropping that container ends it.
 */
#include "translate_test_support.h"

#include "dev_log_capture.h"
#include "features/translate/data/datasources/translate_remote_datasource.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "features/translate/presentation/translate_providers.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

class TranslationStoreTest : public ::testing::Test {
protected:
    // Looks the notifier up on every call, because a test may replace the container and a kept
    // reference would then dangle.
    TextTranslationNotifier& store() { return world.container->read(textTranslationProvider); }
    const TextTranslationState& state() { return store().state(); }

    // Runs one translation to its end and returns its outcome. Without `request` the source text
    // itself is what gets sent.
    bool translated(const QString& key, const QString& code, const QString& source,
                    std::optional<QString> request = std::nullopt) {
        TaskResult<bool> done(store().translate(key, code, source, std::move(request)));
        EXPECT_TRUE(spinUntil([&] { return done.isDone(); }));
        // get() is reached only for a finished task, so a timeout gives false in addition to the
        // failure recorded above.
        return done.isDone() && done.get();
    }

    TranslateWorld world;
};

TEST_F(TranslationStoreTest, ASecondAskForAPendingKeyIsRefusedAndSendsNothing) {
    world.holdTranslations();
    TaskResult<bool> first(store().translate("m1", "ja", "Hello"));
    // The key is pending as soon as translate() returns, before the request has reached the
    // backend.
    EXPECT_TRUE(state().pendingKeys.contains("m1"));
    ASSERT_TRUE(spinUntil([&] { return world.heldCount() == 1; }));
    TaskResult<bool> second(store().translate("m1", "fr", "Hello"));
    // Refused with no turn of the event loop. The other language makes no difference: a key allows
    // one translation at a time.
    ASSERT_TRUE(second.isDone());
    EXPECT_FALSE(second.get());
    world.answerHeld();
    ASSERT_TRUE(spinUntil([&] { return first.isDone(); }));
    EXPECT_TRUE(first.get());
    EXPECT_EQ(world.h.backend.requestsTo("/message/translate").size(), 1);
    EXPECT_EQ(state().viewFor("Hello", "m1").translation, (TextTranslation{"ja", "JA:Hello"}));
    EXPECT_TRUE(state().pendingKeys.isEmpty());
}

TEST_F(TranslationStoreTest, ABlankRequestTextFailsWithoutARequestAndLeavesPending) {
    DevLogCapture log;
    // The source is not blank, as it holds a document with a line break. It is the request text of
    // three spaces that counts, and it fails before anything is sent.
    EXPECT_FALSE(translated("m1", "en", "[{\"insert\":\"\\n\"}]", QStringLiteral("   ")));
    EXPECT_EQ(state().error, QStringLiteral("Nothing to translate"));
    EXPECT_FALSE(state().pendingKeys.contains("m1"));
    EXPECT_TRUE(world.h.backend.requestsTo("/message/translate").isEmpty());
    EXPECT_TRUE(log.lines.contains("TextTranslationNotifier: Translating m1 to en"));
    EXPECT_TRUE(log.lines.contains(
        "TextTranslationNotifier: Failed to translate m1: Nothing to translate"));
}

TEST_F(TranslationStoreTest, TheRequestTextGoesOutAndTheSourceTextKeysTheView) {
    const QString source = QStringLiteral(R"([{"insert":"draft\n"}])");
    ASSERT_TRUE(translated("m1", "ja", source, QStringLiteral("draft")));
    EXPECT_EQ(world.h.backend.requestsTo("/message/translate").first().jsonObject(),
              (QJsonObject{{"message", "draft"}, {"locale", "ja"}}));
    EXPECT_EQ(state().viewFor(source, "m1").translation, (TextTranslation{"ja", "JA:draft"}));
    // The sent text does not find the translation: a view needs the source it was made from, and
    // the next line shows that it needs the key as well.
    EXPECT_FALSE(state().viewFor("draft", "m1").translation.has_value());
    EXPECT_FALSE(state().viewFor(source, "m2").translation.has_value());
}

TEST_F(TranslationStoreTest, ResultsOfTwoKeysArrivingInReverseOrderBothLand) {
    world.holdTranslations();
    TaskResult<bool> first(store().translate("m1", "ja", "One"));
    TaskResult<bool> second(store().translate("m2", "ko", "Two"));
    ASSERT_TRUE(spinUntil([&] { return world.heldCount() == 2; }));
    // Answers m2 before m1. Each result has to land under its own key, whatever the order of
    // arrival.
    world.answerHeld(true);
    ASSERT_TRUE(spinUntil([&] { return first.isDone() && second.isDone(); }));
    EXPECT_EQ(state().viewFor("One", "m1").translation, (TextTranslation{"ja", "JA:One"}));
    EXPECT_EQ(state().viewFor("Two", "m2").translation, (TextTranslation{"ko", "KO:Two"}));
    EXPECT_TRUE(state().pendingKeys.isEmpty());
}

TEST_F(TranslationStoreTest, AFailureKeepsTheEarlierTranslationAndSetsTheErrorUntilCleared) {
    ASSERT_TRUE(translated("m1", "ja", "Hello"));
    // From here on the backend replies with an empty message, which the store treats as a failure.
    world.h.backend.onJson("POST", "/message/translate", 200, QJsonObject{{"message", ""}});
    EXPECT_FALSE(translated("m1", "fr", "Hello"));
    EXPECT_EQ(state().viewFor("Hello", "m1").translation, (TextTranslation{"ja", "JA:Hello"}));
    EXPECT_EQ(state().error, QStringLiteral("Translation returned no content"));

    // A new translate starts without the old error.
    world.holdTranslations();
    TaskResult<bool> next(store().translate("m2", "ja", "Later"));
    // The old error goes when the new translation starts, while its reply is still held.
    EXPECT_FALSE(state().error.has_value());
    ASSERT_TRUE(spinUntil([&] { return world.heldCount() == 1; }));
    world.answerHeld();
    ASSERT_TRUE(spinUntil([&] { return next.isDone(); }));

    int notified = 0;
    // Subscribed after the translation has finished, so its own changes are not counted. With no
    // error set, clearing has nothing to change and must not notify.
    ProviderSubscription counting =
        world.container->listen(textTranslationProvider, [&] { ++notified; });
    store().clearError();
    EXPECT_EQ(notified, 0);
}

TEST_F(TranslationStoreTest, ViewsFollowTheSourceTextAndTheToggle) {
    ASSERT_TRUE(translated("m1", "ja", "Hello"));
    struct Step {
        const char* what;
        std::function<void()> act;
        QString source;
        std::optional<QString> shows; // the translated text, when it shows
        bool showingOriginal;
    };
    // The steps build on each other, as all act on the one store. The edits change just the text
    // asked for: "Hello!" finds nothing, and "Hello" finds the kept translation again. Toggling
    // leaves the translation in place and flips a flag, which the new translation to ko resets.
    const Step steps[] = {
        {"translated", [] {}, "Hello", "JA:Hello", false},
        {"edited", [] {}, "Hello!", std::nullopt, false},
        {"edited back", [] {}, "Hello", "JA:Hello", false},
        {"toggled", [this] { store().toggleOriginal("m1"); }, "Hello", "JA:Hello", true},
        {"translated again resets the toggle",
         [this] { ASSERT_TRUE(translated("m1", "ko", "Hello")); }, "Hello", "KO:Hello", false},
        {"toggle without a translation", [this] { store().toggleOriginal("m9"); }, "Hello",
         "KO:Hello", false},
    };
    for (const Step& step : steps) {
        step.act();
        const TextTranslationView view = state().viewFor(step.source, "m1");
        EXPECT_EQ(view.translation ? std::optional<QString>(view.translation->text) : std::nullopt,
                  step.shows)
            << step.what;
        EXPECT_EQ(view.showingOriginal, step.showingOriginal) << step.what;
    }
    // The toggle is kept by key alone, so m9 shows its original although it has no translation,
    // and m1 was not affected.
    EXPECT_TRUE(state().viewFor("x", "m9").showingOriginal);
}

TEST_F(TranslationStoreTest, TranslationsOutliveTheirScreensAndGoWithTheContainer) {
    {
        ProviderSubscription screen = world.container->listen(textTranslationProvider, [] {});
        ASSERT_TRUE(translated("m1", "ja", "Hello"));
    }
    // With the listener gone, a minute of virtual time gives any pending disposal the chance to
    // run; the translation has to survive it.
    world.h.time.advance(60'000);
    EXPECT_EQ(state().viewFor("Hello", "m1").translation, (TextTranslation{"ja", "JA:Hello"}));

    // Another session: a fresh container over the same backend.
    BaseAPIService* service = world.h.service.get();
    world.container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{translateRemoteDatasourceProvider.overrideWith(
            [service](Ref&) { return std::make_shared<TranslateRemoteDatasource>(*service); })},
        &world.h.time);
    EXPECT_TRUE(state().entries.isEmpty());
    EXPECT_FALSE(state().viewFor("Hello", "m1").translation.has_value());
}

TEST_F(TranslationStoreTest, AResultAfterTheContainerWentIsDropped) {
    world.holdTranslations();
    TaskResult<bool> late(store().translate("m1", "ja", "Hello"));
    ASSERT_TRUE(spinUntil([&] { return world.heldCount() == 1; }));
    // Destroys the store while its request is still held by the backend. The waiting call must
    // still finish, and it reports false instead of touching the store that is gone.
    world.container.reset();
    world.answerHeld();
    ASSERT_TRUE(spinUntil([&] { return late.isDone(); }));
    EXPECT_FALSE(late.get());
}

} // namespace
