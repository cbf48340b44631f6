#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// Plain texts of a stored body, which is either plain text or a delta (a JSON
// array of insert operations). A text that does not begin with "[" is plain and
// comes back unchanged from each of these.

// The string inserts concatenated (embeds skipped, mention tokens kept), with
// trailing white space removed; the text unchanged when it is not a delta.
QString deltaToPlainText(const QString& text);
// stripMentionTokens(deltaToPlainText(text)): for copying, sharing, translating.
QString deltaToReadableText(const QString& text);
// Like deltaToPlainText, but also reads a delta cut at a length limit (invalid
// JSON) by picking out its complete "insert" strings. The text unchanged when
// that gives nothing.
QString deltaPreviewText(const QString& text);
// One line per paragraph with "• " before bullet items and "1. ", "2. " … before
// ordered items; an empty line restarts the numbering.
QString deltaToOutlineText(const QString& text);
// The start of a stored body, of the same kind (plain text with mention tokens, or a
// delta): at most `maxChars` characters of text and `maxLines` line breaks, never cut inside
// a mention token or a surrogate pair. What a view that shows only the start lays out, so
// the cost follows what is shown rather than the body's length. The text itself when it is
// already within both.
QString deltaLeadingContent(const QString& text, int maxChars, int maxLines);
// A stored body cut into consecutive bodies of the same kind of about `pieceChars`
// characters of text each, to be laid out one at a time. A plain text is cut at a line break
// in the second half of a piece when there is one (the break itself is dropped: the next
// piece starts a line anyway). The first piece is what deltaLeadingContent gives for
// deltaFirstPieceChars of the same text.
QStringList deltaContentPieces(const QString& text, int pieceChars);
// The same pieces of a plain text as (start, length) spans of it, so a caller keeping the
// text need not hold the pieces as copies; none for a delta.
std::optional<std::vector<std::pair<qsizetype, qsizetype>>>
deltaContentPieceSpans(const QString& text, int pieceChars);
int deltaFirstPieceChars(const QString& text, int pieceChars);
