#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

struct EditLogUser {
    QString id;
    QString name;

    bool operator==(const EditLogUser&) const = default;
};

// One edit of a message: who edited it, when, and the text before the edit.
struct EditLogEntry {
    QString id;
    EditLogUser editor;
    std::optional<QString> from;
    QDateTime createdAt;

    bool operator==(const EditLogEntry&) const = default;
};
