/*
 * Follows the chosen language from the stored preference to the provider's state and the texts
 * shown, and from setLocale back to the store. The fixture installs a store over a temporary file
 * as the shared SharedPrefUtils instance, which has to be in place before a container first reads
 * appLocaleProvider. New containers stand for new sessions, and a second store over the same file
 * stands for a restart.
 */
#include "l10n/app_language_pref.h"
#include "l10n/app_locale.h"
#include "l10n/app_locale_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_scope.h"

#include "utils/shared_pref_utils.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include "test_dirs.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

class AppLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs_ = std::make_shared<SharedPrefUtils>(dirs_.filePath("prefs.json"));
        ASSERT_TRUE(runTask(prefs_->init()).has_value());
        SharedPrefUtils::setInstance(prefs_);
    }
    // Also drops the second store that a test may have installed, so none carries over to the next
    // test.
    void TearDown() override { SharedPrefUtils::setInstance(nullptr); }

    // With nullopt nothing is written and the key stays absent, which is a different case from a
    // stored empty string.
    void store(const std::optional<QString>& language) {
        if (language) {
            ASSERT_TRUE(runTask(prefs_->saveString(QLatin1String(kAppLanguagePrefKey), *language))
                            .value_or(false));
        }
    }

    // Declared before the store, so the folder is destroyed after it.
    TestDirs dirs_;
    std::shared_ptr<SharedPrefUtils> prefs_;
};

TEST_F(AppLocaleTest, InitialLanguageFollowsTheStoredCodeAndScreensFallBackToEnglish) {
    struct Case {
        std::optional<QString> stored;
        QString state;
        QString screens;
        QString pushTexts;
    };
    // An unsupported code is kept in the state and replaced only when texts are looked up: "fr"
    // gives the state "fr" but English texts.
    const Case cases[] = {
        {std::nullopt, "en", "en", "en"},
        {QString(""), "en", "en", "en"},
        {QString("my"), "my", "my", "my"},
        {QString("fr"), "fr", "en", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("<absent>")).toStdString());
        // The cases share one store, so the previous code is removed first; removing a key that is
        // absent must succeed as well.
        ASSERT_TRUE(runTask(prefs_->remove(QLatin1String(kAppLanguagePrefKey))).value_or(false));
        store(c.stored);

        // A new container for each case, so the state is built from the code just stored.
        ProviderContainer container;
        const AppLocale state = container.read(appLocaleProvider).state();
        EXPECT_EQ(state, (AppLocale{c.state, {}, {}}));

        QWidget host;
        AppLocalizationsScope scope(&host);
        scope.setLocale(state);
        EXPECT_EQ(AppLocalizations::of(&host)->localeName(), c.screens);

        // Outside the screens: read from the store, never the provider.
        EXPECT_EQ(appLocalizationsForStoredLanguage(*prefs_)->localeName(), c.pushTexts);
    }
}

TEST_F(AppLocaleTest, SetLocaleSwitchesAtOnceStoresTheCodeAndSkipsTheCurrentLocale) {
    ProviderContainer container;
    AppLocaleNotifier& notifier = container.read(appLocaleProvider);
    int changes = 0;
    auto subscription = container.listen(appLocaleProvider, [&changes] { ++changes; });

    // The current locale again: no change, no write.
    ASSERT_TRUE(runTask(notifier.setLocale(AppLocale::english())).has_value());
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(prefs_->containsKey(QLatin1String(kAppLanguagePrefKey)));

    // Two quick calls: the state follows the last at once, the writes keep their order.
    QCoro::Task<void> first = notifier.setLocale(AppLocale::myanmar());
    QCoro::Task<void> second = notifier.setLocale(AppLocale::english());
    // Checked before either task is awaited: the state must not wait for the writes.
    EXPECT_EQ(notifier.state(), AppLocale::english());
    ASSERT_TRUE(runTask(std::move(first)).has_value());
    ASSERT_TRUE(runTask(std::move(second)).has_value());
    // English to Myanmar and back makes two changes, although the state ends where it began.
    EXPECT_EQ(changes, 2);
    // Ends on a language other than the default, so the restart checks below cannot pass merely by
    // falling back to English.
    ASSERT_TRUE(runTask(notifier.setLocale(AppLocale::myanmar())).has_value());
    EXPECT_EQ(prefs_->getString(QLatin1String(kAppLanguagePrefKey)), QStringLiteral("my"));

    // A new store over the same file (a restart) and a new container (a new
    // session) both start in the chosen language.
    auto reopened = std::make_shared<SharedPrefUtils>(prefs_->filePath());
    ASSERT_TRUE(runTask(reopened->init()).has_value());
    SharedPrefUtils::setInstance(reopened);
    ProviderContainer nextSession;
    EXPECT_EQ(nextSession.read(appLocaleProvider).state(), AppLocale::myanmar());
    EXPECT_TRUE(isMyanmar(*appLocalizationsForStoredLanguage(*reopened)));
}

} // namespace
