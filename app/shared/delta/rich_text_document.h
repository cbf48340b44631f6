#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// One insert of a rich-text document: text (which may hold "\n" line ends and
// mention tokens) or an embed, an object with one key naming the embed type
// ({"image": "..."}, {"custom": "..."}). Line formats sit on the "\n" that ends
// the line.
class DeltaOperation {
public:
    static DeltaOperation text(QString text, QJsonObject attributes = {});
    static DeltaOperation embed(QJsonObject embed, QJsonObject attributes = {});

    bool isText() const { return !isEmbed_; }
    bool isEmbed() const { return isEmbed_; }
    // The text of a text insert; empty for an embed.
    const QString& textValue() const { return text_; }
    // The embed object; empty for a text insert.
    const QJsonObject& embedValue() const { return embed_; }
    const QJsonObject& attributes() const { return attributes_; }
    // Positions taken in the document: the text's length, 1 for an embed.
    qsizetype length() const { return isEmbed_ ? 1 : text_.size(); }

    // {"insert": ..., "attributes": {...}}; "attributes" only when there are any.
    QJsonObject toJson() const;

    bool operator==(const DeltaOperation&) const = default;

private:
    friend class RichTextDocument;
    DeltaOperation() = default;

    bool isEmbed_ = false;
    QString text_;
    QJsonObject embed_;
    QJsonObject attributes_;
};

// The document model of the rich-text editors: a list of inserts that always
// ends with a text insert ending in "\n". Adjacent text inserts with equal
// attributes are merged and empty text inserts dropped, so equal documents have
// equal operations. A value type with no widget dependencies: editors build
// their view from it and give their content back as delta JSON.
class RichTextDocument {
public:
    // The empty document: a single "\n".
    RichTextDocument();

    // Builds a document from delta operations (a JSON array). Throws
    // std::invalid_argument naming the first operation it cannot use: an element
    // that is not an object with "insert", an insert that is neither text nor an
    // embed object with exactly one key, "attributes" that is not an object, or
    // a document that does not end with "\n".
    static RichTextDocument fromDelta(const QJsonArray& ops);
    // The same from operations already split into text and embeds (an editor's content),
    // without the round trip through JSON; the same rules and errors.
    static RichTextDocument fromOperations(QList<DeltaOperation> ops);

    const QList<DeltaOperation>& operations() const { return ops_; }
    QJsonArray toDelta() const;
    // The text with each embed as U+FFFC, the object replacement character.
    QString toPlainText() const;
    qsizetype length() const;
    // True for the document that holds nothing but its final "\n".
    bool isEmpty() const;

    bool operator==(const RichTextDocument&) const = default;

private:
    void push(DeltaOperation op);
    void checkEnd() const;

    QList<DeltaOperation> ops_;
};
