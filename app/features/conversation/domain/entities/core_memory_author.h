/*
 * Holds an author's id and name, with a profile that may be absent.
 */
#pragma once

#include <QString>

#include <optional>

struct CoreMemoryAuthor {
    QString id;
    QString name;
    std::optional<QString> profile;

    bool operator==(const CoreMemoryAuthor&) const = default;
};
