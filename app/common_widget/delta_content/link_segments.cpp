/*
 * Cuts a text into consecutive pieces, each plain or a web, email or phone link. Joined in order,
 * the pieces give back the input exactly.
 */
#include "common_widget/delta_content/link_segments.h"

#include <QRegularExpression>

namespace {

// Compiled once: message lists split every visible body.
const QRegularExpression& linkPattern() {
    // The number of the group that matched tells the kind, so a new capturing group must not shift
    // the first two. A phone number starting with 0 needs at least 8 characters, and a letter or
    // digit right next to it rules it out.
    static const QRegularExpression pattern(
        QStringLiteral(
            // A web link keeps trailing punctuation: it is part of what was written.
            R"((https?://\S+))"
            R"(|([A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,}))"
            R"(|((?<![A-Za-z0-9])(?:\+[0-9]{1,3}[ \-]?|0)[0-9][0-9\s\-]{5,12}[0-9](?![A-Za-z0-9])))"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& wholeEmailPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,}$)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

QList<LinkSegment> splitLinkSegments(const QString& text) {
    QList<LinkSegment> segments;
    qsizetype last = 0;
    QRegularExpressionMatchIterator matches = linkPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // "Call 0123456789 now" gives "Call " as plain text, the number as a phone link and " now"
        // from the step after the loop.
        if (match.capturedStart() > last) {
            segments.append({LinkKind::none, text.mid(last, match.capturedStart() - last)});
        }
        LinkKind kind = LinkKind::phone;
        // A group that took no part in the match starts at -1; when neither of the first two did,
        // it was the phone group.
        if (match.capturedStart(1) >= 0) {
            kind = LinkKind::url;
        } else if (match.capturedStart(2) >= 0) {
            kind = wholeEmailPattern().match(match.captured(2)).hasMatch() ? LinkKind::email
                                                                           : LinkKind::none;
        }
        segments.append({kind, match.captured(0)});
        last = match.capturedEnd();
    }
    // Text without a match, the empty text included, comes back as one plain piece, so the result
    // is never empty.
    if (segments.isEmpty()) {
        return {{LinkKind::none, text}};
    }
    if (last < text.size()) {
        segments.append({LinkKind::none, text.mid(last)});
    }
    return segments;
}
