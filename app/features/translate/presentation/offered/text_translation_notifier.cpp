#include "features/translate/presentation/offered/text_translation_notifier.h"

#include "core/logging/dev_log.h"
#include "features/translate/domain/translate_text_use_case.h"
#include "features/translate/presentation/translate_providers.h"

TextTranslationView TextTranslationState::viewFor(const QString& sourceText,
                                                  const QString& key) const {
    TextTranslationView view;
    const auto stored = translations.constFind(key);
    if (stored != translations.constEnd() && stored->sourceText == sourceText) {
        view.translation = stored->translatedText;
    }
    view.showingOriginal = showingOriginalKeys.contains(key);
    view.pending = pendingKeys.contains(key);
    return view;
}

TextTranslationState TextTranslationNotifier::build(Ref&) {
    return TextTranslationState{};
}

QCoro::Task<bool> TextTranslationNotifier::translate(QString key, QString languageCode,
                                                     QString sourceText,
                                                     std::optional<QString> requestText) {
    if (state().pendingKeys.contains(key)) {
        co_return false;
    }
    TextTranslationState pending = state();
    pending.pendingKeys.insert(key);
    setState(std::move(pending));

    const LifetimeToken alive = guard_.token();
    const std::shared_ptr<TranslateTextUseCase> useCase = ref().read(translateTextUseCaseProvider);
    QCoro::Task<Result<QString>> translating =
        useCase->call(requestText.value_or(sourceText), languageCode);
    const Result<QString> reply = co_await translating;
    if (!alive || !mounted()) {
        co_return false;
    }
    TextTranslationState next = state();
    next.pendingKeys.remove(key);
    if (const auto translated = reply.data()) {
        next.translations.insert(key, StoredTranslation{sourceText, *translated});
        // A fresh translation is shown translated.
        next.showingOriginalKeys.remove(key);
        next.error.reset();
        setState(std::move(next));
        co_return true;
    }
    const QString message = reply.error().value_or(QString());
    devLogAs<TextTranslationNotifier>(QStringLiteral("Translation failed: %1").arg(message));
    next.error = message;
    setState(std::move(next));
    co_return false;
}

void TextTranslationNotifier::toggleOriginal(const QString& key) {
    TextTranslationState next = state();
    if (!next.showingOriginalKeys.remove(key)) {
        next.showingOriginalKeys.insert(key);
    }
    setState(std::move(next));
}

void TextTranslationNotifier::clearError() {
    if (!state().error) {
        return;
    }
    const TextTranslationState& current = state();
    setState(TextTranslationState{current.translations, current.pendingKeys,
                                  current.showingOriginalKeys, std::nullopt});
}

const NotifierProvider<TextTranslationNotifier>
    textTranslationProvider({.name = "textTranslation"});
