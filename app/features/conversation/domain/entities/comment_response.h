#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A reaction on a comment of a report message.
struct CommentReact {
    QString id;
    QString userId;
    QString name;
    QString type;

    bool operator==(const CommentReact&) const = default;
};

// A comment of a report message.
struct CommentResponse {
    QString id;
    QString userId;
    QString name;
    QString content;
    std::optional<QString> profile;
    QList<CommentReact> reactions;
    QDateTime createdAt;
    QDateTime updatedAt;

    bool operator==(const CommentResponse&) const = default;
};
