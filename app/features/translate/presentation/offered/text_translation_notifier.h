#pragma once

#include "features/translate/presentation/offered/text_translation_view.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class TranslateTextUseCase;

// A translation kept for one key, with the exact source text it was made from.
struct TextTranslationEntry {
    TextTranslation translation;
    QString sourceText;

    friend bool operator==(const TextTranslationEntry&, const TextTranslationEntry&) = default;
};

size_t qHash(const TextTranslationEntry& entry, size_t seed = 0);

// The translations of every text a screen shows (messages, transcripts, summaries, key
// notes), by the caller's key. Every change builds new collections; Qt's implicit sharing
// keeps that a copy of pointers until one is written.
struct TextTranslationState {
    QHash<QString, TextTranslationEntry> entries;
    QSet<QString> pendingKeys;
    QSet<QString> showingOriginalKeys;
    // The message of the last failed translate, for no key in particular.
    std::optional<QString> error;

    // A missing value keeps the old one; `clearError` drops the error whatever `error` says.
    TextTranslationState copyWith(std::optional<QHash<QString, TextTranslationEntry>> entries = {},
                                  std::optional<QSet<QString>> pendingKeys = {},
                                  std::optional<QSet<QString>> showingOriginalKeys = {},
                                  std::optional<QString> error = {}, bool clearError = false) const;

    // The translation only when it was made from this same source text.
    TextTranslationView viewFor(const QString& sourceText, const QString& key) const;

    friend bool operator==(const TextTranslationState&, const TextTranslationState&) = default;
};

class TextTranslationNotifier : public Notifier<TextTranslationState> {
public:
    static constexpr char logName[] = "TextTranslationNotifier";

    // False at once when the key is already being translated; otherwise translates
    // `requestText` (the source text when none) and stores the result for the key. True only
    // when a translation was stored.
    QCoro::Task<bool> translate(QString key, QString languageCode, QString sourceText,
                                std::optional<QString> requestText = std::nullopt);
    void toggleOriginal(const QString& key);
    void clearError();

protected:
    TextTranslationState build(Ref& ref) override;

private:
    std::shared_ptr<TranslateTextUseCase> useCase_;
};

extern const NotifierProvider<TextTranslationNotifier> textTranslationProvider;
