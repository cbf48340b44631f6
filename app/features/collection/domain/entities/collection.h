#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A user's folder of conversations in the current company.
struct Collection {
    QString id;
    QString title;
    // "#RRGGBB" as the collection form sends it; whatever the server holds otherwise.
    QString colorCode;
    QString icon;
    bool isPasswordProtected = false;
    // Carried by delta pages only.
    bool isDeleted = false;
    std::optional<int> conversationsCount;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    // "updated_at" exactly as received: cursors store the server's own text.
    std::optional<QString> updatedAtRaw;

    // "Collection(id: 1, title: Clients)".
    QString toString() const;

    // One collection whatever its other fields say.
    friend bool operator==(const Collection& a, const Collection& b) { return a.id == b.id; }
};

// Where the collection list's delta resumes: the server's time text and the id at it.
struct CollectionCursor {
    QString updatedSince;
    QString sinceId;

    bool operator==(const CollectionCursor&) const = default;
};
