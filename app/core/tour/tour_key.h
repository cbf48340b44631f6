#pragma once

#include <QHash>
#include <QString>

// Identifies one marked control anywhere in the widget tree, by its label
// "tour_<tour id>_<step>".
struct TourKey {
    QString label;

    bool operator==(const TourKey&) const = default;
};

inline size_t qHash(const TourKey& key, size_t seed = 0) {
    return qHash(key.label, seed);
}
