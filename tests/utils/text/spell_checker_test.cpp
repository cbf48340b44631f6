/*
 * Tests the spell checker's marking of unknown words, its ranked suggestions, and the loading of
 * its word list directly and through a provider. Small hand-made dictionaries pin single rules,
 * and a plain reference implementation in this file is compared with the checker's bounded search
 * on random words. The loading tests use the real list, so they wait on asynchronous work with a
 * time limit.
 */
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "qstring_print.h"
#include "utils/spell/spell_checker.h"
#include "utils/spell/spell_checker_provider.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

// Words are given in lower case, because the checker folds the text before looking it up: "hello"
// covers "Hello".
SpellChecker checker(std::initializer_list<const char*> words) {
    QSet<QString> dictionary;
    for (const char* w : words) {
        dictionary.insert(QString::fromLatin1(w));
    }
    return SpellChecker(std::move(dictionary));
}

// Also verifies for each hit that start and end, with end exclusive, cut exactly the reported word
// out of the text.
QStringList marked(const SpellChecker& spell, const QString& text) {
    QStringList out;
    for (const Misspelling& m : spell.check(text)) {
        EXPECT_EQ(text.mid(m.start, m.end - m.start), m.word);
        out.append(m.word);
    }
    return out;
}

// Unbounded optimal string alignment distance, the plain textbook recurrence.
int osaDistance(const QString& a, const QString& b) {
    // d[i][j] is the cost of turning the first i units of a into the first j units of b. The extra
    // row and column stand for the empty prefix.
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (qsizetype i = 0; i <= a.size(); ++i) {
        d[i][0] = int(i);
    }
    for (qsizetype j = 0; j <= b.size(); ++j) {
        d[0][j] = int(j);
    }
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two swapped neighbours count as one edit, so "recieve" is 1 away from "receive"
            // instead of 2. The tests on i and j keep the index minus 2 inside the table.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// States the expected contract in its simplest form: nothing for an empty or known word, otherwise
// up to three words within two edits.
QList<QString> referenceSuggestions(const QSet<QString>& dictionary, const QString& word) {
    const QString lower = word.toLower();
    if (lower.isEmpty() || dictionary.contains(lower)) {
        return {};
    }
    // The order of the tuple fields is the ranking: distance, then difference in length, then the
    // word itself. As the word breaks ties, the unordered iteration of the set cannot affect the
    // result.
    std::vector<std::tuple<int, qsizetype, QString>> kept;
    for (const QString& w : dictionary) {
        const int d = osaDistance(lower, w);
        if (d <= 2) {
            kept.emplace_back(d, std::abs(w.size() - lower.size()), w);
        }
    }
    std::sort(kept.begin(), kept.end());
    QList<QString> out;
    for (std::size_t i = 0; i < std::min<std::size_t>(3, kept.size()); ++i) {
        out.append(std::get<2>(kept[i]));
    }
    return out;
}

// A run that gives no result and a null checker both come back as nullptr, so one ASSERT covers
// them. An exception from the task passes through, which the missing-file test relies on.
std::shared_ptr<const SpellChecker> loaded(QCoro::Task<std::shared_ptr<const SpellChecker>> task) {
    auto checker = runTask(std::move(task), 30000);
    return checker ? *checker : nullptr;
}

} // namespace

TEST(SpellChecker, MarksUnknownEnglishWords) {
    const SpellChecker spell = checker({"i", "it", "receive", "hello", "mail", "now", "see", "ok"});
    const auto found = spell.check("I recieve it");
    ASSERT_EQ(found.size(), 1);
    // "I " takes units 0 and 1, and the seven letters end before 9.
    EXPECT_EQ(found[0], (Misspelling{2, 9, "recieve"}));

    struct Case {
        QString text;
        QStringList marked;
    };
    // Digits and non-ASCII letters end a word, so "abc123def" gives two words and "café" gives
    // "caf". In "ok.tpyo@bar" no dot follows the "@", so protection begins at the "@" and "tpyo"
    // is still checked.
    const Case cases[] = {
        {"", {}},
        {"Hello HELLO hello", {}},
        // Acronyms, short words and words with apostrophes are never marked.
        {"NASA x don't O'Neil rock'n'roll", {}},
        {"Helo wrld", {"Helo", "wrld"}},
        {"abc123def", {"abc", "def"}},
        // Only ASCII words are checked.
        {"မင်္ဂလာပါ teh café", {"teh", "caf"}},
        // E-mail shaped runs are skipped whole.
        {"mail bbo@exmple.com now", {}},
        // An "@" without a later "." protects from the "@" on.
        {"teh@fooo", {"teh"}},
        {"@fooo #tpyo www.tpyo.com https://exmaple.com/pth http://x.y/zz", {}},
        {"see(#tpyo)", {}},
        // A marker at the end of a run protects nothing.
        {"teh# ok", {"teh"}},
        {"xyz@ www.", {"xyz", "www"}},
        {"ok.tpyo@bar", {"tpyo"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(marked(spell, c.text), c.marked) << c.text.toStdString();
    }
}

TEST(SpellChecker, OffsetsAreUtf16UnitsOfTheCheckedText) {
    const SpellChecker spell = checker({});
    // The Burmese syllable takes 2 units, the emoji a surrogate pair of 2, and the two spaces 1
    // each, so "teh" starts at 6. Counting code points would give 5.
    const auto found = spell.check(QStringLiteral("ပါ 😀 teh"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0], (Misspelling{6, 9, "teh"}));
}

TEST(SpellChecker, SuggestsUpToThreeClosestWords) {
    const SpellChecker spell =
        checker({"receive", "relieve", "recipe", "cat", "cast", "cut", "coat", "act", "dog"});
    // The first two are one edit away and equally long, so the alphabet decides between them;
    // "recipe" needs two edits.
    EXPECT_EQ(spell.suggestions("recieve"), (QList<QString>{"receive", "relieve", "recipe"}));
    EXPECT_EQ(spell.suggestions("Recieve").first(), "receive");
    // Equal distance: closer length first, then alphabetical.
    EXPECT_EQ(spell.suggestions("cst"), (QList<QString>{"cat", "cut", "cast"}));
    EXPECT_EQ(spell.suggestions(""), QList<QString>());
    EXPECT_EQ(spell.suggestions("Cat"), QList<QString>());
    EXPECT_EQ(spell.suggestions("zzzzzzz"), QList<QString>());
}

// The bounded search gives up early and skips far lengths; it must still find
// exactly what a full search finds.
TEST(SpellChecker, BoundedSearchAgreesWithAFullSearch) {
    // A fixed seed replays the same words, so a mismatch can be reproduced.
    std::mt19937 random(7);
    // Four letters and at most seven places make near neighbours and ties frequent, which is where
    // the early exits could go wrong.
    std::uniform_int_distribution<int> letter('a', 'd');
    std::uniform_int_distribution<int> length(0, 7);
    const auto word = [&] {
        QString w;
        for (int i = length(random); i > 0; --i) {
            w += QChar(letter(random));
        }
        return w;
    };
    QSet<QString> dictionary;
    while (dictionary.size() < 300) {
        const QString w = word();
        // The dictionary gets no empty word, while the queries below may be empty. Repeats vanish
        // in the set, so the loop runs until 300 distinct words exist.
        if (!w.isEmpty()) {
            dictionary.insert(w);
        }
    }
    const SpellChecker spell(dictionary);
    for (int round = 0; round < 2000; ++round) {
        const QString query = word();
        ASSERT_EQ(spell.suggestions(query), referenceSuggestions(dictionary, query))
            << query.toStdString();
    }
}

// Covers CRLF endings, blank lines and lines of spaces, which yield no entry, and entries that
// differ only in case, which become one.
TEST(SpellChecker, WordListsLoadTrimmedAndLowerCased) {
    EXPECT_EQ(SpellChecker::parseWordList("Apple\n\n  banana  \r\nAPPLE\ncherry\n \n"),
              (QSet<QString>{"apple", "banana", "cherry"}));
    EXPECT_TRUE(SpellChecker::parseWordList("").isEmpty());
}

TEST(SpellChecker, LoadsTheShippedWordList) {
    const auto spell = loaded(SpellChecker::load());
    ASSERT_TRUE(spell);
    // A lower bound, so the list can gain words without breaking the test.
    EXPECT_GT(spell->dictionary().size(), 50000);
    EXPECT_TRUE(marked(*spell, "The quick brown fox jumps over the lazy dog").isEmpty());
    EXPECT_EQ(marked(*spell, "I recieve teh message"), (QStringList{"recieve", "teh"}));
    ASSERT_FALSE(spell->suggestions("recieve").isEmpty());
    EXPECT_EQ(spell->suggestions("recieve").first(), "receive");
    EXPECT_LE(spell->suggestions("teh").size(), 3);
}

TEST(SpellChecker, AMissingWordListFails) {
    EXPECT_THROW(loaded(SpellChecker::loadFile("/nonexistent/en_words.txt")), std::runtime_error);
}

TEST(SpellChecker, ProviderLoadsOncePerContainer) {
    ProviderContainer container;
    auto& notifier = container.read(spellCheckerProvider);
    // qWaitFor keeps processing events while the load is under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notifier.state().isLoading(); }, 30000));
    ASSERT_TRUE(notifier.state().hasValue());
    const auto first = notifier.state().value();
    ASSERT_TRUE(first);
    // shared_ptr equality compares addresses, so this proves that the second read got the same
    // object and not an equal copy.
    EXPECT_EQ(container.read(spellCheckerProvider).state().value(), first);
}
