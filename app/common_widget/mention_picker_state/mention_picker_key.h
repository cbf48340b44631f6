#pragma once

#include <QHashFunctions>
#include <QString>

// Which composer's "@" or "#" picker of which conversation: two composers of one
// conversation have their own pickers.
struct MentionPickerKey {
    QString scope;
    QString slug;

    bool operator==(const MentionPickerKey&) const = default;
};

inline size_t qHash(const MentionPickerKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.scope, key.slug);
}
