#pragma once

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

// A word of the checked text that is not in the dictionary: UTF-16 offsets in
// that text (end exclusive) and the word as typed.
struct Misspelling {
    qsizetype start = 0;
    qsizetype end = 0;
    QString word;
    bool operator==(const Misspelling&) const = default;
};

// English spell check against a word list: only ASCII words are checked, links,
// mentions, hashtags, e-mail addresses, acronyms and words with apostrophes are
// skipped. Immutable once built; share it.
class SpellChecker {
public:
    // The word list shipped with the application.
    static constexpr const char* kWordListAsset = "assets/dictionaries/en_words.txt";

    explicit SpellChecker(QSet<QString> dictionary);

    // The checker of the shipped word list, read off the UI thread. Throws
    // std::runtime_error when the asset is missing or cannot be read.
    static QCoro::Task<std::shared_ptr<const SpellChecker>> load();
    // The checker of the word list file at `filePath`; throws like load().
    static QCoro::Task<std::shared_ptr<const SpellChecker>> loadFile(QString filePath);
    // One word per line; lines are trimmed and lower-cased, blank ones skipped.
    static QSet<QString> parseWordList(const QString& text);

    const QSet<QString>& dictionary() const { return dictionary_; }

    // Misspelled words in text order.
    QList<Misspelling> check(const QString& text) const;
    // At most 3 dictionary words within edit distance 2 (adjacent transpositions
    // count 1), closest first, then closest in length, then alphabetical.
    QList<QString> suggestions(const QString& word) const;

private:
    QSet<QString> dictionary_;
    // The same words grouped by length, so suggestions skip far lengths at once.
    QList<QList<QString>> byLength_;
};
