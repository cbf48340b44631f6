/*
 * Keeps the composer's text and its list of mentions in step: the nth placeholder character in the
 * text stands for the nth entry of mentions_. Edits from outside enter through setValue(), where
 * reconcilePlaceholders() drops the mentions of deleted chips and strips placeholders that were
 * typed or pasted. The controller's own operations update mentions_ first and then use
 * setOwnValue(), which skips that step. expandMentionPlaceholders() turns placeholders back into
 * tokens, while misspelled ranges are held apart with a signal of their own.
 */
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"

#include "features/conversation/presentation/widgets/composer/composer_content.h"
#include "utils/text/mention_parser.h"

#include <algorithm>

namespace {

constexpr QChar kMentionPlaceholderChar(MentionTextEditingController::kPlaceholder);

qsizetype placeholdersIn(QStringView text) {
    return text.count(kMentionPlaceholderChar);
}

bool sameValue(const TextEditingValue& a, const TextEditingValue& b) {
    return a.selectionBase == b.selectionBase && a.selectionExtent == b.selectionExtent &&
           a.composingStart == b.composingStart && a.composingEnd == b.composingEnd &&
           a.text == b.text;
}

// Where an edit from `before` to `after` happened: from `start` on, `after` holds the
// `added` characters that replaced what `before` had there.
struct MentionEditSpan {
    qsizetype start = 0;
    qsizetype added = 0;
};

// The common prefix alone cannot tell which of two equal neighbours went (Backspace on
// the first of two adjacent chips, or on "chip space" before "chip space"); when the
// edit could have happened at several places, the one at the caret is taken.
MentionEditSpan mentionEditSpan(const QString& before, const QString& after, qsizetype caret) {
    // Example with P as placeholder: "PP" becomes "P" with the caret at 0. Prefix and suffix are
    // both 1 and overlap, so the caret decides and start is 0: the first chip went. With the caret
    // at 1 it would be the second.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix)) {
        ++prefix;
    }
    qsizetype suffix = 0;
    while (suffix < shorter &&
           before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix)) {
        ++suffix;
    }
    qsizetype start = prefix;
    // The overlap test also guarantees that the lower bound passed to std::clamp is not above the
    // upper one, which it requires.
    if (prefix + suffix >= shorter && caret >= 0) {
        start = std::clamp(caret, shorter - suffix, prefix);
    }
    // The suffix may not reach back over start, or characters would be counted twice: for "aa" to
    // "aaa" with the caret at 3, the full suffix of 2 would make `added` -1 instead of 1.
    const qsizetype tail = std::min(suffix, shorter - start);
    return {start, after.size() - tail - start};
}

} // namespace

MentionTextEditingController::MentionTextEditingController(QObject* parent) : QObject(parent) {
}

const TextEditingValue& MentionTextEditingController::value() const {
    return value_;
}

void MentionTextEditingController::setValue(TextEditingValue next) {
    if (!suppressReconcile_) {
        // Compares with the value still held, so it must run before value_ is replaced. It may
        // also change mentions_, which is then up to date when listeners hear valueChanged.
        next = reconcilePlaceholders(value_, std::move(next));
    }
    if (sameValue(value_, next)) {
        return;
    }
    value_ = std::move(next);
    emit valueChanged();
}

TextEditingValue MentionTextEditingController::reconcilePlaceholders(const TextEditingValue& old,
                                                                     TextEditingValue next) {
    if (old.text == next.text) {
        return next;
    }
    const qsizetype had = placeholdersIn(old.text);
    const qsizetype has = placeholdersIn(next.text);
    // With equal counts the chips keep their mentions. With fewer placeholders and an empty list
    // there is nothing to drop, which is the path clear() takes.
    if (has == had || (has < had && mentions_.isEmpty())) {
        return next;
    }
    const qsizetype caret = next.selectionBase;
    const MentionEditSpan span = mentionEditSpan(old.text, next.text, caret);
    if (has < had) {
        // The placeholders before the edit give the index of the first lost chip. The following
        // entries move up after each removal, so the same index serves for all: Backspace on the
        // second of three chips removes entry 1.
        qsizetype index = placeholdersIn(QStringView(old.text).left(span.start));
        for (qsizetype i = 0; i < had - has && index < mentions_.size(); ++i) {
            mentions_.removeAt(index);
        }
        return next;
    }
    // Only the controller's own operations add placeholders: the ones that came with
    // this edit (typed or pasted) go, last first, and the existing chips keep theirs.
    qsizetype surplus = has - had;
    qsizetype removedBeforeCaret = 0;
    // Goes backwards so that a removal does not shift the positions still to be visited. Pasting
    // "aPb" into an empty text with the caret after it leaves "ab", and the caret moves from 3 to
    // 2.
    for (qsizetype i = span.start + span.added - 1; i >= span.start && surplus > 0; --i) {
        if (next.text.at(i) == kMentionPlaceholderChar) {
            next.text.remove(i, 1);
            --surplus;
            if (i < caret) {
                ++removedBeforeCaret;
            }
        }
    }
    // Never more than the edited stretch brought; should it be, the rest goes from the end.
    for (qsizetype i = next.text.size() - 1; i >= 0 && surplus > 0; --i) {
        if (next.text.at(i) == kMentionPlaceholderChar) {
            next.text.remove(i, 1);
            --surplus;
            removedBeforeCaret += i < caret ? 1 : 0;
        }
    }
    // A negative caret is passed on unchanged. Otherwise the selection collapses to its corrected
    // base.
    const qsizetype collapsed =
        caret < 0 ? caret : std::clamp<qsizetype>(caret - removedBeforeCaret, 0, next.text.size());
    next.selectionBase = collapsed;
    next.selectionExtent = collapsed;
    // The composing offsets were measured in the longer text and would now point at other
    // characters.
    next.composingStart = -1;
    next.composingEnd = -1;
    return next;
}

// For callers that have already put mentions_ in order. Through plain setValue() the placeholder
// they add would count as pasted and be stripped again.
void MentionTextEditingController::setOwnValue(TextEditingValue next) {
    // Reset on every exit: a listener of valueChanged may throw.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{suppressReconcile_};
    suppressReconcile_ = true;
    setValue(std::move(next));
}

const QString& MentionTextEditingController::text() const {
    return value_.text;
}

void MentionTextEditingController::setText(const QString& text) {
    // Goes through reconciliation like a user's edit: surplus placeholders are stripped and lost
    // ones take their mentions along. Stored text with tokens belongs in seedFromRaw() instead.
    setValue(TextEditingValue{text});
}

void MentionTextEditingController::setSelection(int base, int extent) {
    TextEditingValue next = value_;
    next.selectionBase = base;
    next.selectionExtent = extent;
    setValue(std::move(next));
}

int MentionTextEditingController::selectionBase() const {
    return int(value_.selectionBase);
}

int MentionTextEditingController::selectionExtent() const {
    return int(value_.selectionExtent);
}

void MentionTextEditingController::clear() {
    // Emptied before the text, so reconciliation has no entries to match. Listeners of
    // misspelledRangesChanged can still see the old text, since the value changes last.
    mentions_.clear();
    setMisspelledRanges({});
    setValue(TextEditingValue{QString(), 0, 0});
}

void MentionTextEditingController::seedFromRaw(const QString& raw) {
    mentions_.clear();
    QString text;
    text.reserve(raw.size());
    for (const MentionSegment& segment : parseMentions(raw)) {
        if (!segment.isMention()) {
            // A stray placeholder in stored text would take over the next chip's mention.
            QString plain = segment.text;
            text += plain.remove(kMentionPlaceholderChar);
            continue;
        }
        // Placeholder and entry are appended together, which sets up the matching order. "Hi ", a
        // mention and "!" become five characters with one entry, and the caret ends at 5.
        text += kMentionPlaceholderChar;
        mentions_.append(InputMention{*segment.id, segment.name.value_or(QString()), std::nullopt,
                                      segment.kind == MentionKind::keyword});
    }
    // Read before the text is moved into the value below.
    const qsizetype end = text.size();
    TextEditingValue next{std::move(text), end, end};
    // Has to be worked out before setOwnValue() overwrites value_; afterwards the two would match
    // regardless.
    const bool same = sameValue(value_, next);
    setOwnValue(std::move(next));
    if (same) {
        // The mentions behind the same text may have changed.
        emit valueChanged();
    }
}

void MentionTextEditingController::insertMentionAt(int queryLength, int triggerIndex,
                                                   const MentionableUser& member) {
    insertPlaceholderAt(InputMention{member.id, member.name, member.profile, false}, queryLength,
                        triggerIndex);
}

void MentionTextEditingController::insertKeywordAt(const QString& id, const QString& name,
                                                   int queryLength, int triggerIndex) {
    insertPlaceholderAt(InputMention{id, name, std::nullopt, true}, queryLength, triggerIndex);
}

void MentionTextEditingController::insertPlaceholderAt(InputMention mention, int queryLength,
                                                       int triggerIndex) {
    const QString& current = value_.text;
    // A trigger outside the text is ignored before mentions_ is touched, so the list and the text
    // stay matched.
    if (triggerIndex < 0 || triggerIndex > current.size()) {
        return;
    }
    // The extra 1 covers the trigger character itself. For "Hi @an" with trigger 3 and query
    // length 2, end is 6; the text becomes "Hi ", the placeholder and a space, with the caret at
    // 5.
    const qsizetype end = std::clamp<qsizetype>(qsizetype(triggerIndex) + queryLength + 1,
                                                triggerIndex, current.size());
    // The new entry goes behind those of the chips left of the trigger, to match where its
    // placeholder will stand.
    mentions_.insert(placeholdersIn(QStringView(current).left(triggerIndex)), std::move(mention));
    QString text = current.left(triggerIndex);
    text += kMentionPlaceholderChar;
    text += QLatin1Char(' ');
    text += QStringView(current).mid(end);
    const qsizetype caret = qsizetype(triggerIndex) + 2;
    setOwnValue(TextEditingValue{std::move(text), caret, caret});
}

// Counts placeholders from the start of the given text, so a passage cut from the middle would get
// the mentions of the first chips. With Ann (7) and keyword news (3), "P and P" gives "@[Ann](7)
// and #[news](3)".
QString MentionTextEditingController::expandMentionPlaceholders(const QString& text) const {
    if (mentions_.isEmpty() || !text.contains(kMentionPlaceholderChar)) {
        QString plain = text;
        plain.remove(kMentionPlaceholderChar);
        return plain;
    }
    QString out;
    out.reserve(text.size() + mentions_.size() * 16);
    qsizetype next = 0;
    qsizetype from = 0;
    // Copied run by run between the placeholders: the text may be a long rich document.
    for (qsizetype at = text.indexOf(kMentionPlaceholderChar); at >= 0;
         at = text.indexOf(kMentionPlaceholderChar, from)) {
        out += QStringView(text).sliced(from, at - from);
        from = at + 1;
        // A placeholder without an entry is left out of the result.
        if (next < mentions_.size()) {
            const InputMention& mention = mentions_.at(next);
            out += mention.isKeyword ? ComposerContent::keywordToken(mention.name, mention.id)
                                     : ComposerContent::memberToken(mention.name, mention.id);
        }
        ++next;
    }
    out += QStringView(text).sliced(from);
    return out;
}

const QList<InputMention>& MentionTextEditingController::mentions() const {
    return mentions_;
}

const QList<Misspelling>& MentionTextEditingController::misspelledRanges() const {
    return misspelled_;
}

// Text edits do not move these ranges; they stand until replaced or cleared.
void MentionTextEditingController::setMisspelledRanges(QList<Misspelling> ranges) {
    if (ranges == misspelled_) {
        return;
    }
    misspelled_ = std::move(ranges);
    emit misspelledRangesChanged();
}

// Cuts the run from start to end into plain and misspelled pieces. Ranges must be sorted and must
// not overlap for the pieces to join back into the run. For "helo wrld" with ranges 0-4 and 5-9,
// the run 2 to 9 gives misspelled "lo", plain " " and misspelled "wrld".
QList<MentionTextEditingController::Piece>
MentionTextEditingController::segmentRun(const QString& text, int start, int end,
                                         const QList<Misspelling>& ranges) {
    const qsizetype stop = std::min<qsizetype>(end, text.size());
    start = std::max(start, 0);
    if (start >= stop) {
        return {};
    }
    if (ranges.isEmpty()) {
        return {Piece{false, text.mid(start, stop - start)}};
    }
    QList<Piece> pieces;
    qsizetype cursor = start;
    for (const Misspelling& range : ranges) {
        const qsizetype from = std::clamp<qsizetype>(range.start, start, stop);
        const qsizetype to = std::clamp<qsizetype>(range.end, start, stop);
        // Clamping leaves a range outside the run empty, so outdated ranges past the end of the
        // text are skipped here.
        if (from >= to) {
            continue;
        }
        if (cursor < from) {
            pieces.append(Piece{false, text.mid(cursor, from - cursor)});
        }
        pieces.append(Piece{true, text.mid(from, to - from)});
        cursor = to;
    }
    if (cursor < stop) {
        pieces.append(Piece{false, text.mid(cursor, stop - cursor)});
    }
    return pieces;
}
