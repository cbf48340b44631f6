#pragma once

#include "features/tag/domain/entities/tag.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A personal note of the signed-in user in the current company. Every note the app holds is
// read from the server (or from its cached JSON) by NoteModel, so the model's times and its
// source object travel with it.
struct Note {
    // "" when the server sent none.
    QString id;
    QString title;
    // The body: rich-text delta JSON, as the editor writes it.
    QString context;
    bool isPinned = false;
    std::optional<QDateTime> pinnedAt;
    bool isLocked = false;
    QList<Tag> tags;
    // NoteModel::unknownCreatedAt() when the server sent none.
    QDateTime createdAt;
    // createdAt when the server sent none.
    QDateTime updatedAt;
    // The object the note was read from, which is what the cache stores; a copy made by
    // NoteModel::copyWith has none and is never cached.
    std::optional<QJsonObject> sourceJson;

    // "Note(id: 4, title: Groceries)".
    QString toString() const;

    // The same note when the ids are.
    bool operator==(const Note& other) const { return id == other.id; }
};
