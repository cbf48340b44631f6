#pragma once

#include <QString>

// Who archived a conversation; both texts are non-empty.
struct ArchivedBy {
    QString id;
    QString name;

    bool operator==(const ArchivedBy&) const = default;
};
