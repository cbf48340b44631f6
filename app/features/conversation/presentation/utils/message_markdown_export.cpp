/*
 * Turns one stored message into a Markdown document and derives a file name part from its sender.
 * A delta body goes through two stages: deltaToMarkdown cuts the ops into source lines, styling
 * each text piece with applyInline, then renderLines gives every line its block form and joinLines
 * picks the breaks between them. A body that does not decode as a delta skips both stages and is
 * only escaped. List numbering and pending code lines are state of a single renderLines call, so
 * nothing carries over between messages.
 */
#include "features/conversation/presentation/utils/message_markdown_export.h"

#include "core/types/json_fields.h"
#include "features/conversation/domain/entities/chat_message.h"
#include "shared/delta/quill_delta_parser.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/text/mention_parser.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Matches one character at a time, so each illegal character gets its own replacement: "a//b"
// becomes "a__b".
const QRegularExpression& illegalIdentifierChars() {
    static const QRegularExpression re(QStringLiteral("[\\\\/:*?\"<>|\\x{0}-\\x{1F}]"));
    return re;
}

// The Unicode option makes \s cover spaces beyond ASCII, such as the no-break space.
const QRegularExpression& whitespaceRunPattern() {
    static const QRegularExpression re(QStringLiteral("\\s+"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression& backtickRun() {
    static const QRegularExpression re(QStringLiteral("`+"));
    return re;
}

// Splits a text into leading whitespace, core and trailing whitespace. The middle group is lazy,
// so trailing whitespace falls to the third group; a text of whitespace alone lands in the first
// and leaves the core empty.
const QRegularExpression& surroundingWhitespace() {
    static const QRegularExpression re(QStringLiteral("\\A(\\s*)([\\s\\S]*?)(\\s*)\\z"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// One match is enough to make linkDestination switch to the angle-bracket form.
const QRegularExpression& unsafeLinkChars() {
    static const QRegularExpression re(QStringLiteral("[\\s()<>\\\\]"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// One source line: its Markdown, its inserts as they were, and the attributes of the op
// that ended it (where a delta keeps header, list, quote and code-block formats).
struct MarkdownLine {
    QString markdown;
    QString raw;
    QJsonObject attributes;
};

// An output line with the flags joinLines needs to choose a separator. Headers and code lines
// leave both flags false and so get a plain line break.
struct RenderedLine {
    QString text;
    bool isParagraph = false;
    bool isBlockItem = false;
};

QString trimRight(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    text.truncate(end);
    return text;
}

// Works in a single pass, so the backslashes it adds are not escaped again: with "*" among the
// specials, "a*b" becomes "a\*b".
QString escapeWith(const QString& text, const QString& specials) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        if (specials.contains(c)) {
            out += QLatin1Char('\\');
        }
        out += c;
    }
    return out;
}

// The backslash must be in the set, or one already in the text would merge with an escape added
// after it.
QString escapeMarkdown(const QString& text) {
    return escapeWith(text, QStringLiteral("\\`*_[]<>"));
}

// A plain address stays as it is; one with spaces, parentheses, angle brackets or backslashes is
// wrapped, so "a b" gives "<a b>". Line breaks are removed first because the angle form cannot
// contain them.
QString linkDestination(const QString& address) {
    QString cleaned = address;
    cleaned.remove(QLatin1Char('\r'));
    cleaned.remove(QLatin1Char('\n'));
    if (!cleaned.contains(unsafeLinkChars())) {
        return cleaned;
    }
    return QLatin1Char('<') + escapeWith(cleaned, QStringLiteral("\\<>")) + QLatin1Char('>');
}

// Strict on type: a string "true" or the number 1 does not count.
bool isTrue(const QJsonValue& value) {
    return value.isBool() && value.toBool();
}

// A delta's whole number; JSON does not tell 2 from 2.0.
std::optional<int> wholeNumber(const QJsonValue& value) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    // The magnitude limit keeps the cast below within int; 1.5 is rejected rather than rounded.
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 1e9) {
        return std::nullopt;
    }
    return int(number);
}

// Mention tokens become display text before any escaping, so the parser sees them unaltered.
// Markers are then added from the inside out: bold and italic "x" gives "***x***", with a link
// innermost and strike outermost.
QString applyInline(const QString& piece, const QJsonObject& attributes) {
    const QString text = displayMentionText(piece);
    // Code wins over the other attributes and is returned unescaped, since backslashes inside a
    // code span would show literally.
    if (attributes.value(QStringLiteral("code")) == QJsonValue(true)) {
        return QLatin1Char('`') + text + QLatin1Char('`');
    }
    const QRegularExpressionMatch parts = surroundingWhitespace().match(text);
    const QString leading = parts.captured(1);
    QString core = parts.captured(2);
    const QString trailing = parts.captured(3);
    // Whitespace alone gets no markers; bold on a single space would otherwise leave stray
    // asterisks.
    if (core.isEmpty()) {
        return text;
    }
    core = escapeMarkdown(core);
    const QJsonValue link = attributes.value(QStringLiteral("link"));
    if (link.isString() && !link.toString().isEmpty()) {
        core = QLatin1Char('[') + core + QStringLiteral("](") + linkDestination(link.toString()) +
               QLatin1Char(')');
    }
    if (isTrue(attributes.value(QStringLiteral("bold")))) {
        core = QStringLiteral("**") + core + QStringLiteral("**");
    }
    if (isTrue(attributes.value(QStringLiteral("italic")))) {
        core = QLatin1Char('*') + core + QLatin1Char('*');
    }
    if (isTrue(attributes.value(QStringLiteral("strike")))) {
        core = QStringLiteral("~~") + core + QStringLiteral("~~");
    }
    // The whitespace goes back outside the markers, because "** a **" is not read as emphasis
    // while " **a** " is.
    return leading + core + trailing;
}

// Numbers of ordered lists per indentation level: deeper levels end whenever a shallower
// item follows, and a bullet or check item ends the numbering of its own level.
QString listMarker(const QString& kind, int indent, QMap<int, int>& numbers) {
    for (auto it = numbers.begin(); it != numbers.end();) {
        it = it.key() > indent ? numbers.erase(it) : std::next(it);
    }
    if (kind != QLatin1String("ordered")) {
        numbers.remove(indent);
    }
    if (kind == QLatin1String("ordered")) {
        // Counting starts at 1 for a level without an entry. Ordered items at indents 0, 1, 0, 1
        // get 1, 1, 2, 1: the second item at level 0 erased the count of level 1.
        const int number = numbers.value(indent, 0) + 1;
        numbers.insert(indent, number);
        return QString::number(number) + QStringLiteral(". ");
    }
    if (kind == QLatin1String("checked")) {
        return QStringLiteral("- [x] ");
    }
    if (kind == QLatin1String("unchecked")) {
        return QStringLiteral("- [ ] ");
    }
    return QStringLiteral("- ");
}

// Longer than any backtick run inside, so the block cannot close early.
QString fenceFor(const QStringList& lines) {
    qsizetype longest = 0;
    for (const QString& line : lines) {
        QRegularExpressionMatchIterator runs = backtickRun().globalMatch(line);
        while (runs.hasNext()) {
            longest = std::max(longest, runs.next().capturedLength());
        }
    }
    // Three backticks is the minimum for a fence; a longest inner run of 2 still gives 3, a run of
    // 4 gives 5.
    return QString(std::max<qsizetype>(3, longest + 1), QLatin1Char('`'));
}

// The separator depends on both neighbours. Text after a list item or quote needs a blank line, or
// Markdown would read it as a continuation of that item. Two adjacent text lines get two trailing
// spaces, which force a line break inside one paragraph.
QString joinLines(const QList<RenderedLine>& lines) {
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const RenderedLine& line = lines.at(i);
        out += line.text;
        if (i + 1 == lines.size()) {
            break;
        }
        const RenderedLine& next = lines.at(i + 1);
        const bool nextIsText = next.isParagraph && !next.text.isEmpty();
        if (line.isBlockItem && nextIsText) {
            out += QStringLiteral("\n\n");
        } else if (line.isParagraph && !line.text.isEmpty() && nextIsText) {
            out += QStringLiteral("  \n");
        } else {
            out += QLatin1Char('\n');
        }
    }
    return trimRight(out);
}

// Walks the lines once, giving each a single block form in the order code, header, list, quote,
// paragraph. A line with both header and list formats therefore becomes a header and takes no list
// number.
QString renderLines(const QList<MarkdownLine>& lines) {
    QList<RenderedLine> rendered;
    QMap<int, int> numbers;
    QStringList pendingCode;
    // Writes the collected code lines as one fenced block, so neighbouring code lines share a
    // fence. It must run before any other line is appended and once more after the loop, or code
    // would come out late or be lost at the end.
    const auto flushCode = [&] {
        if (pendingCode.isEmpty()) {
            return;
        }
        const QString fence = fenceFor(pendingCode);
        rendered.append({fence});
        for (const QString& raw : std::as_const(pendingCode)) {
            rendered.append({raw});
        }
        rendered.append({fence});
        pendingCode.clear();
    };
    for (const MarkdownLine& line : lines) {
        const QJsonObject& attributes = line.attributes;
        if (!json_fields::isMissing(attributes.value(QStringLiteral("code-block"))) &&
            attributes.value(QStringLiteral("code-block")) != QJsonValue(false)) {
            // The raw text is used because escapes and inline markers would show literally inside
            // a fence.
            pendingCode.append(line.raw);
            numbers.clear();
            continue;
        }
        flushCode();
        // Any line that is not a list item ends all numbering, so an ordered item after a
        // paragraph starts again at 1.
        if (!!json_fields::isMissing(attributes.value(QStringLiteral("list")))) {
            numbers.clear();
        }
        const std::optional<int> indentValue =
            wholeNumber(attributes.value(QStringLiteral("indent")));
        // A missing, fractional, zero or negative indent counts as level 0.
        const int indent = indentValue && *indentValue >= 1 ? *indentValue : 0;
        const std::optional<int> header = wholeNumber(attributes.value(QStringLiteral("header")));
        const QJsonValue list = attributes.value(QStringLiteral("list"));
        // Levels outside 1 to 6 have no Markdown heading and fall through to the other forms.
        if (header && *header >= 1 && *header <= 6) {
            rendered.append(
                {QString(*header, QLatin1Char('#')) + QLatin1Char(' ') + line.markdown});
        } else if (list.isString()) {
            rendered.append({QString(2 * indent, QLatin1Char(' ')) +
                                 listMarker(list.toString(), indent, numbers) + line.markdown,
                             false, true});
        } else if (isTrue(attributes.value(QStringLiteral("blockquote")))) {
            rendered.append({QStringLiteral("> ") + line.markdown, false, true});
        } else {
            rendered.append({line.markdown, true, false});
        }
    }
    flushCode();
    return joinLines(rendered);
}

// Falls back from the trimmed file name to the last segment of the address path, percent-decoded,
// so "/files/a%20b.pdf" gives "a b.pdf". A path ending in a slash has an empty last segment and
// yields the fixed word.
QString attachmentName(const Attachment& attachment) {
    if (attachment.fileName) {
        const QString name = attachment.fileName->trimmed();
        if (!name.isEmpty()) {
            return name;
        }
    }
    const QUrl url(attachment.fileUrl);
    if (url.isValid()) {
        const QString path = url.path(QUrl::FullyDecoded);
        const QString last = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (!last.isEmpty()) {
            return last;
        }
    }
    return QStringLiteral("attachment");
}

} // namespace

// Text gathers in markdown and raw across ops until a newline closes the line, so one line can mix
// pieces with different inline styles. Ops that are not objects, or whose insert is not a string,
// add nothing.
QString deltaToMarkdown(const QString& content) {
    const std::optional<QJsonArray> ops = QuillDeltaParser::tryDecodeOps(content);
    if (!ops) {
        return trimRight(escapeMarkdown(displayMentionText(content)));
    }
    QList<MarkdownLine> lines;
    QString markdown;
    QString raw;
    for (const QJsonValue& op : *ops) {
        if (!op.isObject()) {
            continue;
        }
        const QJsonObject object = op.toObject();
        const QJsonValue insert = object.value(QStringLiteral("insert"));
        if (!insert.isString()) {
            continue;
        }
        const QJsonValue attributeValue = object.value(QStringLiteral("attributes"));
        const QJsonObject attributes =
            attributeValue.isObject() ? attributeValue.toObject() : QJsonObject();
        const QStringList pieces = insert.toString().split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QString& piece = pieces.at(i);
            if (!piece.isEmpty()) {
                markdown += applyInline(piece, attributes);
                raw += piece;
            }
            // Each piece except the last was followed by a newline. For "a\nb", "a" closes a line
            // with this op's attributes and "b" waits for a later op; a lone "\n" with a list
            // attribute turns the text gathered before it into a list item.
            if (i + 1 < pieces.size()) {
                lines.append({markdown, raw, attributes});
                markdown.clear();
                raw.clear();
            }
        }
    }
    // Text left without a closing newline has no op to supply block formats, so it becomes a
    // paragraph.
    if (!markdown.isEmpty()) {
        lines.append({markdown, raw, QJsonObject()});
    }
    return renderLines(lines);
}

QString markdownExportIdentifier(const ChatMessage& message) {
    QString name = message.senderName;
    // Control characters go before whitespace runs collapse, so a tab stays visible.
    name.replace(illegalIdentifierChars(), QStringLiteral("_"));
    name.replace(whitespaceRunPattern(), QStringLiteral(" "));
    name = name.trimmed();
    if (name.isEmpty()) {
        return QStringLiteral("message");
    }
    if (name.size() <= 50) {
        return name;
    }
    // Trimmed again because the cut can fall just after a space.
    return name.left(50).trimmed();
}

// The blank line before the rule matters: dashes directly under the sender line would turn that
// line into a heading. An empty body or attachment list adds nothing, and the final trim leaves
// exactly one newline at the end.
QString buildMessageMarkdown(const QString& attachmentsHeading, const ChatMessage& message) {
    QString document =
        QStringLiteral("**") + escapeMarkdown(message.senderName) + QStringLiteral("** \u2014 ") +
        UtilDateTimeParser::formatDateWithAmPm(message.createdAt) + QStringLiteral("\n\n---\n\n");
    const QString body = deltaToMarkdown(message.content);
    if (!body.isEmpty()) {
        document += body + QStringLiteral("\n\n");
    }
    if (!message.attachments.isEmpty()) {
        document +=
            QStringLiteral("**") + escapeMarkdown(attachmentsHeading) + QStringLiteral("**\n\n");
        for (const Attachment& attachment : message.attachments) {
            // Escaping the name keeps a bracket in it from ending the link label early.
            document += QStringLiteral("- [") + escapeMarkdown(attachmentName(attachment)) +
                        QStringLiteral("](") + linkDestination(attachment.fileUrl) +
                        QStringLiteral(")\n");
        }
    }
    return trimRight(document) + QLatin1Char('\n');
}
