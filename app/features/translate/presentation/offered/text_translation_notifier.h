#pragma once

#include "features/translate/presentation/offered/text_translation_view.h"
#include "framework/state/lifetime_guard.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

// A translation kept for one key (a message id), with the text it was made from.
struct StoredTranslation {
    QString sourceText;
    QString translatedText;

    friend bool operator==(const StoredTranslation&, const StoredTranslation&) = default;
};

// The translations of message texts shown in the chat and report pages.
struct TextTranslationState {
    QHash<QString, StoredTranslation> translations;
    QSet<QString> pendingKeys;
    QSet<QString> showingOriginalKeys;
    std::optional<QString> error;

    // The translation only when it was made from this same source text.
    TextTranslationView viewFor(const QString& sourceText, const QString& key) const;

    friend bool operator==(const TextTranslationState&, const TextTranslationState&) = default;
};

class TextTranslationNotifier : public Notifier<TextTranslationState> {
public:
    static constexpr char logName[] = "TextTranslationNotifier";

    // False at once when the key is already being translated; otherwise translates
    // `requestText` (the source text when none) and stores the result for the key.
    QCoro::Task<bool> translate(QString key, QString languageCode, QString sourceText,
                                std::optional<QString> requestText = std::nullopt);
    void toggleOriginal(const QString& key);
    void clearError();

protected:
    TextTranslationState build(Ref& ref) override;

private:
    LifetimeGuard guard_;
};

extern const NotifierProvider<TextTranslationNotifier> textTranslationProvider;
