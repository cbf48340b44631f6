/*
 * Serves a fixed language list and saves pictures of the language sheet opened over the team chat.
 * The list has to be served before the sheet asks for it, and the chat page has to be visible
 * already. For each look the theme and locale are set first, then the sheet is opened as a running
 * task, filled, saved and popped, and the task is awaited before the next look begins.
 */
#include "translate_language_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/views/async_value_widget.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "features/translate/presentation/offered/translate_language_side_sheet.h"
#include "features/translate/presentation/providers/translate_picker_notifier.h"
#include "features/translate/presentation/widgets/translate_language_sheet.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>

#include <cstdio>

namespace {

const QString kTranslateShotSlug = QStringLiteral("team-logistics");

// Answers false for whatever string it is given, without asking a backend.
QCoro::Task<bool> shotNeverTranslates(QString) {
    co_return false;
}

} // namespace

void serveTranslateLanguageData(StillBackend& backend) {
    QJsonArray rows;
    const std::pair<const char*, const char*> languages[] = {
        {"en", "English"},  {"my", "Myanmar"}, {"zh-CN", "Chinese (Simplified)"},
        {"ja", "Japanese"}, {"ko", "Korean"},  {"th", "Thai"},
        {"hi", "Hindi"},    {"fr", "French"},  {"de", "German"}};
    for (const auto& [code, name] : languages) {
        // Rows keep the order of the table; the first is {"locale": "en", "language": "English"}.
        rows.append(QJsonObject{{"locale", QString::fromLatin1(code)},
                                {"language", QString::fromLatin1(name)}});
    }
    backend.serveJson("/message/translatable-locales", QJsonObject{{"locales", rows}});
}

bool saveTranslateLanguageShots(QWidget& window, MyApp& app, ProviderContainer& container,
                                const std::function<bool(QWidget&, const QString&)>& save) {
    ChatDetailPage* page = nullptr;
    for (auto* candidate : window.findChildren<ChatDetailPage*>()) {
        // The window can hold several chat pages, so both the slug and the visibility are checked.
        // With more than one match the last one found is used.
        if (candidate->args().slug == kTranslateShotSlug && candidate->isVisible()) {
            page = candidate;
        }
    }
    if (!page) {
        std::fprintf(stderr, "the team chat is not open for the translate language shots\n");
        return false;
    }
    struct Look {
        AppThemeMode mode;
        bool myanmar;
        QString query;
        const char* name;
    };
    // The first four looks leave the search empty. Of the names served, "jap" occurs only in
    // Japanese and "xyz" in none, which gives one filtered list and one empty result.
    const Look looks[] = {
        {AppThemeMode::light, false, QString(), "translate_language_sheet_light_en"},
        {AppThemeMode::dark, false, QString(), "translate_language_sheet_dark_en"},
        {AppThemeMode::light, true, QString(), "translate_language_sheet_light_my"},
        {AppThemeMode::dark, true, QString(), "translate_language_sheet_dark_my"},
        {AppThemeMode::light, false, QStringLiteral("jap"),
         "translate_language_sheet_searched_light_en"},
        {AppThemeMode::dark, false, QStringLiteral("xyz"),
         "translate_language_sheet_none_found_dark_en"},
    };
    bool ok = true;
    for (const Look& look : looks) {
        ThemeController::instance().setThemeMode(look.mode);
        app.localizations()->setLocale(look.myanmar ? AppLocale::myanmar() : AppLocale::english());
        const QString title = look.myanmar ? QString::fromUtf8("မက်ဆေ့ချ်ကို ဘာသာပြန်ရန်")
                                           : QStringLiteral("Translate Message");
        // The task is kept instead of awaited here, because it ends with the sheet's closing and
        // the loop has to work on the sheet while it is open.
        QCoro::Task<std::optional<QString>> showing =
            showTranslateLanguageSideSheet(page, container, shotNeverTranslates, title);
        TranslateLanguageSheet* sheet = nullptr;
        settleUntil(
            [&] {
                // Looked up again on each poll, since the sheet may not exist yet; being visible
                // is not enough, its languages must have arrived too.
                sheet = window.findChild<TranslateLanguageSheet*>();
                return sheet && sheet->isVisible() &&
                       sheet->languageArea()->shown() == AsyncValueWidget::Shown::data;
            },
            5000);
        // A timeout is noted but the look goes on, which is why the uses of the sheet below check
        // for null.
        if (!sheet || sheet->languageArea()->shown() != AsyncValueWidget::Shown::data) {
            std::fprintf(stderr, "the language sheet shows no languages\n");
            ok = false;
        }
        // "ja" is the code served for Japanese. It is chosen in each look, since the picker state
        // does not outlast the sheet.
        container.read(translatePickerProvider).selectLanguage(QStringLiteral("ja"));
        if (sheet && !look.query.isEmpty()) {
            sheet->searchField()->setText(look.query);
        }
        settleFor(400);
        ok = save(window, QString::fromLatin1(look.name)) && ok;
        if (Navigator* navigator = sheet ? Navigator::of(sheet) : nullptr) {
            navigator->pop();
        }
        // Comes after the pop, which lets the task finish. A result without a value fails the run,
        // but the remaining looks are still taken.
        ok = runTask(std::move(showing), 5000).has_value() && ok;
        // The closed sheet and its picker state go before the next opening.
        settleFor(100);
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
