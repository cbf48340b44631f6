/*
 * Holds a tag's id and name, plus a color that may be absent.
 */
#pragma once

#include <QString>

#include <optional>

struct CoreMemoryTag {
    QString id;
    QString name;
    std::optional<QString> color;

    bool operator==(const CoreMemoryTag&) const = default;
};
