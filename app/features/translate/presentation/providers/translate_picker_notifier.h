#pragma once

#include "features/translate/domain/entities/translation_language.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class SharedPrefUtils;

// The language sheet's search text and highlighted language.
struct TranslatePickerState {
    QString query;
    std::optional<QString> selectedCode;

    // A missing value keeps the old one: a selection changes but is never cleared.
    TranslatePickerState copyWith(std::optional<QString> query = {},
                                  std::optional<QString> selectedCode = {}) const;
    // The languages the query matches, in list order.
    QList<TranslationLanguage> filter(const QList<TranslationLanguage>& languages) const;
    // A selection that is one of `languages`.
    bool canSubmitFor(const QList<TranslationLanguage>& languages) const;

    friend bool operator==(const TranslatePickerState&, const TranslatePickerState&) = default;
};

class TranslatePickerNotifier : public Notifier<TranslatePickerState> {
public:
    static constexpr char logName[] = "TranslatePickerNotifier";
    // The code of the last language a translation succeeded with through the sheet.
    static constexpr char storedLanguageKey[] = "translate_language";

    void setQuery(const QString& query);
    void selectLanguage(const QString& code);
    // Stores the selection; a failed write is logged, never passed on.
    QCoro::Task<void> rememberSelection();

protected:
    TranslatePickerState build(Ref& ref) override;

private:
    std::optional<QString> readStoredCode() const;

    std::shared_ptr<SharedPrefUtils> prefs_;
};

// Disposed with the sheet: every opening starts from an empty query and the stored code.
extern const NotifierProvider<TranslatePickerNotifier> translatePickerProvider;
// True while the sheet's callback runs.
extern const NotifierProvider<ValueNotifier<bool>> pickerSubmittingProvider;
