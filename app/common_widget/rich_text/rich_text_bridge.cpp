/*
 * Converts between Quill deltas and QTextDocument, and edits the document in terms of Quill
 * attributes. The attributes are kept as JSON text inside the character and block formats, and the
 * visible formatting is derived from them and the styles. Saving reads the JSON, not the look, so
 * an edit changes the attributes first and then rebuilds the format. Lists are the exception:
 * whether a line is in one is decided by its live QTextList. load() and save() handle whole
 * documents, saveRange() and insertOps() pieces of them, and restyle() derives every format again
 * for other styles.
 */
#include "common_widget/rich_text/rich_text_bridge.h"

#include "common_widget/rich_text/rich_text_embeds.h"
#include "utils/common/json_text.h"

#include <QHash>
#include <QJsonDocument>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>

namespace {

// Character formats carry their attributes under the first property, block formats under the
// second. A format set without its property loses its Quill attributes on the next save, however
// it looks on screen.
constexpr int kInlineProperty = QTextFormat::UserProperty + 241;
constexpr int kLineProperty = QTextFormat::UserProperty + 242;
constexpr qreal kDefaultPixelSize = 14;
constexpr qreal kQuoteIndent = 14;

const QString kHeader = QStringLiteral("header");
const QString kList = QStringLiteral("list");
const QString kCodeBlock = QStringLiteral("code-block");
const QString kBlockquote = QStringLiteral("blockquote");
const QString kAlign = QStringLiteral("align");
const QString kIndent = QStringLiteral("indent");
const QString kDirection = QStringLiteral("direction");

QJsonObject objectFromText(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    // Text that does not parse, or whose root is not an object, also ends up as an empty object.
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

qreal pixelSizeOf(const QTextCharFormat& format) {
    if (format.hasProperty(QTextFormat::FontPixelSize)) {
        return format.intProperty(QTextFormat::FontPixelSize);
    }
    if (format.hasProperty(QTextFormat::FontPointSize)) {
        // Points become pixels at 96 dots per inch: 12 points give 16 pixels.
        return format.doubleProperty(QTextFormat::FontPointSize) * 4 / 3;
    }
    return kDefaultPixelSize;
}

// Picks the one block style that governs a line: code block before header, header before list.
// Headers 4 and up have no style of their own and fall through to the list check. The result
// refers into `styles` or to the static empty value, so it must not be kept longer than `styles`.
const std::optional<QuillBlockStyle>& blockStyleFor(const QJsonObject& lineAttrs,
                                                    const RichTextStyles& styles) {
    static const std::optional<QuillBlockStyle> none;
    if (lineAttrs.contains(kCodeBlock)) {
        return styles.blocks.code;
    }
    switch (lineAttrs.value(kHeader).toInt()) {
    case 1:
        return styles.blocks.h1;
    case 2:
        return styles.blocks.h2;
    case 3:
        return styles.blocks.h3;
    default:
        break;
    }
    if (lineAttrs.contains(kList)) {
        return styles.blocks.lists;
    }
    return none;
}

// A Quill size: "small", "large", "huge" or a pixel size ("18px", 18).
std::optional<qreal> sizeFor(const QJsonValue& value, qreal base) {
    // With a base of 16, "small" gives 12, "large" 24 and "huge" 40, while "18px" and 18 both give
    // 18 whatever the base. Zero, negative and unreadable sizes give nothing, and the caller then
    // leaves the size as it was.
    if (value.isDouble()) {
        return value.toDouble() > 0 ? std::optional<qreal>(value.toDouble()) : std::nullopt;
    }
    const QString text = value.toString();
    if (text == u"small") {
        return base * 0.75;
    }
    if (text == u"large") {
        return base * 1.5;
    }
    if (text == u"huge") {
        return base * 2.5;
    }
    bool ok = false;
    const qreal pixels = QString(text).remove(QStringLiteral("px")).toDouble(&ok);
    return ok && pixels > 0 ? std::optional<qreal>(pixels) : std::nullopt;
}

QTextBlockFormat blockFormatFor(const QJsonObject& lineAttrs, const RichTextStyles& styles) {
    QTextBlockFormat format;
    // The whole attribute set is stored, including keys that have no visible effect here, so that
    // saving can give them back.
    if (!lineAttrs.isEmpty()) {
        format.setProperty(kLineProperty, compactJsonText(lineAttrs));
    }
    const int header = lineAttrs.value(kHeader).toInt();
    if (header >= 1 && header <= 6) {
        format.setHeadingLevel(header);
    }
    const QString align = lineAttrs.value(kAlign).toString();
    if (align == u"center") {
        format.setAlignment(Qt::AlignHCenter);
    } else if (align == u"right") {
        format.setAlignment(Qt::AlignRight);
    } else if (align == u"justify") {
        format.setAlignment(Qt::AlignJustify);
    }
    if (lineAttrs.value(kDirection).toString() == u"rtl") {
        format.setLayoutDirection(Qt::RightToLeft);
    }
    const int indent = std::max(0, lineAttrs.value(kIndent).toInt());
    // A list line gets its depth from the list format, see listIndentFor(); a block indent as well
    // would count it twice.
    if (indent > 0 && !lineAttrs.contains(kList)) {
        format.setIndent(indent);
    }
    if (lineAttrs.contains(kBlockquote)) {
        format.setLeftMargin(kQuoteIndent);
    }
    if (const auto& style = blockStyleFor(lineAttrs, styles)) {
        format.setTopMargin(style->verticalSpacing.before);
        format.setBottomMargin(style->verticalSpacing.after);
        // Adds to the margin a quote may have set above: a quote inside a style with 8 in front
        // gets 14 + 8 = 22. This is why the quote margin has to be set first.
        format.setLeftMargin(format.leftMargin() + style->horizontalSpacing.before);
        format.setRightMargin(style->horizontalSpacing.after);
        if (style->decoration && style->decoration->background.isValid()) {
            format.setBackground(style->decoration->background);
        }
    } else if (const auto& paragraph = styles.blocks.paragraph) {
        format.setTopMargin(paragraph->verticalSpacing.before);
        format.setBottomMargin(paragraph->verticalSpacing.after);
    }
    return format;
}

std::optional<QTextListFormat::Style> listStyleFor(const QJsonObject& lineAttrs) {
    if (!lineAttrs.contains(kList)) {
        return std::nullopt;
    }
    // Every list value other than "ordered" becomes a disc list, the checked and unchecked ones
    // included; their box comes from the block marker that blockFormatWithMarker() sets.
    return lineAttrs.value(kList).toString() == u"ordered" ? QTextListFormat::ListDecimal
                                                           : QTextListFormat::ListDisc;
}

int listIndentFor(const QJsonObject& lineAttrs) {
    // Qt counts the first list level as 1 while Quill counts it as 0, so an indent of 2 becomes 3.
    // Negative values count as 0.
    return 1 + std::max(0, lineAttrs.value(kIndent).toInt());
}

bool listMatches(const QTextList* list, QTextListFormat::Style style, int indent) {
    // Only style and depth are compared, so bullet and check lines of the same depth can share a
    // list. The stored line attributes still tell them apart.
    return list && list->format().style() == style && list->format().indent() == indent;
}

// Puts the block into the list its attributes ask for: the neighbouring
// block's when it has the same kind and depth, else a new one.
void placeInList(QTextBlock block, const QJsonObject& lineAttrs) {
    const auto style = listStyleFor(lineAttrs);
    if (!style) {
        return;
    }
    const int indent = listIndentFor(lineAttrs);
    // Joining a neighbour's list keeps the numbering of ordered lines running; a list of its own
    // would start again at 1. The previous block is tried first, so between two matching lists the
    // block joins the upper one.
    for (const QTextBlock& neighbour : {block.previous(), block.next()}) {
        if (neighbour.isValid() && listMatches(neighbour.textList(), *style, indent)) {
            neighbour.textList()->add(block);
            return;
        }
    }
    QTextListFormat format;
    format.setStyle(*style);
    format.setIndent(indent);
    QTextCursor cursor(block);
    cursor.createList(format);
}

QTextBlockFormat blockFormatWithMarker(const QJsonObject& lineAttrs, const RichTextStyles& styles) {
    QTextBlockFormat format = blockFormatFor(lineAttrs, styles);
    const QString list = lineAttrs.value(kList).toString();
    if (list == u"checked") {
        format.setMarker(QTextBlockFormat::MarkerType::Checked);
    } else if (list == u"unchecked") {
        format.setMarker(QTextBlockFormat::MarkerType::Unchecked);
    }
    return format;
}

QTextCharFormat embedFormatFor(const QJsonObject& embed, const QJsonObject& inlineAttrs,
                               const QJsonObject& lineAttrs, const RichTextStyles& styles,
                               const QTextDocument* document) {
    // An embed is a character with a special format: the object type makes Qt draw it through an
    // object handler, and the embed itself travels as JSON in a property. Starting from
    // charFormatFor() keeps its inline attributes, so they are saved like those of text.
    QTextCharFormat format = rich_text_bridge::charFormatFor(inlineAttrs, lineAttrs, styles);
    format.setObjectType(rich_text_embed_format::kObjectType);
    format.setProperty(rich_text_embed_format::kEmbedProperty, compactJsonText(embed));
    if (RichTextEmbedHandler* handler = RichTextEmbedHandler::of(document);
        handler && handler->placementOf(embed) == InlineEmbedSpan::Placement::middle) {
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    }
    return format;
}

// One line of a delta: its runs and the attributes of the "\n" ending it.
struct Run {
    // Points to an operation of the source, which must outlive the lines. For an embed the run's
    // text stays empty and the operation holds the value.
    const DeltaOperation* op;
    QString text;
};
struct Line {
    QList<Run> runs;
    QJsonObject attributes;
};

// Cuts the operations at each "\n", whatever operation it sits in. "ab\ncd" followed by "\n" with
// header 1 gives two lines: "ab" with the first operation's attributes and "cd" with header 1.
// Text after the last "\n" still becomes a line, with no attributes.
QList<Line> splitLines(const RichTextDocument& source) {
    QList<Line> lines;
    Line current;
    for (const DeltaOperation& op : source.operations()) {
        if (op.isEmbed()) {
            current.runs.append(Run{&op, {}});
            continue;
        }
        const QString& text = op.textValue();
        qsizetype from = 0;
        // The bound includes text.size() so that the search may start right behind a final "\n";
        // it then finds nothing, adds no run and leaves the loop.
        while (from <= text.size()) {
            const qsizetype end = text.indexOf(u'\n', from);
            const qsizetype stop = end < 0 ? text.size() : end;
            if (stop > from) {
                current.runs.append(Run{&op, text.mid(from, stop - from)});
            }
            if (end < 0) {
                break;
            }
            current.attributes = op.attributes();
            lines.append(std::move(current));
            current = {};
            from = end + 1;
        }
    }
    if (!current.runs.isEmpty()) {
        lines.append(std::move(current));
    }
    return lines;
}

// The stored line attributes with the list the block is in now.
QJsonObject richTextListedLineAttributes(QJsonObject attrs, const QTextBlock& block) {
    // The live list wins over the stored attributes, because editing can take a block out of a
    // list or put it into one without touching the stored JSON. A stored list value is kept while
    // the block is in some list, as only it knows "checked" from "bullet".
    const QTextList* list = block.textList();
    if (!list) {
        attrs.remove(kList);
    } else if (!attrs.contains(kList)) {
        // A line the editor put into a list itself (Enter inside a list).
        attrs.insert(kList, list->format().style() == QTextListFormat::ListDecimal
                                ? QStringLiteral("ordered")
                                : QStringLiteral("bullet"));
    }
    return attrs;
}

} // namespace

bool rich_text_bridge::isLineAttribute(const QString& key) {
    return key == kHeader || key == kList || key == kCodeBlock || key == kBlockquote ||
           key == kAlign || key == kIndent || key == kDirection;
}

// These say what kind of block a line is. The other line attributes, align, indent and direction,
// are left out because they combine with these kinds.
bool rich_text_bridge::isBlockKindAttribute(const QString& key) {
    return key == kHeader || key == kList || key == kCodeBlock || key == kBlockquote;
}

QTextCharFormat rich_text_bridge::charFormatFor(const QJsonObject& inlineAttrs,
                                                const QJsonObject& lineAttrs,
                                                const RichTextStyles& styles) {
    // The format is built in layers, each overriding the one before: paragraph style, block style,
    // header weight, quote colour, inline attributes and last the attributeStyle hook.
    QTextCharFormat format;
    if (styles.blocks.paragraph) {
        format.merge(styles.blocks.paragraph->textStyle);
    }
    if (const auto& block = blockStyleFor(lineAttrs, styles)) {
        format.merge(block->textStyle);
    }
    const int header = lineAttrs.value(kHeader).toInt();
    // blockStyleFor() has no style for these headers, so the weight sets them apart from a
    // paragraph.
    if (header >= 4) {
        format.setFontWeight(QFont::Bold);
    }
    if (lineAttrs.contains(kBlockquote) && styles.quoteColor.isValid()) {
        format.setForeground(styles.quoteColor);
    }
    // Without the property set below, inlineAttributes() reads the text back as having no
    // attributes.
    if (inlineAttrs.isEmpty()) {
        return format;
    }
    format.setProperty(kInlineProperty, compactJsonText(inlineAttrs));
    // Taken before any inline attribute applies, so that named sizes are relative to the line's
    // own text: "large" in a 20 pixel heading gives 30.
    const qreal base = pixelSizeOf(format);
    // QJsonObject goes through its keys in sorted order, and a later key overrides an earlier one.
    // So the code background replaces "background", the link colour replaces "color", and an
    // explicit "underline" of false takes away the underline a link sets.
    for (auto it = inlineAttrs.constBegin(); it != inlineAttrs.constEnd(); ++it) {
        const QString& key = it.key();
        const QJsonValue value = it.value();
        // True and non-empty strings count as on; numbers do not.
        const bool on = value.toBool() || (value.isString() && !value.toString().isEmpty());
        if (key == u"bold") {
            // A false value leaves the weight alone, so a heading stays bold, whereas italic,
            // underline and strike below are switched off by it.
            if (on) {
                format.setFontWeight(QFont::Bold);
            }
        } else if (key == u"italic") {
            format.setFontItalic(on);
        } else if (key == u"underline") {
            format.setFontUnderline(on);
        } else if (key == u"strike") {
            format.setFontStrikeOut(on);
        } else if (key == u"code" && on) {
            format.setFontFamilies(
                {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
            format.setFontFixedPitch(true);
            if (styles.inlineCodeBackground.isValid()) {
                format.setBackground(styles.inlineCodeBackground);
            }
        } else if (key == u"link" && value.isString()) {
            format.setAnchor(true);
            format.setAnchorHref(value.toString());
            format.setFontUnderline(true);
            if (styles.linkColor.isValid()) {
                format.setForeground(styles.linkColor);
            }
        } else if (key == u"color") {
            if (const auto colour = quillColorFromHex(value.toString())) {
                format.setForeground(*colour);
            }
        } else if (key == u"background") {
            if (const auto colour = quillColorFromHex(value.toString())) {
                format.setBackground(*colour);
            }
        } else if (key == u"size") {
            if (const auto pixels = sizeFor(value, base)) {
                format.setProperty(QTextFormat::FontPixelSize, qRound(*pixels));
            }
        }
    }
    if (styles.attributeStyle) {
        for (auto it = inlineAttrs.constBegin(); it != inlineAttrs.constEnd(); ++it) {
            format.merge(styles.attributeStyle(it.key(), it.value()));
        }
    }
    return format;
}

QJsonObject rich_text_bridge::inlineAttributes(const QTextCharFormat& format) {
    // Reads what was stored, not how the text looks: a heading's bold weight comes from its style
    // and is not reported as a "bold" attribute.
    return objectFromText(format.stringProperty(kInlineProperty));
}

QJsonObject rich_text_bridge::lineAttributes(const QTextBlock& block) {
    return richTextListedLineAttributes(
        objectFromText(block.blockFormat().stringProperty(kLineProperty)), block);
}

void rich_text_bridge::load(QTextDocument* document, const RichTextDocument& source,
                            const RichTextStyles& styles) {
    const bool undo = document->isUndoRedoEnabled();
    // Switching undo off also empties the undo history, so loading cannot be undone. The earlier
    // setting comes back at the end.
    document->setUndoRedoEnabled(false);
    // clear() gives the root frame its default margin again.
    const qreal margin = document->documentMargin();
    document->clear();
    document->setDocumentMargin(margin);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    const QList<Line> lines = splitLines(source);
    // The list that the previous line belongs to. A matching line joins it; a line outside lists
    // resets it, so a later ordered list counts from 1 again.
    QTextList* openList = nullptr;
    // Long documents repeat a few formats: each pair of attribute sets is styled once.
    QHash<QString, QTextCharFormat> styled;
    const auto textFormat = [&](const QJsonObject& inlineAttrs, const QJsonObject& lineAttrs,
                                const QString& lineKey) {
        // The separator is a control character, which valid JSON text cannot hold unescaped, so
        // two different pairs cannot run together into the same key.
        const QString key = compactJsonText(inlineAttrs) + QChar(0x1F) + lineKey;
        auto found = styled.constFind(key);
        if (found == styled.constEnd()) {
            found = styled.insert(key, charFormatFor(inlineAttrs, lineAttrs, styles));
        }
        return found.value();
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& line = lines.at(i);
        const QString lineKey = compactJsonText(line.attributes);
        const QTextBlockFormat blockFormat = blockFormatWithMarker(line.attributes, styles);
        const QTextCharFormat blockChars = charFormatFor({}, line.attributes, styles);
        // A cleared document still has one block, so the first line formats that block and only
        // later lines insert one. Inserting for the first line too would leave an empty line on
        // top.
        if (i == 0) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(blockChars);
        } else {
            cursor.insertBlock(blockFormat, blockChars);
        }
        if (const auto style = listStyleFor(line.attributes)) {
            const int indent = listIndentFor(line.attributes);
            if (listMatches(openList, *style, indent)) {
                openList->add(cursor.block());
            } else {
                QTextListFormat listFormat;
                listFormat.setStyle(*style);
                listFormat.setIndent(indent);
                openList = cursor.createList(listFormat);
            }
        } else {
            openList = nullptr;
        }
        for (const Run& run : line.runs) {
            if (run.op->isEmbed()) {
                // An embed takes up exactly one character position, which keeps positions and
                // ranges simple for the rest of the bridge.
                cursor.insertText(QString(QChar::ObjectReplacementCharacter),
                                  embedFormatFor(run.op->embedValue(), run.op->attributes(),
                                                 line.attributes, styles, document));
            } else {
                cursor.insertText(run.text,
                                  textFormat(run.op->attributes(), line.attributes, lineKey));
            }
        }
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
}

RichTextDocument rich_text_bridge::save(const QTextDocument* document) {
    QList<DeltaOperation> ops;
    // Long documents repeat a few formats: each attribute, line and embed text is read
    // once, and the operations are built as they are, not as JSON read back.
    QHash<QString, QJsonObject> readTexts;
    const auto readOnce = [&readTexts](const QString& text) {
        auto found = readTexts.constFind(text);
        if (found == readTexts.constEnd()) {
            found = readTexts.insert(text, objectFromText(text));
        }
        return found.value();
    };
    const QString lineBreak = QStringLiteral("\n");
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QJsonObject attrs = readOnce(format.stringProperty(kInlineProperty));
            if (format.objectType() == rich_text_embed_format::kObjectType) {
                const QJsonObject embed =
                    readOnce(format.stringProperty(rich_text_embed_format::kEmbedProperty));
                // Neighbouring characters with equal formats share one fragment, so two identical
                // embeds side by side arrive as one fragment of length 2. One operation per
                // character keeps both.
                for (int k = 0; k < fragment.length(); ++k) {
                    ops.append(DeltaOperation::embed(embed, attrs));
                }
            } else {
                ops.append(DeltaOperation::text(fragment.text(), attrs));
            }
        }
        // Each block ends with its own "\n", the last one included, so even an empty document
        // gives a single "\n" operation.
        ops.append(DeltaOperation::text(
            lineBreak, richTextListedLineAttributes(
                           readOnce(block.blockFormat().stringProperty(kLineProperty)), block)));
    }
    return RichTextDocument::fromOperations(std::move(ops));
}

// Copies the positions from `start` up to but not including `end` as plain delta operations.
// Fragments are clipped to the range: one at 10 with length 5, in the range 12 to 20, gives from
// 12 and to 15, so its text is cut with mid(2, 3).
QJsonArray rich_text_bridge::saveRange(const QTextDocument* document, int start, int end) {
    QJsonArray ops;
    const auto push = [&ops](const QJsonValue& insert, const QJsonObject& attrs) {
        QJsonObject op{{QStringLiteral("insert"), insert}};
        if (!attrs.isEmpty()) {
            op.insert(QStringLiteral("attributes"), attrs);
        }
        ops.append(op);
    };
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to) {
                continue;
            }
            const QTextCharFormat format = fragment.charFormat();
            const QJsonObject attrs = inlineAttributes(format);
            if (format.objectType() == rich_text_embed_format::kObjectType) {
                const QJsonObject embed = rich_text_embed_format::embedOf(format);
                for (int k = from; k < to; ++k) {
                    push(embed, attrs);
                }
            } else {
                push(fragment.text().mid(from - fragment.position(), to - from), attrs);
            }
        }
        // The line break is in the range when the range goes past the line's end.
        if (block.position() + block.length() - 1 < end) {
            // A block's length counts its separator. A block at 10 with five characters has length
            // 6 and its break at 15, so an end of 15 leaves the break out and 16 takes it in.
            push(QStringLiteral("\n"), lineAttributes(block));
        }
    }
    return ops;
}

void rich_text_bridge::insertOps(QTextCursor& cursor, const QJsonArray& ops,
                                 const RichTextStyles& styles) {
    for (const QJsonValue& value : ops) {
        const QJsonObject op = value.toObject();
        const QJsonValue insert = op.value(QStringLiteral("insert"));
        const QJsonObject attrs = op.value(QStringLiteral("attributes")).toObject();
        // A Quill embed is an object with a single key. Other objects, and values that are not
        // strings, are skipped.
        if (insert.isObject() && insert.toObject().size() == 1) {
            insertEmbed(cursor, insert.toObject(), attrs, styles);
            continue;
        }
        if (!insert.isString()) {
            continue;
        }
        const QStringList pieces = insert.toString().split(u'\n');
        // A break lies between two pieces, so "a\n" splits into "a" and an empty piece that brings
        // the break but no text.
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
                // The copied line break ends this line with its own line format.
                const QTextBlock ended = cursor.block();
                // Read before the split, because the line being split hands its attributes on to
                // the new line. Pasting "x\n" with header 1 into the middle of a list item makes
                // the first half plus "x" a heading, and the rest stays a list item.
                const QJsonObject previous = lineAttributes(ended);
                cursor.insertBlock(cursor.blockFormat(), charFormatFor({}, previous, styles));
                setLineAttributes(ended, attrs, styles);
                setLineAttributes(cursor.block(), previous, styles);
            }
            if (!pieces.at(i).isEmpty()) {
                cursor.insertText(pieces.at(i),
                                  charFormatFor(attrs, lineAttributes(cursor.block()), styles));
            }
        }
    }
}

void rich_text_bridge::insertText(QTextCursor& cursor, const QString& text,
                                  const QJsonObject& inlineAttributes,
                                  const RichTextStyles& styles) {
    QTextDocument* document = cursor.document();
    const QStringList pieces = text.split(u'\n');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            const QJsonObject lineAttrs = lineAttributes(cursor.block());
            // Unlike insertOps(), a break here continues the current line: the block format is
            // passed on with its stored attributes and list membership, so text inserted in a list
            // stays in that list on the next line.
            cursor.insertBlock(cursor.blockFormat(), charFormatFor({}, lineAttrs, styles));
        }
        if (!pieces.at(i).isEmpty()) {
            cursor.insertText(pieces.at(i), charFormatFor(inlineAttributes,
                                                          lineAttributes(cursor.block()), styles));
        }
    }
    Q_UNUSED(document);
}

void rich_text_bridge::insertEmbed(QTextCursor& cursor, const QJsonObject& embed,
                                   const QJsonObject& inlineAttributes,
                                   const RichTextStyles& styles) {
    cursor.insertText(QString(QChar::ObjectReplacementCharacter),
                      embedFormatFor(embed, inlineAttributes, lineAttributes(cursor.block()),
                                     styles, cursor.document()));
}

// Replaces all attributes of a line; keys missing from `lineAttrs` are dropped. An invalid block
// is ignored.
void rich_text_bridge::setLineAttributes(QTextBlock block, const QJsonObject& lineAttrs,
                                         const RichTextStyles& styles) {
    if (!block.isValid()) {
        return;
    }
    QTextCursor cursor(block);
    cursor.beginEditBlock();
    if (QTextList* list = block.textList()) {
        list->remove(block);
    }
    // A fresh block format also drops the list membership.
    cursor.setBlockFormat(blockFormatWithMarker(lineAttrs, styles));
    // Has to come after setBlockFormat(), which would drop the new membership again.
    placeInList(cursor.block(), lineAttrs);
    cursor.endEditBlock();
    // Comes last because restyling reads the line attributes back, and a list value is reported
    // only once the block is in a list.
    restyleBlock(cursor.block(), styles);
}

namespace {

// A new format for the positions from `start` up to but not including `end`. Changes are collected
// first and applied afterwards, since formatting splits and merges the fragments being walked. The
// positions stay valid meanwhile because a format change moves no text.
struct FormatChange {
    int start;
    int end;
    QTextCharFormat format;
};

void applyChanges(QTextDocument* document, const QList<FormatChange>& changes) {
    if (changes.isEmpty()) {
        return;
    }
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const FormatChange& change : changes) {
        cursor.setPosition(change.start);
        cursor.setPosition(change.end, QTextCursor::KeepAnchor);
        // Replaces the format instead of merging into it; a merge would leave the look of a
        // removed attribute, such as bold, in place.
        cursor.setCharFormat(change.format);
    }
    cursor.endEditBlock();
}

QTextCharFormat restyled(const QTextCharFormat& old, const QJsonObject& inlineAttrs,
                         const QJsonObject& lineAttrs, const RichTextStyles& styles,
                         const QTextDocument* document) {
    // An embed must be rebuilt as an embed: charFormatFor() alone would drop its object type and
    // stored value and leave a bare placeholder character.
    if (old.objectType() == rich_text_embed_format::kObjectType) {
        return embedFormatFor(rich_text_embed_format::embedOf(old), inlineAttrs, lineAttrs, styles,
                              document);
    }
    return rich_text_bridge::charFormatFor(inlineAttrs, lineAttrs, styles);
}

} // namespace

// Sets one attribute over a range, or removes it when the value is null or undefined; each
// fragment keeps its other attributes. With bold text at 0 to 5 and plain text at 5 to 10, setting
// italic on 3 to 8 gives two changes: 3 to 5 with bold and italic, and 5 to 8 with italic only.
void rich_text_bridge::formatInline(QTextDocument* document, int start, int end, const QString& key,
                                    const QJsonValue& value, const RichTextStyles& styles) {
    QList<FormatChange> changes;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const QJsonObject lineAttrs = lineAttributes(block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to) {
                continue;
            }
            QJsonObject attrs = inlineAttributes(fragment.charFormat());
            if (value.isNull() || value.isUndefined()) {
                attrs.remove(key);
            } else {
                attrs.insert(key, value);
            }
            changes.append(
                {from, to, restyled(fragment.charFormat(), attrs, lineAttrs, styles, document)});
        }
    }
    applyChanges(document, changes);
}

void rich_text_bridge::restyleBlock(QTextBlock block, const RichTextStyles& styles) {
    // QTextBlock only gives out a const document, while applying the changes needs a writable one.
    QTextDocument* document = const_cast<QTextDocument*>(block.document());
    const QJsonObject lineAttrs = lineAttributes(block);
    QList<FormatChange> changes;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        changes.append({fragment.position(), fragment.position() + fragment.length(),
                        restyled(fragment.charFormat(), inlineAttributes(fragment.charFormat()),
                                 lineAttrs, styles, document)});
    }
    QTextCursor cursor(block);
    cursor.beginEditBlock();
    // An empty line has no fragments, so this block format alone carries its style, such as the
    // height of an empty heading.
    cursor.setBlockCharFormat(charFormatFor({}, lineAttrs, styles));
    applyChanges(document, changes);
    cursor.endEditBlock();
}

// Derives all formats again from the stored attributes, inside one edit block so that it counts as
// a single undo step.
void rich_text_bridge::restyle(QTextDocument* document, const RichTextStyles& styles) {
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QJsonObject lineAttrs = lineAttributes(block);
        QTextCursor blockCursor(block);
        QTextBlockFormat format = blockFormatWithMarker(lineAttrs, styles);
        // The object index is what ties a block to its list. The new format has none, so without
        // this copy each list line would fall out of its list, and restyleBlock() below would no
        // longer see it as one.
        format.setObjectIndex(block.blockFormat().objectIndex());
        blockCursor.setBlockFormat(format);
        restyleBlock(block, styles);
    }
    cursor.endEditBlock();
}
