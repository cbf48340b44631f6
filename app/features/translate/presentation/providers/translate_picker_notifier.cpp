/*
 * Holds what the language sheet has typed and highlighted, and carries the last used language over
 * to the next opening through the preferences. Building the state reads the stored code as the
 * first selection; setQuery and selectLanguage then publish a new state only when the value really
 * changes. Filtering and the submit check take the language list as an argument, so the list
 * itself is not part of this state. rememberSelection writes the current code back.
 */
#include "features/translate/presentation/providers/translate_picker_notifier.h"

#include "client/stack_trace.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "utils/shared_pref_utils.h"

#include <exception>

TranslatePickerState TranslatePickerState::copyWith(std::optional<QString> nextQuery,
                                                    std::optional<QString> nextSelectedCode) const {
    // The query is unwrapped because its field is a plain QString, while the selected code moves
    // over as a whole optional.
    return {nextQuery ? std::move(*nextQuery) : query,
            nextSelectedCode ? std::move(nextSelectedCode) : selectedCode};
}

QList<TranslationLanguage>
TranslatePickerState::filter(const QList<TranslationLanguage>& languages) const {
    QList<TranslationLanguage> shown;
    for (const TranslationLanguage& language : languages) {
        // An empty or blank query matches each language, so the full list comes back.
        if (language.matches(query)) {
            shown.append(language);
        }
    }
    return shown;
}

// The selection may come from the preferences and no longer be on offer: with a stored "xx" and a
// list of "en" and "my" this is false. The comparison is exact, so case counts.
bool TranslatePickerState::canSubmitFor(const QList<TranslationLanguage>& languages) const {
    if (!selectedCode || selectedCode->isEmpty()) {
        return false;
    }
    return std::any_of(languages.begin(), languages.end(),
                       [this](const TranslationLanguage& l) { return l.code == *selectedCode; });
}

TranslatePickerState TranslatePickerNotifier::build(Ref&) {
    // Must be set before readStoredCode, which returns no code while prefs_ is null.
    prefs_ = SharedPrefUtils::instance();
    return TranslatePickerState{QString(), readStoredCode()};
}

std::optional<QString> TranslatePickerNotifier::readStoredCode() const {
    // Preferences that are not loaded yet give no selection, and the sheet opens with nothing
    // highlighted.
    if (!prefs_ || !prefs_->isLoaded()) {
        return std::nullopt;
    }
    const std::optional<QString> stored = prefs_->getString(QLatin1String(storedLanguageKey));
    // An empty stored string is treated as no choice, so selectedCode does not start out as an
    // empty code.
    if (!stored || stored->isEmpty()) {
        return std::nullopt;
    }
    return stored;
}

void TranslatePickerNotifier::setQuery(const QString& query) {
    if (query != state().query) {
        setState(state().copyWith(query));
    }
}

void TranslatePickerNotifier::selectLanguage(const QString& code) {
    // An unset selection differs from any code, so the first pick is published.
    if (state().selectedCode != code) {
        setState(state().copyWith({}, code));
    }
}

QCoro::Task<void> TranslatePickerNotifier::rememberSelection() {
    // Copied before the wait, so the value written and the one named in the log stay the same even
    // if the selection changes meanwhile.
    const std::optional<QString> code = state().selectedCode;
    if (!code || code->isEmpty() || !prefs_) {
        co_return;
    }
    // Keeps the preferences alive until the write is done, even if the notifier is disposed when
    // the sheet closes.
    const std::shared_ptr<SharedPrefUtils> prefs = prefs_;
    try {
        QCoro::Task<bool> saving = prefs->saveString(QLatin1String(storedLanguageKey), *code);
        co_await saving;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        devLogAs<TranslatePickerNotifier>(
            QStringLiteral("failed to persist translate language \"%1\": %2\n%3")
                .arg(*code, exceptionText(error), faultwick::StackTrace::current().text()));
    }
}

const NotifierProvider<TranslatePickerNotifier> translatePickerProvider({.name = "translatePicker",
                                                                         .autoDispose = true});

const NotifierProvider<ValueNotifier<bool>> pickerSubmittingProvider({.name = "pickerSubmitting",
                                                                      .autoDispose = true});
