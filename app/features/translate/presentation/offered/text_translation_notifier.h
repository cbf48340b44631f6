#pragma once

#include "features/translate/presentation/offered/text_translation_view.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>

// A translation kept for one key, with the exact source text it was made from.
struct TextTranslationEntry {
    TextTranslation translation;
    QString sourceText;

    friend bool operator==(const TextTranslationEntry&, const TextTranslationEntry&) = default;
};

size_t qHash(const TextTranslationEntry& entry, size_t seed = 0);

// The entries by key, in shards: a change copies the shard it writes and shares the rest, so
// a result merged into a long session's store stays cheap while screens hold the old state.
class TextTranslationEntries {
public:
    const TextTranslationEntry* find(const QString& key) const;
    bool contains(const QString& key) const { return find(key) != nullptr; }
    // Replaces any entry of the key.
    void insert(const QString& key, TextTranslationEntry entry);
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }

    friend bool operator==(const TextTranslationEntries&, const TextTranslationEntries&) = default;

private:
    static constexpr std::size_t shardCount = 64;
    QHash<QString, TextTranslationEntry>& shardOf(const QString& key);
    const QHash<QString, TextTranslationEntry>& shardOf(const QString& key) const;

    std::array<QHash<QString, TextTranslationEntry>, shardCount> shards_;
};

// The translations of every text a screen shows (messages, transcripts, summaries, key
// notes), by the caller's key. Every change builds new collections; Qt's implicit sharing
// keeps that a copy of pointers until one is written.
struct TextTranslationState {
    TextTranslationEntries entries;
    QSet<QString> pendingKeys;
    QSet<QString> showingOriginalKeys;
    // The message of the last failed translate, for no key in particular.
    std::optional<QString> error;

    // A missing value keeps the old one; `clearError` drops the error whatever `error` says.
    TextTranslationState copyWith(std::optional<TextTranslationEntries> entries = {},
                                  std::optional<QSet<QString>> pendingKeys = {},
                                  std::optional<QSet<QString>> showingOriginalKeys = {},
                                  std::optional<QString> error = {}, bool clearError = false) const;

    // The translation only when it was made from this same source text.
    TextTranslationView viewFor(const QString& sourceText, const QString& key) const;

    // No operator==: every change publishes a different state, and comparing 10,000 entries
    // on each publish would cost more than the merge itself. Screens compare their views.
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
};

extern const NotifierProvider<TextTranslationNotifier> textTranslationProvider;
