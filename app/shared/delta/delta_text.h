#pragma once

#include <QString>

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
