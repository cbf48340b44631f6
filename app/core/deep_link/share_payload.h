#pragma once

#include "framework/channels/encodable_value.h"

#include <QString>
#include <QStringList>

#include <optional>

// Files and text another application shared into this one.
struct SharePayload {
    QStringList filePaths;
    std::optional<QString> text;
    QString mimeType;

    // From the share channel's map: `filePaths` keeps only non-empty texts, `text` and
    // `mimeType` count only when they are texts.
    static SharePayload fromChannel(const EncodableMap& map);

    bool hasFiles() const { return !filePaths.isEmpty(); }
    bool hasText() const { return text && !text->trimmed().isEmpty(); }
    bool isEmpty() const { return !hasFiles() && !hasText(); }
    bool operator==(const SharePayload&) const = default;
};

// A share assigned to the conversation with `slug`; its composer takes it over.
struct PendingSharedPayload {
    SharePayload payload;
    QString slug;
    bool operator==(const PendingSharedPayload&) const = default;
};
