#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A person who may act on a step or take a task.
struct WorkRequestCandidate {
    QString id;
    QString name;
    std::optional<QString> profile;
    std::optional<QString> position;
    // The names of the person's departments, unnamed ones left out.
    QStringList departments;

    bool operator==(const WorkRequestCandidate&) const = default;
};
