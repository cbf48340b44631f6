/*
 * Finds the words of a text that a word list lacks and proposes near matches for one of them.
 * Loading reads the list on a background thread, turns it into a lower-case set and builds the
 * checker there, so its constructor groups the words by length off the calling thread. check()
 * walks the text once with the protected ranges beside it; suggestions() measures a word only
 * against groups of similar length. Both leave the set and the groups as the constructor made
 * them.
 */
#include "utils/spell/spell_checker.h"

#include "shared/assets/asset_resolver.h"
#include "utils/background/background_task.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

// Both the largest accepted edit distance and the widest length gap worth comparing, since one
// insertion or deletion changes the length by one.
constexpr int kMaxDistance = 2;
constexpr qsizetype kMaxSuggestions = 3;

// Only unaccented letters count; any other character, an accented letter included, separates words
// in check().
bool isAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// "a@b.c": an "@" after the first character and a last "." at least two
// characters after it that is not the run's last character.
bool isEmailShaped(QStringView run) {
    // Below 1 covers both no "@" (-1) and a leading one (0), which is left to the mention marker.
    const qsizetype at = run.indexOf(u'@');
    if (at < 1) {
        return false;
    }
    const qsizetype dot = run.lastIndexOf(u'.');
    return dot > at + 1 && dot != run.size() - 1;
}

// Offset in the run from which it is a link, mention, hashtag or e-mail address,
// or -1. A marker protects only when something follows it.
qsizetype protectedStart(QStringView run) {
    if (isEmailShaped(run)) {
        return 0;
    }
    static const std::array<QLatin1String, 5> markers = {
        QLatin1String("http://"), QLatin1String("https://"), QLatin1String("www."),
        QLatin1String("@"), QLatin1String("#")};
    qsizetype start = -1;
    for (const QLatin1String& marker : markers) {
        const qsizetype at = run.indexOf(marker);
        if (at >= 0 && at + marker.size() < run.size() && (start < 0 || at < start)) {
            start = at;
        }
    }
    return start;
}

struct Range {
    qsizetype start;
    qsizetype end;
};

// Gives at most one range for each run between white space, reaching to the run's end. The ranges
// are therefore ordered and disjoint, which check() relies on.
std::vector<Range> protectedRanges(const QString& text) {
    std::vector<Range> ranges;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text[i].isSpace()) {
            ++i;
        }
        const qsizetype runStart = i;
        while (i < n && !text[i].isSpace()) {
            ++i;
        }
        if (i > runStart) {
            const qsizetype offset = protectedStart(QStringView(text).mid(runStart, i - runStart));
            if (offset >= 0) {
                ranges.push_back({runStart + offset, i});
            }
        }
    }
    return ranges;
}

// Optimal string alignment distance, given up as 3 once it must exceed 2.
int boundedOsaDistance(QStringView a, QStringView b, std::array<std::vector<int>, 3>& rows) {
    // The length gap is a lower bound of the distance, so no table is needed here.
    if (std::abs(a.size() - b.size()) > kMaxDistance) {
        return kMaxDistance + 1;
    }
    const qsizetype width = b.size() + 1;
    // The caller's rows are reused from one candidate to the next, so they rarely need new memory.
    // There are three because a transposition looks two rows back.
    for (auto& row : rows) {
        row.assign(width, 0);
    }
    std::vector<int>* beforePrevious = &rows[0];
    std::vector<int>* previous = &rows[1];
    std::vector<int>* current = &rows[2];
    for (qsizetype j = 0; j < width; ++j) {
        (*previous)[j] = int(j);
    }
    for (qsizetype i = 1; i <= a.size(); ++i) {
        (*current)[0] = int(i);
        int rowMinimum = (*current)[0];
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int value =
                std::min({(*current)[j - 1] + 1, (*previous)[j] + 1, (*previous)[j - 1] + cost});
            // For "teh" and "the", the last cell sees "eh" against "he" and takes the value two
            // rows and two columns back, 0, plus 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                value = std::min(value, (*beforePrevious)[j - 2] + 1);
            }
            (*current)[j] = value;
            rowMinimum = std::min(rowMinimum, value);
        }
        // No later row can come back to 2. The row before holds nothing below 2 either, as a
        // deletion costs 1, so a transposition reaching back to it also ends above 2.
        if (rowMinimum > kMaxDistance) {
            return kMaxDistance + 1;
        }
        // Rotates the rows: the finished one becomes previous, and the oldest is overwritten next.
        std::swap(beforePrevious, previous);
        std::swap(previous, current);
    }
    // The rotation has already moved the last finished row to previous.
    return (*previous)[b.size()];
}

} // namespace

// Lookups use lower-cased words, so the given set must be lower-case, as parseWordList() makes it.
// The index in byLength_ is the word length, and lengths without words keep an empty list.
SpellChecker::SpellChecker(QSet<QString> dictionary) : dictionary_(std::move(dictionary)) {
    for (const QString& word : std::as_const(dictionary_)) {
        if (word.size() >= byLength_.size()) {
            byLength_.resize(word.size() + 1);
        }
        byLength_[word.size()].append(word);
    }
}

// An empty path means the asset was not found; the exception surfaces where the task is awaited.
QCoro::Task<std::shared_ptr<const SpellChecker>> SpellChecker::load() {
    const QString filePath = AssetResolver::resolve(QLatin1String(kWordListAsset));
    if (filePath.isEmpty()) {
        throw std::runtime_error(std::string("Missing asset ") + kWordListAsset);
    }
    co_return co_await loadFile(filePath);
}

QCoro::Task<std::shared_ptr<const SpellChecker>> SpellChecker::loadFile(QString filePath) {
    // Named before awaiting: GCC 12 mishandles owning temporaries in co_await.
    // The checker is built there too: grouping a hundred thousand words by length is
    // milliseconds the UI thread would otherwise spend in one go.
    std::function<std::shared_ptr<const SpellChecker>()> read = [filePath] {
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("Cannot read the word list " + filePath.toStdString());
        }
        return std::make_shared<const SpellChecker>(
            parseWordList(QString::fromUtf8(file.readAll())));
    };
    QCoro::Task<std::shared_ptr<const SpellChecker>> reading = runInBackground(std::move(read));
    const std::shared_ptr<const SpellChecker> checker = co_await reading;
    co_return checker;
}

QSet<QString> SpellChecker::parseWordList(const QString& text) {
    QSet<QString> words;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        // Trimming also removes the carriage return of a Windows line ending, which would
        // otherwise stay part of the word.
        const QString word = line.trimmed().toString().toLower();
        if (!word.isEmpty()) {
            words.insert(word);
        }
    }
    return words;
}

QList<Misspelling> SpellChecker::check(const QString& text) const {
    QList<Misspelling> misspellings;
    if (text.isEmpty()) {
        return misspellings;
    }
    const std::vector<Range> ranges = protectedRanges(text);
    auto range = ranges.begin();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isAsciiLetter(text[i])) {
            ++i;
            continue;
        }
        // [A-Za-z]+(?:'[A-Za-z]+)*
        const qsizetype start = i;
        bool apostrophe = false;
        while (i < n && isAsciiLetter(text[i])) {
            ++i;
        }
        // Takes "don't" as one word, so that "don" and "t" are not checked apart. An apostrophe
        // with no letter after it is left out: "dogs'" gives "dogs".
        while (i + 1 < n && text[i] == u'\'' && isAsciiLetter(text[i + 1])) {
            apostrophe = true;
            i += 1;
            while (i < n && isAsciiLetter(text[i])) {
                ++i;
            }
        }
        const qsizetype end = i;
        const QString word = text.mid(start, end - start);
        // Passes over single letters, words with an inner apostrophe and words all in capitals.
        if (word.size() < 2 || apostrophe || word == word.toUpper()) {
            continue;
        }
        // Ranges are disjoint and ordered, as are words.
        while (range != ranges.end() && range->end <= start) {
            ++range;
        }
        if (range != ranges.end() && range->start < end) {
            continue;
        }
        if (!dictionary_.contains(word.toLower())) {
            misspellings.append(Misspelling{start, end, word});
        }
    }
    return misspellings;
}

QList<QString> SpellChecker::suggestions(const QString& word) const {
    const QString lower = word.toLower();
    // A known word gets no suggestions, not even itself.
    if (lower.isEmpty() || dictionary_.contains(lower)) {
        return {};
    }
    std::vector<std::tuple<int, qsizetype, QString>> candidates;
    std::array<std::vector<int>, 3> rows;
    // A five-letter word is compared with lengths 3 to 7. With an empty dictionary the upper bound
    // is -1 and the loop does not run.
    const qsizetype from = qMax<qsizetype>(lower.size() - kMaxDistance, 0);
    const qsizetype to = qMin<qsizetype>(lower.size() + kMaxDistance, byLength_.size() - 1);
    for (qsizetype length = from; length <= to; ++length) {
        for (const QString& candidate : byLength_[length]) {
            const int distance = boundedOsaDistance(lower, candidate, rows);
            if (distance <= kMaxDistance) {
                // The tuple's field order is the ranking. For "teh", both "ten" and "the" score
                // (1, 0), so the alphabet puts "ten" first.
                candidates.emplace_back(distance, std::abs(length - lower.size()), candidate);
            }
        }
    }
    // Capped by the number of candidates so that the middle iterator of the partial sort stays
    // within the vector.
    const auto count = std::min<std::size_t>(candidates.size(), kMaxSuggestions);
    std::partial_sort(candidates.begin(), candidates.begin() + count, candidates.end());
    QList<QString> best;
    for (std::size_t k = 0; k < count; ++k) {
        best.append(std::get<2>(candidates[k]));
    }
    return best;
}
