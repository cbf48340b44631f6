#pragma once

#include <QString>

// A directed link from the card `fromId` to the card `toId`.
struct BusinessConnection {
    QString id;
    QString fromId;
    QString toId;

    // Whether the link joins a and b in either direction: the one duplicate test.
    bool linksSamePair(const QString& a, const QString& b) const {
        return (fromId == a && toId == b) || (fromId == b && toId == a);
    }

    bool operator==(const BusinessConnection&) const = default;
};
