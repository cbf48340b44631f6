#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_delegate.h"
#include "l10n/app_text_tables.h"
#include "l10n/texts/conversation_texts.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

bool hasMyanmarLetters(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x1000 && c.unicode() <= 0x109F) {
            return true;
        }
    }
    return false;
}

// Texts that read the same in both languages (names of things, and the disconnect
// warning, which is English in both).
bool sameInBothLanguages(std::string_view key) {
    return key == "app_title" || key.starts_with("notification_sound_") ||
           key == "ai_api_decommissioning_warnings" ||
           // "Buzz" is the feature's name in both languages.
           key == "action_buzz" || key == "bubble_menu_buzz" ||
           // "Screen Share" and "Secret" are written the same in both.
           key == "call_screen_share" || key == "group_secret_pill" ||
           // The note tag form is English in both.
           key.starts_with("nt_tag_form_") ||
           // The contact form's link reads "Add Secondary Phone" in both.
           key == "cb_add_secondary_phone" ||
           // The deposit flow's paste hint and date hint, and the result texts its design
           // writes in English only.
           key == "deposit_paste_slip" || key == "deposit_date_hint" ||
           key == "deposit_success_text" || key == "deposit_failed_text" ||
           key == "deposit_reject_reason" || key == "deposit_receipt_coming_soon" ||
           // The deposit policy's title and two of its bullet titles stay English.
           key == "deposit_policy_title" || key == "deposit_policy_ads_title" ||
           key == "deposit_policy_external_title" ||
           // The ticket form's assignee hint is the same text in both.
           key == "request_ticket_select_assignee" ||
           // The task detail page's "Project Name", "Comments" and "Create New Task".
           key == "task_project_name" || key == "task_comments" || key == "task_create_new_task" ||
           // The notification list's dates, default badges and "Buzz" that its design keeps
           // in English.
           key.starts_with("noti_en_") ||
           // The text size "XL", its sample sentence (each card shows the size itself) and the
           // interface sheet's failure, which the design shows unchanged in both.
           key == "settings_font_xl" || key == "settings_font_sample" ||
           key == "settings_could_not_save_interface" ||
           // The own profile's sample e-mail address and its version line.
           key == "profile_email_placeholder" || key == "profile_app_version" ||
           // The Cloud PBX labels written the same in both, the key field's hint, and the
           // audio library's texts that have no Myanmar version.
           key == "pbx_platform_name" || key == "pbx_host" || key == "pbx_tenant_uuid" ||
           key == "pbx_dial_prefix" || key == "pbx_key_hint" || key == "pbx_audio_subtitle" ||
           key == "pbx_not_audio_suffix" || key == "pbx_too_large_suffix" ||
           // The token wallet's units and the payment code's title and instruction, which
           // have no Myanmar version.
           key == "token_balance_unit" || key == "token_ledger_unit" ||
           key == "token_scan_to_purchase" || key == "token_scan_instruction";
}

TEST(AppTextTablesTest, EveryLabelHasATextInEachLanguageAndMyanmarIsWrittenInMyanmar) {
    const AppLocalizationsEn en;
    const AppLocalizationsMy my;
    for (std::size_t i = 0; i < kAppTextKeyCount; ++i) {
        const auto key = static_cast<AppTextKey>(i);
        const QString name = QString::fromLatin1(
            kAppTextKeyNames[i].data(), static_cast<qsizetype>(kAppTextKeyNames[i].size()));
        EXPECT_FALSE(en.text(key).trimmed().isEmpty()) << name.toStdString();
        EXPECT_FALSE(my.text(key).trimmed().isEmpty()) << name.toStdString();
        if (!sameInBothLanguages(kAppTextKeyNames[i])) {
            EXPECT_TRUE(hasMyanmarLetters(my.text(key)))
                << name.toStdString() << ": " << my.text(key).toStdString();
        }
    }
}

TEST(AppLocalizationsTest, NameEmbeddingTextsPutTheNameFirstInMyanmar) {
    const AppLocalizationsEn en;
    const AppLocalizationsMy my;
    const QString name = QStringLiteral("Aye");
    EXPECT_EQ(en.conversationTexts().missed_call_from(name),
              QStringLiteral("Missed call from Aye"));
    EXPECT_EQ(en.conversationTexts().missed_video_call_from(name),
              QStringLiteral("Missed video call from Aye"));
    EXPECT_EQ(en.conversationTexts().missed_your_call(name),
              QStringLiteral("Aye missed your call"));
    EXPECT_EQ(en.conversationTexts().missed_your_video_call(name),
              QStringLiteral("Aye missed your video call"));
    for (const QString& text : {my.conversationTexts().missed_call_from(name),
                                my.conversationTexts().missed_video_call_from(name),
                                my.conversationTexts().missed_your_call(name),
                                my.conversationTexts().missed_your_video_call(name)}) {
        EXPECT_TRUE(text.startsWith(QStringLiteral("Aye "))) << text.toStdString();
        EXPECT_TRUE(hasMyanmarLetters(text)) << text.toStdString();
    }
    // The name is inserted as it is, never read as a placeholder itself.
    EXPECT_EQ(en.conversationTexts().missed_call_from(QStringLiteral("{name}")),
              QStringLiteral("Missed call from {name}"));
    EXPECT_EQ(en.conversationTexts().missed_call_from(QString()),
              QStringLiteral("Missed call from "));
}

TEST(AppLocalizationsTest, LookupGivesTheCatalogueOfTheLanguageCode) {
    const auto en = lookupAppLocalizations(AppLocale::english());
    EXPECT_EQ(en->localeName(), QStringLiteral("en"));
    EXPECT_FALSE(isMyanmar(*en));
    EXPECT_EQ(en->cancel(), QStringLiteral("Cancel"));

    const auto my = lookupAppLocalizations({QStringLiteral("my"), {}, QStringLiteral("MM")});
    EXPECT_EQ(my->localeName(), QStringLiteral("my"));
    EXPECT_TRUE(isMyanmar(*my));
    EXPECT_NE(my->cancel(), en->cancel());
}

TEST(AppLocalizationsTest, LookupOfAnUnsupportedLocaleFailsWithTheGenerationFaultText) {
    for (const AppLocale& locale :
         {AppLocale{QStringLiteral("fr"), {}, {}},
          AppLocale{QStringLiteral("fr"), {}, QStringLiteral("CA")}, AppLocale{}}) {
        try {
            lookupAppLocalizations(locale);
            ADD_FAILURE() << "no error for " << locale.toString().toStdString();
        } catch (const std::invalid_argument& error) {
            const QString text = QString::fromUtf8(error.what());
            EXPECT_TRUE(text.startsWith(
                QStringLiteral(
                    "AppLocalizations.delegate failed to load unsupported locale \"%1\". ")
                    .arg(locale.toString())))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("localizations generation tool")));
        }
    }
}

TEST(AppLocalizationsDelegateTest, SupportsEnglishAndMyanmarWhateverTheCountry) {
    const AppLocalizationsDelegate delegate;
    struct Case {
        AppLocale locale;
        bool supported;
        const char* resolvesTo;
    };
    const Case cases[] = {
        {{QStringLiteral("en"), {}, {}}, true, "en"},
        {{QStringLiteral("en"), {}, QStringLiteral("US")}, true, "en"},
        {{QStringLiteral("my"), {}, QStringLiteral("MM")}, true, "my"},
        {{QStringLiteral("fr"), {}, {}}, false, "en"},
        {{QStringLiteral("EN"), {}, {}}, false, "en"},
        {{}, false, "en"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(delegate.isSupported(c.locale), c.supported) << c.locale.toString().toStdString();
        EXPECT_EQ(AppLocalizationsDelegate::resolve(c.locale).toString(),
                  QString::fromLatin1(c.resolvesTo))
            << c.locale.toString().toStdString();
    }
    EXPECT_FALSE(delegate.shouldReload(AppLocalizationsDelegate()));
    EXPECT_TRUE(isMyanmar(*delegate.load(AppLocale::myanmar())));
}

} // namespace
