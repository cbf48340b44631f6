/*
 * Recognises mention tokens and turns a text into segments or readable text. The scanner delivers
 * whole tokens from left to right; its callers resume at the end of each match and copy the text
 * between. A token cut short at the end is handled afterwards: parseMentions() looks for a cut id
 * first and then for a cut name, while the two text functions rewrite only a cut name. Offsets
 * count from the start of the view searched, and that view's text must outlive it.
 */
#include "utils/text/mention_parser.h"

// Hand-written scanners with exactly the semantics of the token expressions (a
// leftmost, non-overlapping search; "$" meaning the very end of the text). They
// stay linear on adversarial input such as a long run of "@[" without "]",
// where a backtracking search would be quadratic, and run on every bubble build.

namespace {

bool isSigil(QChar c) {
    return c == u'@' || c == u'#';
}

// The bound covers i + 1, so the last index of the text may be passed.
bool opensToken(QStringView text, qsizetype i) {
    return i + 1 < text.size() && isSigil(text[i]) && text[i + 1] == u'[';
}

// `([@#])\[([^\]]+)\]\(([^)]*)$`: a token cut inside its id part at the end.
struct TruncatedTail {
    // Offsets in the view searched; nameEnd is the "]", and the id, possibly empty, begins two
    // characters after it.
    qsizetype start;
    qsizetype nameEnd;
};

std::optional<TruncatedTail> findTruncatedTail(QStringView text) {
    // An id cut at the end has no ")" after it, so comparing with the last ")" of the text
    // replaces a search for each opener.
    const qsizetype lastParen = text.lastIndexOf(u')');
    qsizetype bracket = -1;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (!opensToken(text, i)) {
            continue;
        }
        const qsizetype nameStart = i + 2;
        // The "]" found earlier stays the first one until the scan passes it; searching again only
        // then keeps the scan linear.
        if (bracket < nameStart) {
            bracket = text.indexOf(u']', nameStart);
            if (bracket < 0) {
                return std::nullopt;
            }
        }
        if (bracket == nameStart || bracket + 1 >= text.size() || text[bracket + 1] != u'(') {
            continue;
        }
        // In "@[Al](u1" the "]" is at 4 and there is no ")", so -1 is below 6 and the tail starts
        // at 0.
        if (lastParen < bracket + 2) {
            return TruncatedTail{i, bracket};
        }
    }
    return std::nullopt;
}

// `([@#])\[([^\]]*)$`: a token cut inside its name part at the end; the start.
std::optional<qsizetype> findCutNameTail(QStringView text) {
    // Beyond the last "]" no name can be closed, so the first opener found there is the cut one.
    // Without any "]" the scan starts at 0.
    for (qsizetype i = text.lastIndexOf(u']') + 1; i + 1 < text.size(); ++i) {
        if (opensToken(text, i)) {
            return i;
        }
    }
    return std::nullopt;
}

// Drops the "[" and, for a member, the sigil unless it is to be kept: "Hi @[Al" becomes "Hi @Al"
// or "Hi Al". A keyword keeps its "#" either way.
QString rewriteCutMentionName(const QString& text, bool keepMemberSigil) {
    const auto start = findCutNameTail(text);
    if (!start) {
        return text;
    }
    QString out = text.left(*start);
    const QChar sigil = text[*start];
    if (sigil == u'#' || keepMemberSigil) {
        out += sigil;
    }
    out += QStringView(text).mid(*start + 2);
    return out;
}

MentionSegment plainSegment(QString text) {
    return MentionSegment{std::move(text), std::nullopt, std::nullopt, std::nullopt};
}

// The name fills both the text and the name field, so it is copied rather than moved.
MentionSegment mentionSegment(QChar sigil, QString name, QString id) {
    return MentionSegment{name, std::move(id), name,
                          sigil == u'#' ? MentionKind::keyword : MentionKind::user};
}

// Replaces every whole token by what `render` makes of it.
template <class Render> QString replaceTokens(const QString& text, Render render) {
    MentionTokenScanner scanner(text);
    QString out;
    qsizetype pos = 0;
    while (auto match = scanner.next(pos)) {
        if (pos == 0) {
            out.reserve(text.size());
        }
        out += QStringView(text).mid(pos, match->start - pos);
        render(out, *match);
        pos = match->end;
    }
    // A token ends beyond 0, so pos is still 0 only when none was found.
    if (pos == 0) {
        return text;
    }
    out += QStringView(text).mid(pos);
    return out;
}

} // namespace

// The cached answer holds while `from` lies between the last position asked and the "]" found.
// After asking at 2 and finding 9, asking at 5 needs no search, but 10 does. A miss holds for each
// later position.
qsizetype MentionTokenScanner::closingBracketFrom(qsizetype from) {
    if (bracketAsked_ < 0 || from < bracketAsked_ || (bracket_ >= 0 && from > bracket_)) {
        bracket_ = text_.indexOf(u']', from);
    }
    bracketAsked_ = from;
    return bracket_;
}

// The same caching for ")", kept apart because ids are asked for at other positions than names.
qsizetype MentionTokenScanner::closingParenFrom(qsizetype from) {
    if (parenAsked_ < 0 || from < parenAsked_ || (paren_ >= 0 && from > paren_)) {
        paren_ = text_.indexOf(u')', from);
    }
    parenAsked_ = from;
    return paren_;
}

std::optional<MentionTokenMatch> MentionTokenScanner::next(qsizetype from) {
    for (qsizetype i = qMax<qsizetype>(from, 0); i + 1 < text_.size(); ++i) {
        if (!opensToken(text_, i)) {
            continue;
        }
        const qsizetype nameStart = i + 2;
        const qsizetype nameEnd = closingBracketFrom(nameStart);
        if (nameEnd < 0) {
            return std::nullopt; // no later start can find a "]" either
        }
        // An empty name or a missing "(" rules out this opener only, so the scan goes on with the
        // next character.
        if (nameEnd == nameStart || nameEnd + 1 >= text_.size() || text_[nameEnd + 1] != u'(') {
            continue;
        }
        const qsizetype idStart = nameEnd + 2;
        const qsizetype idEnd = closingParenFrom(idStart);
        // Later openers have later ids, so none of them could find a ")" either.
        if (idEnd < 0) {
            return std::nullopt;
        }
        if (idEnd == idStart) {
            continue;
        }
        // The leftmost opener wins over one inside its name: "@[a @[Bo](u1)" is a single token
        // named "a @[Bo".
        return MentionTokenMatch{i, idEnd + 1, nameStart, nameEnd, idStart, idEnd};
    }
    return std::nullopt;
}

QList<MentionSegment> parseMentions(const QString& text) {
    QList<MentionSegment> segments;
    if (text.isEmpty()) {
        return segments;
    }
    const QStringView view(text);
    MentionTokenScanner scanner(view);
    qsizetype pos = 0;
    while (auto match = scanner.next(pos)) {
        // Adjacent tokens, or one at the very start, leave no empty plain segment.
        if (pos < match->start) {
            segments.append(plainSegment(view.mid(pos, match->start - pos).toString()));
        }
        segments.append(mentionSegment(match->sigil(view), match->name(view).toString(),
                                       match->id(view).toString()));
        pos = match->end;
    }
    if (pos < text.size()) {
        const QStringView tail = view.mid(pos);
        // Offsets in the cut are relative to the tail, not to the whole text. "Hi @[Al](u1" gives
        // plain "Hi " and a mention "Al" with the id "u1".
        if (const auto cut = findTruncatedTail(tail)) {
            if (cut->start > 0) {
                segments.append(plainSegment(tail.left(cut->start).toString()));
            }
            segments.append(
                mentionSegment(tail[cut->start],
                               tail.mid(cut->start + 2, cut->nameEnd - cut->start - 2).toString(),
                               tail.mid(cut->nameEnd + 2).toString()));
        } else {
            segments.append(plainSegment(rewriteCutMentionName(tail.toString(), false)));
        }
    }
    if (segments.isEmpty()) {
        segments.append(plainSegment(text));
    }
    return segments;
}

// "@[Al](u1) and #[Bu" becomes "@Al and #Bu": the first by replacement, the second by the cut-name
// rewrite, which runs on the result.
QString stripMentionTokens(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    const QStringView view(text);
    const QString replaced = replaceTokens(text, [view](QString& out, const MentionTokenMatch& m) {
        out += m.sigil(view);
        out += m.name(view);
    });
    return rewriteCutMentionName(replaced, true);
}

QString displayMentionText(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    const QStringView view(text);
    // The match offsets belong to the original text, so the lambda reads from its view and only
    // appends to the output.
    const QString replaced = replaceTokens(text, [view](QString& out, const MentionTokenMatch& m) {
        if (m.sigil(view) == u'#') {
            out += u'#';
        }
        out += m.name(view);
    });
    return rewriteCutMentionName(replaced, false);
}
