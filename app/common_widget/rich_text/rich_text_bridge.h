#pragma once

#include "common_widget/rich_text/rich_text_styles.h"
#include "shared/delta/rich_text_document.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>

class QTextCursor;
class QTextDocument;

// Between the delta document model and a QTextDocument, whose layout shapes
// Myanmar. Every position of the delta is one position of the QTextDocument:
// a character, a block end ("\n") or an embed (U+FFFC drawn by the embed
// handler). The attributes themselves are kept on the formats (inline ones on
// the character format, line ones on the block format), so saving gives back
// exactly what was loaded; the looks are derived from them and the styles.
namespace rich_text_bridge {

// Keys that format a whole line (carried by the line's "\n").
bool isLineAttribute(const QString& key);
// The line kinds of which a line has at most one.
bool isBlockKindAttribute(const QString& key);

// Replaces the content of `document` by `source`, styled by `styles`. Loading
// is not an undoable step: the undo history starts afresh.
void load(QTextDocument* document, const RichTextDocument& source, const RichTextStyles& styles);
// The document's content as the delta document model.
RichTextDocument save(const QTextDocument* document);

// Inserts `text` at the cursor with the inline attributes (the line breaks in it
// start new lines that keep the current line's attributes).
void insertText(QTextCursor& cursor, const QString& text, const QJsonObject& inlineAttributes,
                const RichTextStyles& styles);
// Inserts one embed at the cursor.
void insertEmbed(QTextCursor& cursor, const QJsonObject& embed, const QJsonObject& inlineAttributes,
                 const RichTextStyles& styles);

// The operations of [start, end) (no line break added at the end): what a
// copy of that range carries.
QJsonArray saveRange(const QTextDocument* document, int start, int end);
// Inserts operations at the cursor: text and embeds with their attributes; a
// "\n" ends the current line with its line attributes. The text after the last
// line break joins the line the cursor was in.
void insertOps(QTextCursor& cursor, const QJsonArray& ops, const RichTextStyles& styles);

// The inline attributes a character format carries.
QJsonObject inlineAttributes(const QTextCharFormat& format);
// The line attributes of a block (its list membership included).
QJsonObject lineAttributes(const QTextBlock& block);

// The character format that draws text with these attributes in a line with
// `lineAttrs`; embeds keep their object type and embed text.
QTextCharFormat charFormatFor(const QJsonObject& inlineAttrs, const QJsonObject& lineAttrs,
                              const RichTextStyles& styles);

// Sets the line attributes of the block (replacing them) and restyles it.
void setLineAttributes(QTextBlock block, const QJsonObject& lineAttrs,
                       const RichTextStyles& styles);
// Sets or (null value) clears one inline attribute on [start, end).
void formatInline(QTextDocument* document, int start, int end, const QString& key,
                  const QJsonValue& value, const RichTextStyles& styles);
// Restyles every block and character from the attributes (after the styles or
// the theme changed).
void restyle(QTextDocument* document, const RichTextStyles& styles);
// Restyles the characters of one block (after its line attributes changed).
void restyleBlock(QTextBlock block, const RichTextStyles& styles);

} // namespace rich_text_bridge
