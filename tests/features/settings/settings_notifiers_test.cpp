/*
 * Drives the theme, text size and language notifiers without any widgets, against a fake backend
 * and stored preferences. A choice first lives as a preview or draft in a notifier's state;
 * update() sends it to the account and, once that is accepted, makes it the saved value. Hydration
 * goes the other way: it reads the account's rows and applies those the user chose. The tests
 * check the notifier state, the derived providers, the stored preference and the request body
 * against each other, since a fault in the order of steps shows up as a disagreement between them.
 */
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "features/conversation/presentation/providers/chat_setting_providers.h"
#include "l10n/app_locale_notifier.h"
#include "settings_fixture.h"

using Theme = AppInterfaceTheme;
using Size = AppFontSize;

// Both the baseline and the shown value must come from the stored name. If only one did, the
// settings would begin with what looks like an unsaved change.
TEST_F(SettingsTest, StoredNamesStartTheSettingsAndUnknownOnesFallBack) {
    struct Case {
        const char* theme;
        const char* size;
        Theme expectedTheme;
        Size expectedSize;
    };
    // The device stores "extraLarge" while the server is sent "xl", so the third row falls back
    // for the size as well as for the theme.
    const Case cases[] = {
        {"dark", "extraLarge", Theme::dark, Size::extraLarge},
        {"light", "small", Theme::light, Size::small},
        {"midnight", "xl", Theme::system, Size::defaultSize},
        {"", "default", Theme::system, Size::defaultSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        // The names are stored before startContainer because the state under test is the one the
        // notifiers begin with.
        storePref(InterfaceSetupNotifier::prefKey, QString::fromLatin1(c.theme));
        storePref(DisplaySettingNotifier::prefKey, QString::fromLatin1(c.size));
        startContainer();
        EXPECT_EQ(container->read(interfaceSetupProvider).state().theme, c.expectedTheme);
        EXPECT_EQ(container->read(interfaceSetupProvider).state().baselineTheme, c.expectedTheme);
        EXPECT_EQ(container->read(displaySettingProvider).state().committedSize, c.expectedSize);
        EXPECT_EQ(container->read(displaySettingProvider).state().draftSize, c.expectedSize);
    }
}

TEST_F(SettingsTest, AThemePreviewShowsAtOnceAndClosingRestoresItWithoutSending) {
    // Saving is made possible on purpose: a request sent by mistake would succeed and be counted,
    // so the zero from saves() below means that none was made.
    acceptSaves();
    InterfaceSetupNotifier& theme = container->read(interfaceSetupProvider);
    theme.selectTheme(Theme::dark);
    EXPECT_EQ(container->read(themeModeProvider), AppThemeMode::dark) << "the preview themes";
    theme.cancelPreview();
    EXPECT_EQ(container->read(themeModeProvider), AppThemeMode::system);
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(pref(InterfaceSetupNotifier::prefKey), std::nullopt);
}

TEST_F(SettingsTest, SavingWritesTheAccountThenTheDevice) {
    acceptSaves();
    InterfaceSetupNotifier& theme = container->read(interfaceSetupProvider);
    // selectTheme changes only the preview; baselineTheme and the stored preference move in
    // update().
    theme.selectTheme(Theme::dark);
    EXPECT_TRUE(finish(theme.update()));
    EXPECT_EQ(theme.state().baselineTheme, Theme::dark);
    EXPECT_EQ(pref(InterfaceSetupNotifier::prefKey), "dark");
    // The last POST is taken, as the test saves twice: the first body carries the theme, the
    // second the font size.
    const QJsonObject sent =
        QJsonDocument::fromJson(h.backend.requestsTo("/settings", "POST").last().body).object();
    EXPECT_EQ(sent, (QJsonObject{{"key", "theme"}, {"value", "dark"}}));

    DisplaySettingNotifier& display = container->read(displaySettingProvider);
    display.selectDraft(Size::extraLarge);
    EXPECT_EQ(container->read(appTextScalerProvider), 1.0) << "a draft never rescales";
    EXPECT_TRUE(finish(display.update()));
    // The scale follows the committed size, so it goes from 1.0 to 1.3 only after update() has
    // succeeded.
    EXPECT_DOUBLE_EQ(container->read(appTextScalerProvider), 1.3);
    EXPECT_EQ(pref(DisplaySettingNotifier::prefKey), "extraLarge");
    const QJsonObject sentSize =
        QJsonDocument::fromJson(h.backend.requestsTo("/settings", "POST").last().body).object();
    // One choice has two spellings: "extraLarge" in the preference above and "xl" in the request.
    // Mixing them up would make the next start fall back to the default size.
    EXPECT_EQ(sentSize, (QJsonObject{{"key", "font_size"}, {"value", "xl"}}));
}

TEST_F(SettingsTest, AnAccountFailureKeepsTheDeviceAndTellsTheReasonOnce) {
    // Each save is now answered with status 500, so update() must finish with false and leave
    // baseline and preference as they were.
    acceptSaves(500);
    InterfaceSetupNotifier& theme = container->read(interfaceSetupProvider);
    theme.selectTheme(Theme::light);
    EXPECT_FALSE(finish(theme.update()));
    EXPECT_EQ(theme.state().error, "Settings are unavailable.");
    EXPECT_EQ(theme.state().baselineTheme, Theme::system);
    EXPECT_EQ(theme.state().theme, Theme::light) << "the preview stays until the sheet closes";
    // A loading flag left on after a failure would make the state look as if the save were still
    // running.
    EXPECT_FALSE(theme.state().isLoading);
    EXPECT_EQ(pref(InterfaceSetupNotifier::prefKey), std::nullopt);

    DisplaySettingNotifier& display = container->read(displaySettingProvider);
    display.selectDraft(Size::large);
    EXPECT_FALSE(finish(display.update()));
    // The committed size stays while the draft keeps the user's choice, so the same update can be
    // tried again without choosing anew.
    EXPECT_EQ(display.state().committedSize, Size::defaultSize);
    EXPECT_EQ(display.state().draftSize, Size::large);
    EXPECT_EQ(pref(DisplaySettingNotifier::prefKey), std::nullopt);
}

TEST_F(SettingsTest, TheLanguageSavesOnTheAccountBeforeTheInterfaceSwitches) {
    // The first save is refused. The subscription inside this block keeps the language choice
    // alive while update() runs, and leaving the block ends it.
    acceptSaves(500);
    {
        // The sheet's choice: created from the current language.
        auto sub = container->listen(languageProvider, [](const LanguageState&) {});
        LanguageNotifier& language = container->read(languageProvider);
        EXPECT_EQ(language.state().initial, AppLanguageOption::international);
        language.select(AppLanguageOption::myanmar);
        EXPECT_FALSE(finish(language.update()));
        EXPECT_EQ(container->read(appLocaleProvider).state(), AppLocale::english())
            << "a refused save switches nothing";
        EXPECT_EQ(language.state().error, "Settings are unavailable.");
    }
    // Nothing shows the choice any more: it is dropped.
    h.time.advance(1);
    // From here saves succeed, so the same choice of Myanmar that was refused above goes through.
    acceptSaves();
    auto sub = container->listen(languageProvider, [](const LanguageState&) {});
    LanguageNotifier& language = container->read(languageProvider);
    // The refused choice of Myanmar must not reappear: the new notifier starts from the interface
    // language, which never switched.
    EXPECT_EQ(language.state().selected, AppLanguageOption::international) << "afresh";
    language.select(AppLanguageOption::myanmar);
    EXPECT_TRUE(finish(language.update()));
    EXPECT_EQ(container->read(appLocaleProvider).state(), AppLocale::myanmar());
    // After a successful save the new language is also the starting point, so the choice no longer
    // counts as changed.
    EXPECT_EQ(language.state().initial, AppLanguageOption::myanmar);
}

TEST_F(SettingsTest, TheLanguageOptionsReadLocalesAndWireValues) {
    using namespace app_setting_options;
    EXPECT_EQ(languageFromLocaleCode("my"), AppLanguageOption::myanmar);
    EXPECT_EQ(languageFromLocaleCode("en"), AppLanguageOption::international);
    // A locale code always needs an answer, so one without an option of its own, such as "zh",
    // gives international. A value from the server may be unknown, and "fr" gives nullopt so that
    // the caller can leave the language alone.
    EXPECT_EQ(languageFromLocaleCode("zh"), AppLanguageOption::international);
    EXPECT_EQ(languageFromApiValue("my"), AppLanguageOption::myanmar);
    EXPECT_EQ(languageFromApiValue("en"), AppLanguageOption::international);
    EXPECT_EQ(languageFromApiValue("fr"), std::nullopt);
    EXPECT_EQ(fontSizeFromName("extraLarge"), Size::extraLarge);
    // Names and server values are read by separate functions, and "xl" is valid only for the
    // second.
    EXPECT_EQ(fontSizeFromName("xl"), std::nullopt);
    EXPECT_EQ(fontSizeFromApiValue("xl"), Size::extraLarge);
    EXPECT_EQ(fontSizeFromApiValue("default"), Size::defaultSize);
}

TEST_F(SettingsTest, WithNothingChosenTheDeviceKeepsItsSettings) {
    // The source "default" marks values that the user did not choose. Both rows differ from what
    // the device would show, so applying either by mistake would be seen below.
    serveSettings({row("theme", "dark", "default"), row("font_size", "xl", "default")});
    storePref(InterfaceSetupNotifier::prefKey, "light");
    startContainer();
    DevLogCapture log;
    ASSERT_TRUE(hydrate(log));
    EXPECT_EQ(hydrationLine(log), "no user-chosen settings on the account, keeping local values");
    EXPECT_EQ(container->read(interfaceSetupProvider).state().theme, Theme::light);
    EXPECT_EQ(container->read(displaySettingProvider).state().committedSize, Size::defaultSize);
}

TEST_F(SettingsTest, TheAccountsChoicesApplyInOrderThemeBeforeLanguage) {
    // The rows arrive with the language first, yet the log line below lists the theme first: the
    // order of applying does not depend on the order of the reply.
    serveSettings({row("language", "my"), row("theme", "dark"), row("font_size", "large"),
                   row("conversation_sorting", "sort_by_unread_count"),
                   row("auto_download", QJsonArray{})});
    // One kind is switched on beforehand; otherwise the empty auto_download list would have
    // nothing to turn off and the check would prove nothing.
    ASSERT_TRUE(finish(prefs->saveBool(QStringLiteral("auto_download_photos"), true)));
    startContainer();
    DevLogCapture log;
    ASSERT_TRUE(hydrate(log));
    EXPECT_EQ(hydrationLine(log), "hydrated theme=dark, conversationSorting=sort_by_unread_count, "
                                  "language=my, fontSize=large, autoDownload=[]");
    EXPECT_EQ(container->read(themeModeProvider), AppThemeMode::dark);
    EXPECT_EQ(container->read(appLocaleProvider).state(), AppLocale::myanmar());
    EXPECT_DOUBLE_EQ(container->read(appTextScalerProvider), 1.15);
    EXPECT_EQ(container->read(chatSettingProvider).state().committedStrategy,
              ConversationSortStrategy::unreadThenRecency);
    EXPECT_FALSE(container->read(autoDownloadSettingsProvider).state().settings.anyOn())
        << "an empty list turns every kind off";
    // Hydrated choices are written to the device too, under the device's own names, so the next
    // start shows them before the account answers.
    EXPECT_EQ(pref(InterfaceSetupNotifier::prefKey), "dark");
    EXPECT_EQ(pref(DisplaySettingNotifier::prefKey), "large");
}

TEST_F(SettingsTest, AFailedReadKeepsLocalSettingsAndUnknownValuesChangeNothing) {
    h.backend.onJson("GET", "/settings", 500, QJsonObject{{"message", "down"}});
    DevLogCapture log;
    // Hydration finishes normally even when the request fails with 500; the log line is what tells
    // the failure apart.
    ASSERT_TRUE(hydrate(log));
    EXPECT_TRUE(hydrationLine(log).startsWith("hydration skipped, keeping local settings - "))
        << hydrationLine(log).toStdString();

    serveSettings({row("theme", "sepia"), row("language", "fr"), row("font_size", "huge")});
    startContainer();
    DevLogCapture again;
    ASSERT_TRUE(hydrate(again));
    // The log still names the raw theme and font size that were not recognised, while the language
    // "fr" is left out. The state below shows that none of the three was applied.
    EXPECT_EQ(hydrationLine(again), "hydrated theme=sepia, fontSize=huge");
    EXPECT_EQ(container->read(interfaceSetupProvider).state().theme, Theme::system);
    EXPECT_EQ(container->read(displaySettingProvider).state().committedSize, Size::defaultSize);
    EXPECT_EQ(container->read(appLocaleProvider).state(), AppLocale::english());
}

TEST_F(SettingsTest, AnOpenFontDraftSurvivesHydrationAndWithoutOneTheDraftFollows) {
    serveSettings({row("font_size", "large")});
    // In the first round a draft is open and must survive; in the second there is none, so the
    // draft moves along with the committed size.
    for (const bool drafting : {true, false}) {
        SCOPED_TRACE(drafting);
        startContainer();
        if (drafting) {
            container->read(displaySettingProvider).selectDraft(Size::small);
        }
        DevLogCapture log;
        ASSERT_TRUE(hydrate(log));
        const DisplaySettingState& state = container->read(displaySettingProvider).state();
        EXPECT_EQ(state.committedSize, Size::large);
        EXPECT_EQ(state.draftSize, drafting ? Size::small : Size::large);
        // Hydration has just stored "large". Without this reset the second round would start at
        // large, and its checks would pass even if hydration did nothing.
        storePref(DisplaySettingNotifier::prefKey, "defaultSize");
    }
}

TEST_F(SettingsTest, AfterLogoutTheNextSignInRestoresTheAccountsSettings) {
    serveSettings({row("theme", "dark"), row("font_size", "xl"),
                   row("conversation_sorting", "sort_by_unread_count")});
    {
        DevLogCapture log;
        ASSERT_TRUE(hydrate(log));
    }
    // The logout's preference cleaner removes these three; the next container starts bare.
    for (const char* key : {InterfaceSetupNotifier::prefKey, DisplaySettingNotifier::prefKey,
                            ChatSettingNotifier::prefKey}) {
        ASSERT_TRUE(finish(prefs->remove(QString::fromLatin1(key))));
    }
    startContainer();
    // Checked before the second hydration, so the dark theme found afterwards can only have come
    // from the account.
    EXPECT_EQ(container->read(interfaceSetupProvider).state().theme, Theme::system);
    DevLogCapture log;
    ASSERT_TRUE(hydrate(log));
    EXPECT_EQ(container->read(interfaceSetupProvider).state().theme, Theme::dark);
    EXPECT_EQ(container->read(displaySettingProvider).state().committedSize, Size::extraLarge);
    EXPECT_EQ(container->read(chatSettingProvider).state().committedStrategy,
              ConversationSortStrategy::unreadThenRecency);
}
