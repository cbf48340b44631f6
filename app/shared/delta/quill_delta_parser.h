#pragma once

#include "shared/delta/rich_text_document.h"

#include <QJsonArray>
#include <QString>

#include <optional>

// Recognising and decoding stored rich-text deltas (JSON arrays of insert
// operations) and building editor documents from them.
class QuillDeltaParser {
public:
    // The JSON array in the text; nothing for a null or blank text, invalid JSON
    // or JSON that is not an array.
    static std::optional<QJsonArray> tryDecodeOps(const QString& text);
    // True when the list is non-empty and every element is an object with "insert".
    static bool isDeltaOps(const QJsonArray& list);
    // The operations when the text is a delta, else nothing.
    static std::optional<QJsonArray> tryDecodeDelta(const QString& text);
    // The list itself when its last element is a text insert ending in "\n",
    // else a copy with the line terminator {"insert": "\n"} appended.
    static QJsonArray normalizeOps(const QJsonArray& ops);
    // The document of normalizeOps(ops); never fails: operations it cannot use
    // are logged and give the empty document.
    static RichTextDocument documentFromOps(const QJsonArray& ops);
    // A document holding the text as one plain run (tokens stay text).
    static RichTextDocument plainTextDocument(const QString& text);
};
