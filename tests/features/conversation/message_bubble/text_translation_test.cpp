/*
 * Checks how the translation notifier keeps pending, finished and failed translations by message
 * id. GatedTranslation suspends each request until open() is called, so a test can look at the
 * state while a request is in flight. The fixture overrides the use case provider with it, starts
 * requests through the notifier and spins the event loop until their tasks end.
 */
#include "features/translate/domain/translate_text_use_case.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "features/translate/presentation/translate_providers.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include <QCoroFuture>
#include <QPromise>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A translation service that answers only when the test lets it, echoing what it was
// asked in upper case.
class GatedTranslation : public TranslateTextUseCase {
public:
    mutable QStringList asked;
    // Finished by open() and replaced nowhere here, so it opens once per fixture: a call made
    // after that resumes with the same answer.
    mutable std::shared_ptr<QPromise<bool>> gate = std::make_shared<QPromise<bool>>();

    QCoro::Task<Result<QString>> call(QString text, QString languageCode) const override {
        // Recorded before the wait, so requests still held back are listed too: "hello" into "my"
        // gives "hello>my".
        asked << text + QLatin1Char('>') + languageCode;
        // This copy keeps the promise alive for as long as the coroutine is suspended on its
        // future.
        const std::shared_ptr<QPromise<bool>> held = gate;
        QFuture<bool> opened = held->future();
        const bool succeed = co_await opened;
        if (!succeed) {
            co_return Failure{QStringLiteral("Service refused")};
        }
        co_return Success<QString>{text.toUpper()};
    }

    void open(bool succeed) {
        gate->start();
        gate->addResult(succeed);
        gate->finish();
    }
};

class TextTranslationTest : public ::testing::Test {
protected:
    // Declared before the container, whose override reads it through `this`: it is built first and
    // destroyed last.
    std::shared_ptr<GatedTranslation> service = std::make_shared<GatedTranslation>();
    ProviderContainer container{{translateTextUseCaseProvider.overrideWith(
        [this](Ref&) -> std::shared_ptr<TranslateTextUseCase> { return service; })}};

    TextTranslationNotifier& notifier() { return container.read(textTranslationProvider); }
    const TextTranslationState& state() { return notifier().state(); }
};

TEST_F(TextTranslationTest, ASecondRequestForAPendingKeyIsRefusedWithoutAsking) {
    TaskResult<bool> first(notifier().translate("m1", "my", "hello"));
    EXPECT_TRUE(state().viewFor("hello", "m1").pending);
    // Another language but the same message id, and still refused: one request per message at a
    // time. The task is done without the event loop being spun.
    TaskResult<bool> second(notifier().translate("m1", "en", "hello"));
    ASSERT_TRUE(second.isDone());
    EXPECT_FALSE(second.get());
    EXPECT_EQ(service->asked, QStringList{"hello>my"});

    service->open(true);
    asyncdetail::spinEventLoopUntil([&first] { return first.isDone(); }, 2000);
    ASSERT_TRUE(first.isDone());
    EXPECT_TRUE(first.get());
    const TextTranslationView view = state().viewFor("hello", "m1");
    EXPECT_EQ(view.translation, QStringLiteral("HELLO"));
    EXPECT_FALSE(view.pending);
}

TEST_F(TextTranslationTest, ViewShowsNoTranslationOnceTheSourceTextChanged) {
    TaskResult<bool> done(notifier().translate("m1", "my", "draft", QStringLiteral("asked")));
    service->open(true);
    asyncdetail::spinEventLoopUntil([&done] { return done.isDone(); }, 2000);
    ASSERT_TRUE(done.isDone() && done.get());
    // The text sent was the request text; the stored source is the message text.
    EXPECT_EQ(service->asked, QStringList{"asked>my"});
    EXPECT_EQ(state().viewFor("draft", "m1").translation, QStringLiteral("ASKED"));
    // The message was edited: the old translation no longer belongs to it.
    EXPECT_FALSE(state().viewFor("draft, edited", "m1").translation.has_value());
    // The text matches, but the translation was stored for m1, so m2 shows none.
    EXPECT_FALSE(state().viewFor("draft", "m2").translation.has_value());
}

TEST_F(TextTranslationTest, ToggleOriginalFlipsOnlyItsKeyAndErrorsCanBeCleared) {
    notifier().toggleOriginal("m1");
    EXPECT_TRUE(state().viewFor("x", "m1").showingOriginal);
    EXPECT_FALSE(state().viewFor("x", "m2").showingOriginal);
    notifier().toggleOriginal("m1");
    EXPECT_FALSE(state().viewFor("x", "m1").showingOriginal);

    TaskResult<bool> failed(notifier().translate("m1", "my", "hello"));
    service->open(false);
    asyncdetail::spinEventLoopUntil([&failed] { return failed.isDone(); }, 2000);
    ASSERT_TRUE(failed.isDone());
    EXPECT_FALSE(failed.get());
    EXPECT_EQ(state().error, QStringLiteral("Service refused"));
    EXPECT_FALSE(state().viewFor("hello", "m1").pending);
    notifier().clearError();
    EXPECT_FALSE(state().error.has_value());
}

// Nothing is overridden here, so the provider's own use case answers.
TEST(TextTranslationStandIn, FailsWithTheUnavailableText) {
    ProviderContainer container;
    auto& notifier = container.read(textTranslationProvider);
    const auto ok = runTask(notifier.translate("m1", "my", "hello"));
    // Tells that the task gave a result at all; the bool inside tells whether the translation
    // succeeded.
    ASSERT_TRUE(ok.has_value());
    EXPECT_FALSE(*ok);
    EXPECT_EQ(notifier.state().error, QStringLiteral("Translation is not available yet."));
}

} // namespace
