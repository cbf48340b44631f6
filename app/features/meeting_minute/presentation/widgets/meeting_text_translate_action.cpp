/*
 * Gives each of a minute's texts its own translation key, runs a translation under that key from
 * the language sheet, and works out which text a view then shows. translateMeetingText opens the
 * sheet with translateMeetingTextInto as its callback, and the outcome is read back through the
 * shared text translation provider. meetingTextDisplay works on that provider's state, so a view
 * must pass it the same key and source text that were translated.
 */
#include "features/meeting_minute/presentation/widgets/meeting_text_translate_action.h"

#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "features/translate/presentation/offered/translate_language_side_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QPointer>
#include <QWidget>

QString transcriptTranslationKey(const QString& minuteId) {
    return QStringLiteral("transcript:") + minuteId;
}

QString summaryTranslationKey(const QString& minuteId) {
    return QStringLiteral("summary:") + minuteId;
}

// Both ids take part because notes are kept per member: minute m1 and member u7 give
// keynote:m1:u7.
QString keyNoteTranslationKey(const QString& minuteId, const QString& memberId) {
    return QStringLiteral("keynote:") + minuteId + QLatin1Char(':') + memberId;
}

QCoro::Task<bool> translateMeetingTextInto(ProviderContainer& container,
                                           const AppLocalizations& texts, QString key,
                                           QString languageCode, QString sourceText) {
    TextTranslationNotifier& notifier = container.read(textTranslationProvider);
    QCoro::Task<bool> translating = notifier.translate(key, languageCode, sourceText);
    const bool translated = co_await translating;
    // The container can be disposed during the wait; the result is then returned without reading a
    // provider or showing a toast.
    if (container.isDisposed()) {
        co_return translated;
    }
    if (!translated) {
        TextTranslationNotifier& current = container.read(textTranslationProvider);
        const QString error = current.state().error.value_or(QString());
        if (!error.isEmpty()) {
            AppToast::show(AppLocalizationsExt::resolve_api_error(texts, error), {.isError = true});
        }
        current.clearError();
    }
    co_return translated;
}

QCoro::Task<void> translateMeetingText(QWidget* context, ProviderContainer& container, QString key,
                                       QString sourceText) {
    // The callback can run after the widget is gone, when a QPointer reads null instead of
    // dangling.
    const QPointer<QWidget> anchor(context);
    ProviderContainer* target = &container;
    QCoro::Task<std::optional<QString>> choosing = showTranslateLanguageSideSheet(
        context, container, [anchor, target, key, sourceText](QString code) {
            return translateMeetingTextInto(*target, AppLocalizations::orEnglish(anchor.data()),
                                            key, std::move(code), sourceText);
        });
    co_await choosing;
}

MeetingTextDisplay meetingTextDisplay(const TextTranslationState& state, const QString& key,
                                      const QString& sourceText) {
    const TextTranslationView view = state.viewFor(sourceText, key);
    MeetingTextDisplay display;
    display.hasTranslation = view.translation.has_value();
    display.showingSource = view.showingOriginal;
    // With a translation present and the original chosen, this is false and the text is the
    // source, while hasTranslation stays true so that the user can switch back.
    display.showsTranslation = display.hasTranslation && !view.showingOriginal;
    display.text = display.showsTranslation ? view.translation->text : sourceText;
    return display;
}
