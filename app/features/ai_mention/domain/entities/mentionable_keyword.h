#pragma once

#include <QString>

// A keyword that can be mentioned with "#".
struct MentionableKeyword {
    QString id;
    QString name;

    bool operator==(const MentionableKeyword&) const = default;
};
