/*
 * Drives the app's translation repository against a seeded backend and checks the language list,
 * the code and text of a translation, and what the caller gets once a debug endpoint has made
 * translation fail. The fixture seeds the backend and stores a signed-in token before a test makes
 * its first call. Translations go through the repository, while the failure switch is posted
 * through the harness, and both reach the same backend.
 */
#include "api_harness.h"

#include "dev_accounts.h"
#include "dev_world.h"
#include "features/translate/data/datasources/translate_remote_datasource.h"
#include "features/translate/data/repositories/translate_repository_impl.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The seeded world with Aung Min Thu signed in and the app's translation repository.
struct TranslateContractWorld {
    TranslateContractWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        EXPECT_NE(user, nullptr);
        h.tokens->setToken(accounts.signIn(*user, QStringLiteral("translate-device"),
                                           QStringLiteral("desktop"), QStringLiteral("Desk")));
    }

    Result<TextTranslation> translated(const QString& text, const QString& code) {
        // The repository takes the code before the text, the reverse of this helper. Both are
        // strings, so swapping them would still compile.
        auto result = runTask(repository.translateText(code, text), 10000);
        EXPECT_TRUE(result.has_value());
        // A call that gives no result turns into a Failure, so callers can compare a Result
        // instead of reading an empty optional.
        return result ? *result : Result<TextTranslation>(Failure{"no answer"});
    }

    int debugMode(const QString& mode) {
        auto reply = runTask(
            h.repo->post(QStringLiteral("/debug/translate"), QJsonObject{{"mode", mode}}), 10000);
        // No reply gives -1, which cannot be mistaken for an HTTP status.
        return reply ? reply->statusCode : -1;
    }

    ApiHarness h;
    // Built from h.service, so it has to stay declared after h: members are constructed in
    // declaration order.
    TranslateRepositoryImpl repository{std::make_shared<TranslateRemoteDatasource>(*h.service)};
};

} // namespace

TEST(DevTranslateContract, TheLanguagesDropABlankCodeAndTrimAnother) {
    TranslateContractWorld world;
    auto languages = runTask(world.repository.getLanguages(), 10000);
    ASSERT_TRUE(languages && languages->success());
    QStringList codes;
    for (const TranslationLanguage& language : languages->success()->data) {
        codes << language.code;
    }
    // Comparing whole lists checks the order as well as the codes, so a blank or untrimmed entry
    // fails too.
    EXPECT_EQ(codes,
              (QStringList{"en", "my", "zh-CN", "ja", "ko", "th", "hi", "fr", "de", "es", "vi"}));
}

TEST(DevTranslateContract, ATranslationCarriesItsCodeAndTheSwitchFailsTheNextOnes) {
    TranslateContractWorld world;
    const Result<TextTranslation> japanese =
        world.translated("Truck is at the gate, unloading now.", "ja");
    ASSERT_TRUE(japanese.success());
    EXPECT_EQ(japanese.success()->data,
              (TextTranslation{"ja", "[ja] Truck is at the gate, unloading now."}));

    EXPECT_EQ(world.debugMode("fail"), 200);
    // The same text is sent in both modes, so only the switch can explain the different outcomes.
    EXPECT_EQ(world.translated("Hello", "my").error(), QStringLiteral("Server Error"));
    EXPECT_EQ(world.debugMode("ok"), 200);
    EXPECT_EQ(world.translated("Hello", "my").valueOrThrow(),
              (TextTranslation{"my", "[my] Hello"}));
}
