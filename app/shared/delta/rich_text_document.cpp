/*
 * Builds the document model and reads it back. Both factories clear the initial line break, feed
 * the operations one by one through push, which drops empty text and merges neighbours, and finish
 * with checkEnd. Unusable input therefore throws before a document is returned. Plain text and
 * length count positions alike: one for each UTF-16 unit of text and one for each embed.
 */
#include "shared/delta/rich_text_document.h"

#include <QJsonValue>

#include <stdexcept>

DeltaOperation DeltaOperation::text(QString text, QJsonObject attributes) {
    DeltaOperation op;
    op.text_ = std::move(text);
    op.attributes_ = std::move(attributes);
    return op;
}

// The one-key rule for embeds is not checked here; RichTextDocument's factories check it before
// they push.
DeltaOperation DeltaOperation::embed(QJsonObject embed, QJsonObject attributes) {
    DeltaOperation op;
    op.isEmbed_ = true;
    op.embed_ = std::move(embed);
    op.attributes_ = std::move(attributes);
    return op;
}

QJsonObject DeltaOperation::toJson() const {
    QJsonObject json;
    if (isEmbed_) {
        json.insert(QLatin1String("insert"), embed_);
    } else {
        json.insert(QLatin1String("insert"), text_);
    }
    if (!attributes_.isEmpty()) {
        json.insert(QLatin1String("attributes"), attributes_);
    }
    return json;
}

RichTextDocument::RichTextDocument() {
    ops_.append(DeltaOperation::text(QStringLiteral("\n")));
}

namespace {

// The index counts from zero in the caller's list, not in the merged operations, which can be
// fewer.
[[noreturn]] void reject(qsizetype index, const char* why) {
    throw std::invalid_argument("operation " + std::to_string(index) + ": " + why);
}

} // namespace

RichTextDocument RichTextDocument::fromDelta(const QJsonArray& ops) {
    RichTextDocument document;
    // The constructor has put in a "\n"; left there, it would become an extra line at the start of
    // the document.
    document.ops_.clear();
    for (qsizetype i = 0; i < ops.size(); ++i) {
        const QJsonValue element = ops.at(i);
        if (!element.isObject()) {
            reject(i, "not an object");
        }
        const QJsonObject op = element.toObject();
        const auto insert = op.constFind(QLatin1String("insert"));
        // Deltas that describe a change, with "retain" or "delete" operations, are turned away
        // here.
        if (insert == op.constEnd()) {
            reject(i, "a document holds only inserts");
        }
        QJsonObject attributes;
        const auto attrs = op.constFind(QLatin1String("attributes"));
        // A null "attributes" reads the same as a missing one, and toJson then writes no key for
        // it.
        if (attrs != op.constEnd() && !attrs->isNull()) {
            if (!attrs->isObject()) {
                reject(i, "attributes are not an object");
            }
            attributes = attrs->toObject();
        }
        if (insert->isString()) {
            document.push(DeltaOperation::text(insert->toString(), std::move(attributes)));
        } else if (insert->isObject() && insert->toObject().size() == 1) {
            document.push(DeltaOperation::embed(insert->toObject(), std::move(attributes)));
        } else {
            reject(i, "insert is neither text nor an embed with one key");
        }
    }
    // This has to follow the loop, because push may have dropped or merged the last operations:
    // "a\n" followed by an empty text insert still passes.
    document.checkEnd();
    return document;
}

RichTextDocument RichTextDocument::fromOperations(QList<DeltaOperation> ops) {
    RichTextDocument document;
    document.ops_.clear();
    document.ops_.reserve(ops.size());
    for (qsizetype i = 0; i < ops.size(); ++i) {
        // The operation's own flag already tells text from embed, so only the key count is left to
        // test. The test comes first because the push below moves the operation out of the list.
        if (ops[i].isEmbed() && ops[i].embedValue().size() != 1) {
            reject(i, "insert is neither text nor an embed with one key");
        }
        document.push(std::move(ops[i]));
    }
    document.checkEnd();
    return document;
}

void RichTextDocument::checkEnd() const {
    // Testing for an empty list first keeps constLast() from being called without an element.
    if (ops_.isEmpty() || ops_.constLast().isEmbed() ||
        !ops_.constLast().textValue().endsWith(u'\n')) {
        throw std::invalid_argument("a document must end with a line break");
    }
}

void RichTextDocument::push(DeltaOperation op) {
    if (op.isText() && op.textValue().isEmpty()) {
        return;
    }
    if (op.isText() && !ops_.isEmpty()) {
        DeltaOperation& last = ops_.last();
        // "He" and "llo" with equal attributes become one "Hello"; if only one of them is bold,
        // they stay two operations. An embed is never merged and also keeps the texts on its two
        // sides apart.
        if (last.isText() && last.attributes() == op.attributes()) {
            last.text_ += op.text_;
            return;
        }
    }
    ops_.append(std::move(op));
}

QJsonArray RichTextDocument::toDelta() const {
    QJsonArray delta;
    for (const DeltaOperation& op : ops_) {
        delta.append(op.toJson());
    }
    return delta;
}

QString RichTextDocument::toPlainText() const {
    QString text;
    // The length is the exact size of the result, as an embed adds one character to both.
    text.reserve(length());
    for (const DeltaOperation& op : ops_) {
        if (op.isEmbed()) {
            text += QChar(QChar::ObjectReplacementCharacter);
        } else {
            text += op.textValue();
        }
    }
    return text;
}

qsizetype RichTextDocument::length() const {
    qsizetype total = 0;
    for (const DeltaOperation& op : ops_) {
        total += op.length();
    }
    return total;
}

bool RichTextDocument::isEmpty() const {
    // Attributes are not looked at, so a lone "\n" with a line format also counts as empty,
    // although it does not equal a default-constructed document.
    return ops_.size() == 1 && ops_.constFirst().isText() &&
           ops_.constFirst().textValue() == QLatin1String("\n");
}
