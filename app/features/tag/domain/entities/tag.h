#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A note tag: the user's label for notes, kept on the server.
struct Tag {
    std::optional<QString> id;
    std::optional<QString> name;
    // The name of the member who created it.
    std::optional<QString> createdBy;
    std::optional<QDateTime> createdAt;

    // "id" as its text (a number gives its digits); "created_by", else "creator"."name".
    // A name of the wrong type throws JsonShapeError; an unreadable date reads as none.
    static Tag fromJson(const QJsonObject& json);
    // "id" and "name", each only when present.
    QJsonObject toJson() const;
    Tag copyWith(const QString& newName) const;
    // "Tag(id: 1, name: Work)".
    QString toString() const;

    // Tags are the same tag when their ids are; two tags without an id count as equal.
    bool operator==(const Tag& other) const { return id == other.id; }
};
