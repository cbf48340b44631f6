/*
 * Turns stored text into delta operations, and operations into a document. Decoding runs in stages
 * that can each give nothing: strict JSON, then an array, then an insert in each element. Building
 * is lenient instead: the list first gets its closing line break, because
 * RichTextDocument::fromDelta throws without one, and what that still rejects is logged and
 * replaced with the empty document.
 */
#include "shared/delta/quill_delta_parser.h"

#include "core/logging/dev_log.h"
#include "shared/delta/delta_insert_scanner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <exception>

namespace {

QJsonObject lineTerminatorOp() {
    return QJsonObject{{QStringLiteral("insert"), QStringLiteral("\n")}};
}

// An empty text counts as blank too, since the loop then finds no character to object to.
bool isBlank(const QString& text) {
    for (const QChar c : text) {
        if (!c.isSpace()) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<QJsonArray> QuillDeltaParser::tryDecodeOps(const QString& text) {
    // Strict JSON first: the toolkit's parser lets some malformed text through.
    if (text.isNull() || isBlank(text) || !isStrictJson(text)) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray()) {
        return std::nullopt;
    }
    return document.array();
}

bool QuillDeltaParser::isDeltaOps(const QJsonArray& list) {
    if (list.isEmpty()) {
        return false;
    }
    for (const QJsonValue& element : list) {
        // Only the key's presence is checked, so {"insert": 5} passes here and is rejected later
        // by RichTextDocument::fromDelta.
        if (!element.isObject() || !element.toObject().contains(QLatin1String("insert"))) {
            return false;
        }
    }
    return true;
}

std::optional<QJsonArray> QuillDeltaParser::tryDecodeDelta(const QString& text) {
    auto ops = tryDecodeOps(text);
    if (!ops || !isDeltaOps(*ops)) {
        return std::nullopt;
    }
    return ops;
}

QJsonArray QuillDeltaParser::normalizeOps(const QJsonArray& ops) {
    if (!ops.isEmpty()) {
        const QJsonValue last = ops.last();
        if (last.isObject()) {
            const QJsonValue insert = last.toObject().value(QLatin1String("insert"));
            // A list ending in an embed fails this test and gets the terminator as well. For
            // [{"insert": "Hi"}] the appended operation is later merged by fromDelta into "Hi\n".
            if (insert.isString() && insert.toString().endsWith(u'\n')) {
                return ops;
            }
        }
    }
    QJsonArray normalized = ops;
    normalized.append(lineTerminatorOp());
    return normalized;
}

RichTextDocument QuillDeltaParser::documentFromOps(const QJsonArray& ops) {
    try {
        return RichTextDocument::fromDelta(normalizeOps(ops));
    } catch (const std::exception& error) {
        devLog(QStringLiteral("Failed to build Quill document from %1 delta op(s): %2")
                   .arg(ops.size())
                   .arg(QString::fromUtf8(error.what())),
               QStringLiteral("QuillDeltaParser"));
        return RichTextDocument();
    }
}

RichTextDocument QuillDeltaParser::plainTextDocument(const QString& text) {
    // The added line break meets the rule on document ends for any text; an empty one gives "\n",
    // which equals the empty document.
    return RichTextDocument::fromDelta(
        QJsonArray{QJsonObject{{QStringLiteral("insert"), text + u'\n'}}});
}
