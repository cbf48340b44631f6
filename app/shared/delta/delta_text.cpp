/*
 * Reads a stored body as flat text or as an outline, or cuts it down to its start or into pieces.
 * A text is parsed only when it begins with "[", and the functions have their own fallbacks for
 * when that fails. The flat readers join the inserts found by a scan, and the outline walks a
 * parsed array. The cutting functions decode the operations and share plainLeadingEnd, so a start
 * and a first piece follow the same rule. The one thing kept between calls is the compiled
 * pattern.
 */
#include "shared/delta/delta_text.h"

#include "shared/delta/delta_insert_scanner.h"
#include "shared/delta/quill_delta_parser.h"
#include "utils/common/json_text.h"
#include "utils/text/mention_parser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <climits>

namespace {

// QChar::isSpace does not count U+FEFF, the byte order mark. With it added, a line holding just
// that character counts as empty in the outline.
bool isWhiteSpace(QChar c) {
    return c.isSpace() || c == QChar(0xFEFF);
}

QString trimRight(QString text) {
    qsizetype end = text.size();
    while (end > 0 && isWhiteSpace(text[end - 1])) {
        --end;
    }
    text.truncate(end);
    return text;
}

QString trimmed(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isWhiteSpace(text[start])) {
        ++start;
    }
    while (end > start && isWhiteSpace(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

// Same as scanDeltaInserts: an operation is an object with "insert".
bool isDeltaOps(const QList<DeltaElementInsert>& elements) {
    // An empty array is no delta, so the text "[]" comes back as it is instead of turning into
    // nothing.
    if (elements.isEmpty()) {
        return false;
    }
    for (const DeltaElementInsert& element : elements) {
        if (!element.isObject || !element.hasInsert) {
            return false;
        }
    }
    return true;
}

// The array in strict JSON text, or nothing.
std::optional<QJsonArray> decodeArray(const QString& text) {
    if (!isStrictJson(text)) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray()) {
        return std::nullopt;
    }
    return document.array();
}

// A string insert of an element, or a null QString when it has none.
QString stringInsert(const QJsonValue& element) {
    if (!element.isObject()) {
        return {};
    }
    const QJsonValue insert = element.toObject().value(QLatin1String("insert"));
    return insert.isString() ? insert.toString() : QString();
}

// The value of every complete "insert": "..." pair in raw (possibly cut) JSON.
// An escaped character is any but a line terminator, as in JSON-producing code.
const QRegularExpression& insertValueRegex() {
    // Static, so the pattern is compiled once. The closing quote is required, so a string that the
    // cut went through gives no match.
    static const QRegularExpression regex(
        QStringLiteral(R"re("insert"\s*:\s*"((?:[^"\\]|\\[^\n\r\x{2028}\x{2029}])*)")re"));
    return regex;
}

} // namespace

QString deltaToPlainText(const QString& text) {
    if (!text.startsWith(u'[')) {
        return text;
    }
    const auto elements = scanDeltaInserts(text);
    if (!elements || !isDeltaOps(*elements)) {
        return text;
    }
    QString plain;
    for (const DeltaElementInsert& element : *elements) {
        if (element.textInsert) {
            plain += *element.textInsert;
        }
    }
    return trimRight(std::move(plain));
}

QString deltaToReadableText(const QString& text) {
    // Tokens are stripped after the inserts are joined, so one spread over two inserts still
    // arrives whole.
    return stripMentionTokens(deltaToPlainText(text));
}

QString deltaPreviewText(const QString& text) {
    if (!text.startsWith(u'[')) {
        return text;
    }
    if (const auto elements = scanDeltaInserts(text)) {
        QString plain;
        for (const DeltaElementInsert& element : *elements) {
            if (element.textInsert) {
                plain += *element.textInsert;
            }
        }
        plain = trimRight(std::move(plain));
        // An empty result is not final: the pattern below may still find something, and failing
        // that the raw text is shown.
        if (!plain.isEmpty()) {
            return plain;
        }
    }
    QString plain;
    // For [{"insert":"Hi\n"},{"insert":"wor the first body decodes to "Hi" and a line break, the
    // second has no closing quote and is dropped, and the trim leaves "Hi".
    auto matches = insertValueRegex().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QStringView body = match.capturedView(1);
        plain += decodeJsonStringBody(body).value_or(body.toString());
    }
    plain = trimRight(std::move(plain));
    return plain.isEmpty() ? text : plain;
}

QString deltaToOutlineText(const QString& text) {
    if (!text.startsWith(u'[')) {
        return text;
    }
    const auto decoded = decodeArray(text);
    // A delta cut short is no longer JSON, so it gets the preview's flat text, without list marks.
    if (!decoded) {
        return deltaPreviewText(text);
    }
    if (!QuillDeltaParser::isDeltaOps(*decoded)) {
        return text;
    }

    QStringList lines;
    // The line being built. It outlives one operation, because a paragraph may be spread over
    // several inserts.
    QString buffer;
    int counter = 1;
    // Ends the line in buffer, using the list attribute of the operation that holds its line
    // break. Numbering goes on across bullet items but restarts after an unlisted or empty line:
    // ordered, bullet, ordered gives "1. ", "• ", "2. ", while ordered, unlisted, ordered gives
    // "1. " twice.
    const auto closeLine = [&](const QString& listAttribute) {
        const QString line = trimmed(buffer);
        buffer.clear();
        if (line.isEmpty()) {
            counter = 1;
        } else if (listAttribute == QLatin1String("bullet")) {
            lines.append(QStringLiteral("• ") + line);
        } else if (listAttribute == QLatin1String("ordered")) {
            lines.append(QString::number(counter) + QStringLiteral(". ") + line);
            ++counter;
        } else {
            lines.append(line);
            counter = 1;
        }
    };

    for (const QJsonValue& element : *decoded) {
        const QString insert = stringInsert(element);
        // An embed leaves buffer alone, so the text before and after it joins into one line.
        if (insert.isNull()) {
            continue;
        }
        QString listAttribute;
        const QJsonValue attributes = element.toObject().value(QLatin1String("attributes"));
        if (attributes.isObject()) {
            const QJsonValue list = attributes.toObject().value(QLatin1String("list"));
            if (list.isString()) {
                listAttribute = list.toString();
            }
        }
        // "a\nb" splits into two pieces around one line break, so a line is closed after each
        // piece but the last, which waits in buffer for the next insert.
        const QStringList pieces = insert.split(u'\n');
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            buffer += pieces[i];
            if (i + 1 < pieces.size()) {
                closeLine(listAttribute);
            }
        }
    }
    // Text after the last line break goes out as an unlisted line; an empty buffer adds nothing.
    closeLine(QString());
    return lines.join(u'\n');
}

namespace {

// Where a plain text with mention tokens is cut to `maxChars` characters and `maxLines` line
// breaks: a cut inside a token moves past its end, one inside a surrogate pair past the pair.
qsizetype plainLeadingEnd(QStringView text, qsizetype maxChars, int maxLines) {
    qsizetype end = 0;
    int lines = 0;
    const qsizetype size = text.size();
    while (end < size && end < maxChars) {
        if (text[end] == u'\n' && ++lines > maxLines) {
            break;
        }
        ++end;
    }
    if (end >= size) {
        return size;
    }
    if (end > 0 && text[end - 1].isHighSurrogate() && text[end].isLowSurrogate()) {
        ++end;
    }
    // A token reads "@[name](id)" or "#[name](id)"; names and ids are short, so one open
    // within the last few hundred characters is the only one the cut can split.
    constexpr qsizetype kTokenReach = 512;
    const qsizetype from = std::max<qsizetype>(0, end - kTokenReach);
    // Walks back from the cut to the nearest opener. In "Hi @[Ann](u1)!" with maxChars 5 the
    // opener is at 3, "](" at 8 and ")" at 12, so end becomes 13 and the result runs past maxChars
    // to take in the whole token.
    for (qsizetype at = end - 1; at >= from; --at) {
        if (text[at] == u')') {
            // A token closes before the cut.
            break;
        }
        if ((text[at] == u'@' || text[at] == u'#') && at + 1 < size && text[at + 1] == u'[') {
            const qsizetype close = text.indexOf(u')', end);
            const qsizetype middle = text.indexOf(QLatin1String("]("), at);
            if (middle >= 0 && close >= 0 && middle < close && close - at <= kTokenReach) {
                end = close + 1;
            }
            break;
        }
    }
    return end;
}

} // namespace

QString deltaLeadingContent(const QString& text, int maxChars, int maxLines) {
    maxChars = std::max(1, maxChars);
    maxLines = std::max(0, maxLines);
    if (!text.startsWith(u'[')) {
        const qsizetype end = plainLeadingEnd(text, maxChars, maxLines);
        return end >= text.size() ? text : text.left(end);
    }
    // A way out without decoding: the JSON is longer than the text it carries, so its length is an
    // upper bound. An escaped backslash before an "n" is counted as a break too, which merely
    // sends the text the longer way round.
    if (text.size() <= maxChars && QStringView(text).count(QLatin1String("\\n")) <= maxLines) {
        return text;
    }
    const std::optional<QJsonArray> ops = QuillDeltaParser::tryDecodeDelta(text);
    if (!ops) {
        const qsizetype end = plainLeadingEnd(text, maxChars, maxLines);
        return end >= text.size() ? text : text.left(end);
    }
    QJsonArray kept;
    qsizetype chars = 0;
    int lines = 0;
    // Set when something is left out. Otherwise the original text is returned, not rewritten JSON
    // that could differ in spacing or key order.
    bool cut = false;
    for (const QJsonValue& op : *ops) {
        if (chars >= maxChars || lines > maxLines) {
            cut = true;
            break;
        }
        const QJsonObject object = op.toObject();
        const QJsonValue insert = object.value(QLatin1String("insert"));
        if (!insert.isString()) {
            // An embed stands for one character.
            kept.append(op);
            ++chars;
            continue;
        }
        const QString value = insert.toString();
        // The insert gets what is left of both limits: with maxChars 10 and seven characters kept,
        // "hijkl" is cut to "hij".
        const qsizetype end = plainLeadingEnd(value, maxChars - chars, maxLines - lines);
        lines += int(QStringView(value).left(end).count(u'\n'));
        chars += end;
        if (end >= value.size()) {
            kept.append(op);
            continue;
        }
        QJsonObject piece = object;
        piece.insert(QLatin1String("insert"), value.left(end));
        kept.append(piece);
        cut = true;
        break;
    }
    if (!cut) {
        return text;
    }
    return QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact));
}

namespace {

// Where the plain piece from `start` ends, and where the next one begins.
std::pair<qsizetype, qsizetype> plainPieceEnd(QStringView text, qsizetype start, int pieceChars) {
    const QStringView rest = text.mid(start);
    const qsizetype end = plainLeadingEnd(rest, pieceChars, INT_MAX);
    if (end >= rest.size()) {
        return {text.size(), text.size()};
    }
    // A break in the first half would make the piece too short. With pieceChars 10, a last break
    // at offset 7 ends the piece there and the next starts at 8, while one at 3 leaves the cut at
    // 10.
    const qsizetype half = std::max<qsizetype>(1, pieceChars / 2);
    const qsizetype lineBreak = rest.left(end).lastIndexOf(u'\n');
    if (lineBreak >= half) {
        return {start + lineBreak, start + lineBreak + 1};
    }
    return {start + end, start + end};
}

std::vector<std::pair<qsizetype, qsizetype>> plainPieceSpans(QStringView text, int pieceChars) {
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    qsizetype start = 0;
    // Ends because both callers pass a pieceChars of at least 1, so start moves forward on each
    // turn.
    while (start < text.size()) {
        const auto [end, next] = plainPieceEnd(text, start, pieceChars);
        spans.emplace_back(start, end - start);
        start = next;
    }
    if (spans.empty()) {
        spans.emplace_back(0, text.size());
    }
    return spans;
}

} // namespace

int deltaFirstPieceChars(const QString& text, int pieceChars) {
    pieceChars = std::max(1, pieceChars);
    if (text.startsWith(u'[') && QuillDeltaParser::tryDecodeDelta(text)) {
        return pieceChars;
    }
    // The first piece has to be measured: a line break may have made it shorter than pieceChars, a
    // token or surrogate pair longer.
    return int(std::min<qsizetype>(INT_MAX, plainPieceEnd(text, 0, pieceChars).first));
}

std::optional<std::vector<std::pair<qsizetype, qsizetype>>>
deltaContentPieceSpans(const QString& text, int pieceChars) {
    if (text.startsWith(u'[') && QuillDeltaParser::tryDecodeDelta(text)) {
        return std::nullopt;
    }
    return plainPieceSpans(text, std::max(1, pieceChars));
}

QStringList deltaContentPieces(const QString& text, int pieceChars) {
    pieceChars = std::max(1, pieceChars);
    QStringList pieces;
    const std::optional<QJsonArray> ops =
        text.startsWith(u'[') ? QuillDeltaParser::tryDecodeDelta(text) : std::nullopt;
    if (!ops) {
        for (const auto& [start, size] : plainPieceSpans(text, pieceChars)) {
            pieces.append(text.mid(start, size));
        }
        return pieces;
    }
    // The operations walked as deltaLeadingContent walks them, a piece at a time.
    QJsonArray piece;
    qsizetype chars = 0;
    const auto close = [&] {
        pieces.append(QString::fromUtf8(QJsonDocument(piece).toJson(QJsonDocument::Compact)));
        piece = QJsonArray();
        chars = 0;
    };
    for (const QJsonValue& op : *ops) {
        const QJsonObject object = op.toObject();
        const QJsonValue insert = object.value(QLatin1String("insert"));
        if (!insert.isString()) {
            if (chars >= pieceChars) {
                close();
            }
            piece.append(op);
            ++chars;
            continue;
        }
        const QString value = insert.toString();
        qsizetype offset = 0;
        // An empty insert gets exactly one turn, so its operation is kept; the step of at least 1
        // then ends the loop.
        while (offset < value.size() || (value.isEmpty() && offset == 0)) {
            if (chars >= pieceChars) {
                close();
            }
            const QStringView rest = QStringView(value).mid(offset);
            const qsizetype end = plainLeadingEnd(rest, pieceChars - chars, INT_MAX);
            // An insert that fits whole is kept as it is; a part is a copy with the same
            // attributes. With pieceChars 4, "abcdefghij" gives "abcd", "efgh" and "ij", and the
            // last stays open with room for 2 more characters.
            if (offset == 0 && end >= rest.size()) {
                piece.append(op);
            } else {
                QJsonObject part = object;
                part.insert(QLatin1String("insert"), rest.left(end).toString());
                piece.append(part);
            }
            chars += std::max<qsizetype>(end, value.isEmpty() ? 0 : 1);
            offset += std::max<qsizetype>(end, 1);
            if (end < rest.size()) {
                close();
            }
        }
    }
    // The second condition makes the list hold at least one body, even when there were no
    // operations.
    if (!piece.isEmpty() || pieces.isEmpty()) {
        close();
    }
    return pieces;
}
