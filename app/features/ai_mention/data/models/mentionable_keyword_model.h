#pragma once

#include "features/ai_mention/domain/entities/mentionable_keyword.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// One keyword as the server sends it and as the cache stores it, with the object it was
// read from.
struct MentionableKeywordModel {
    QString id;
    QString name;
    QString token;
    QStringList relativeWords;
    std::optional<QDateTime> updatedAt;
    bool isRemoved = false;
    // The server's object, kept whole; not part of equality.
    QJsonObject raw;

    // Throws JsonShapeError when "updated_at" is not text or null, or "is_removed" not a
    // bool or null; an "updated_at" that does not parse gives none.
    static MentionableKeywordModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    MentionableKeyword toEntity() const { return MentionableKeyword{id, name}; }

    bool operator==(const MentionableKeywordModel& other) const {
        return id == other.id && name == other.name && token == other.token &&
               relativeWords == other.relativeWords && updatedAt == other.updatedAt &&
               isRemoved == other.isRemoved;
    }
};
