/*
 * Drives the translation use cases and the languages provider against a fake HTTP backend, from
 * the call down to the request sent and back to the parsed result. Each table case sets the
 * backend's reply, awaits the use case and compares the outcome as one string, with failures
 * marked by a prefix. The last two tests cover what a table can't: a time-out on the fake clock
 * together with what gets logged, and a provider that fetches again for a new watcher.
 */
#include "translate_test_support.h"

#include "core/network/exception_handler.h"
#include "dev_log_capture.h"
#include "features/translate/data/datasources/translate_remote_datasource.h"
#include "features/translate/domain/usecases/get_translation_languages_use_case.h"
#include "features/translate/domain/usecases/translate_text_use_case.h"
#include "features/translate/presentation/translate_providers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Runs a task to its end so that tests can stay synchronous. The check is an EXPECT because a
// gtest ASSERT returns without a value and so can't be used in a function that returns one.
template <class T> Result<T> awaited(QCoro::Task<Result<T>> task) {
    TaskResult<Result<T>> result = finish(std::move(task));
    EXPECT_TRUE(result.isDone());
    return result.get();
}

// Flattens a result so that success and failure fit the same expected column. Rows become
// code=name joined by commas, which makes order count, and an empty list becomes an empty string,
// distinct from a failure with its prefix. The success pointer is read after failure has been
// ruled out.
QString shown(const Result<QList<TranslationLanguage>>& result) {
    if (const Failure* failure = result.failure()) {
        return "failed:" + failure->message;
    }
    QStringList rows;
    for (const TranslationLanguage& language : result.success()->data) {
        rows << language.code + "=" + language.name;
    }
    return rows.join(",");
}

// Puts the language code before the text, so a case also shows which code was chosen, the reply's
// own or the one asked for.
QString shown(const Result<TextTranslation>& result) {
    if (const Failure* failure = result.failure()) {
        return "failed:" + failure->message;
    }
    return result.success()->data.languageCode + "|" + result.success()->data.text;
}

TEST(TranslateLanguages, RowsComeFromLocalesThenDataThenTheBodyAndOnlyStatus200IsTaken) {
    TranslateWorld world;
    const std::shared_ptr<GetTranslationLanguagesUseCase> languages =
        world.container->read(getTranslationLanguagesUseCaseProvider);
    const QJsonObject japanese{{"locale", "ja"}, {"language", "Japanese"}};
    struct Case {
        const char* what;
        int status;
        QJsonValue body;
        QString expected;
    };
    // A list is looked for under locales, then under data, then as the body itself; a key holding
    // something other than a list is passed over. Entries that aren't objects or whose code is
    // empty after trimming are dropped, while a missing name is kept. So of the codes "ko" and 5,
    // the first gives "ko=" and the second, read as empty, gives no row.
    const Case cases[] = {
        {"blanks trimmed, empty code and plain string dropped", 200,
         QJsonObject{
             {"locales", QJsonArray{QJsonObject{{"locale", " en "}, {"language", "English"}},
                                    QJsonObject{{"locale", ""}, {"language", "None"}}, "fr"}}},
         "en=English"},
        {"locales before data", 200,
         QJsonObject{{"locales", QJsonArray{japanese}},
                     {"data", QJsonArray{QJsonObject{{"locale", "my"}}}}},
         "ja=Japanese"},
        {"data when locales is not a list", 200,
         QJsonObject{{"locales", "ja"}, {"data", QJsonArray{japanese}}}, "ja=Japanese"},
        {"the body itself", 200, QJsonArray{japanese, QJsonValue(3)}, "ja=Japanese"},
        {"non-string values read as empty", 200,
         QJsonArray{QJsonObject{{"locale", "ko"}, {"language", 7}}, QJsonObject{{"locale", 5}}},
         "ko="},
        {"server order kept", 200,
         QJsonArray{QJsonObject{{"locale", "zh-CN"}, {"language", "Chinese"}}, japanese},
         "zh-CN=Chinese,ja=Japanese"},
        {"no rows in an object of another shape", 200, QJsonObject{{"rows", QJsonArray{japanese}}},
         ""},
        {"201 refused", 201, QJsonObject{{"locales", QJsonArray{japanese}}},
         "failed:Failed to fetch translation languages"},
        {"error status thrown by the client", 404, QJsonObject{},
         "failed:" + QString::fromLatin1(ExceptionHandler::notFound)},
    };
    for (const Case& c : cases) {
        // The cases share one world, so the route's reply is set anew before each call.
        world.h.backend.onJson("GET", "/message/translatable-locales", c.status, c.body);
        EXPECT_EQ(shown(awaited(languages->call())), c.expected) << c.what;
    }
    EXPECT_TRUE(
        world.h.backend.requestsTo("/message/translatable-locales").first().query.isEmpty());
}

TEST(TranslateText, RepliesAcceptedAndRefusedAsTheyCome) {
    TranslateWorld world;
    const std::shared_ptr<TranslateTextUseCase> translate =
        world.container->read(translateTextUseCaseProvider);
    struct Case {
        const char* what;
        int status;
        QJsonValue body;
        QString expected;
    };
    // Here 200 and 201 both count as success, unlike the languages request, which refuses 201. The
    // message is taken from the data map, or from the body when data isn't a map, and is trimmed
    // before the check for emptiness. A 202 is refused by its status although its body holds a
    // usable message.
    const Case cases[] = {
        {"data map with locale", 200,
         QJsonObject{{"data", QJsonObject{{"message", "Bonjour"}, {"locale", "fr"}}}},
         "fr|Bonjour"},
        {"201 accepted, no locale takes the asked code", 201,
         QJsonObject{{"data", QJsonObject{{"message", " Hallo "}}}}, "de|Hallo"},
        {"body map when data is not a map", 200,
         QJsonObject{{"data", "x"}, {"message", "Hola"}, {"locale", "es"}}, "es|Hola"},
        {"empty message", 200, QJsonObject{{"data", QJsonObject{{"message", "  "}}}},
         "failed:Translation returned no content"},
        {"message not a string", 200, QJsonObject{{"message", 12}},
         "failed:Translation returned no content"},
        {"body not a map", 200, QJsonArray{"Hallo"}, "failed:Translation returned no content"},
        {"202 refused", 202, QJsonObject{{"message", "queued"}}, "failed:Failed to translate"},
        {"error status thrown by the client", 404, QJsonObject{},
         "failed:" + QString::fromLatin1(ExceptionHandler::notFound)},
    };
    for (const Case& c : cases) {
        world.h.backend.onJson("POST", "/message/translate", c.status, c.body);
        // The blanks around both arguments are there on purpose: the fallback code in the 201 case
        // must come out as "de", not " de ".
        EXPECT_EQ(shown(awaited(translate->call("  Guten Tag  ", " de "))), c.expected) << c.what;
    }
    // Trimming has to happen before sending, so the request body carries neither the outer blanks
    // of the text nor those of the code.
    EXPECT_EQ(world.h.backend.requestsTo("/message/translate").first().jsonObject(),
              (QJsonObject{{"message", "Guten Tag"}, {"locale", "de"}}));
}

TEST(TranslateText, BlankTextOrCodeIsRefusedBeforeAnyRequest) {
    TranslateWorld world;
    const std::shared_ptr<TranslateTextUseCase> translate =
        world.container->read(translateTextUseCaseProvider);
    struct Case {
        QString text;
        QString code;
        QString expected;
    };
    // The text is checked before the code: with both empty, the message is about the text.
    const Case cases[] = {
        {" \n\t ", "en", "failed:Nothing to translate"},
        {"", "", "failed:Nothing to translate"},
        {"Hello", "  ", "failed:Language code cannot be empty"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown(awaited(translate->call(c.text, c.code))), c.expected)
            << c.text.toStdString();
    }
    // The failures alone would not prove that the refusal came first, so the backend must have
    // seen no translate request from the three calls.
    EXPECT_TRUE(world.h.backend.requestsTo("/message/translate").isEmpty());
}

TEST(TranslateText, AReplyLaterThan30SecondsFailsAt30AndNoTextReachesTheLog) {
    TranslateWorld world;
    // Capture starts before the first call, so the lines of both the failing and the successful
    // request are collected.
    DevLogCapture log;
    world.h.backend.onDeferred("POST", "/message/translate",
                               [](const FakeHttpRequest&, FakeHttpResponder*) {});
    TaskResult<Result<TextTranslation>> slow(
        world.container->read(translateTextUseCaseProvider)->call("Secret plan", "ja"));
    // The request is out once only its receive time-out is left on the clock.
    ASSERT_TRUE(
        waitForOnlyTimerDueIn(world.h.time, TranslateRemoteDatasource::translateReceiveTimeoutMs));
    // Stops one millisecond short of the limit, so that a time-out firing early is caught by the
    // check below.
    world.h.time.advance(TranslateRemoteDatasource::translateReceiveTimeoutMs - 1);
    // A short spin gives the event loop a chance to finish the task; checking at once could miss a
    // completion still waiting to be delivered.
    EXPECT_FALSE(spinUntil([&] { return slow.isDone(); }, 50));
    world.h.time.advance(1);
    ASSERT_TRUE(spinUntil([&] { return slow.isDone(); }));
    EXPECT_EQ(shown(slow.get()), "failed:" + QString::fromLatin1(ExceptionHandler::checkInternet));
    EXPECT_TRUE(
        log.lines.contains(QStringLiteral("TranslateRemoteDatasource: translateText: error — ") +
                           QString::fromLatin1(ExceptionHandler::checkInternet)))
        << log.lines.join("\n").toStdString();

    // The success path writes its own log line, so it needs a run too. The asked code "es" may
    // appear there, the texts may not.
    world.h.backend.onJson("POST", "/message/translate", 200,
                           QJsonObject{{"message", "Plan secreto"}, {"locale", "es"}});
    EXPECT_EQ(shown(awaited(
                  world.container->read(translateTextUseCaseProvider)->call("Secret plan", "es"))),
              "es|Plan secreto");
    EXPECT_TRUE(log.lines.contains("TranslateRemoteDatasource: translateText: ok → es"));
    // Searches the lines of both calls for the text sent as well as the text received, since
    // either could slip into a message.
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains("Secret plan") || line.contains("Plan secreto"))
            << line.toStdString();
    }
}

TEST(TranslationLanguagesProvider,
     AFailureIsAnErrorWithItsMessageAndAReturningWatcherFetchesAgain) {
    TranslateWorld world;
    // A 201 is a reply the client lets through but the languages request refuses, so the provider
    // receives a failure result and has to turn it into an error state.
    world.h.backend.onJson("GET", "/message/translatable-locales", 201, QJsonObject{});
    std::optional<AsyncValue<QList<TranslationLanguage>>> seen;
    {
        // The inner scope ends this subscription before the second one starts. Were it still
        // alive, the second watcher would join a provider already in use instead of returning to
        // one nobody watches.
        ProviderSubscription watching = world.container->listen(
            translationLanguagesProvider,
            [&](const AsyncValue<QList<TranslationLanguage>>& value) { seen = value; }, true);
        ASSERT_TRUE(spinUntil([&] { return seen && !seen->isLoading(); }));
        ASSERT_TRUE(seen->hasError());
        EXPECT_EQ(seen->error().message, QStringLiteral("Failed to fetch translation languages"));
    }
    world.h.backend.onJson("GET", "/message/translatable-locales", 200,
                           QJsonArray{QJsonObject{{"locale", "ja"}, {"language", "Japanese"}}});
    world.h.time.advance(1);
    // Cleared so that the wait below judges what the second watcher is given, not the error left
    // by the first.
    seen.reset();
    ProviderSubscription again = world.container->listen(
        translationLanguagesProvider,
        [&](const AsyncValue<QList<TranslationLanguage>>& value) { seen = value; }, true);
    ASSERT_TRUE(spinUntil([&] { return seen && seen->hasValue() && !seen->isLoading(); }));
    EXPECT_EQ(seen->value(), (QList<TranslationLanguage>{{"ja", "Japanese"}}));
    // One request for each watcher: the earlier error was not served again, and no extra fetch
    // took place.
    EXPECT_EQ(world.h.backend.requestsTo("/message/translatable-locales").size(), 2);
}

} // namespace
