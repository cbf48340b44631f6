#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>

enum class CallDirection { incoming, outgoing, missed };

// One past call of the signed-in user.
struct CallLogEntry {
    QString id;
    // The other party's name; empty when unknown.
    QString name;
    // Empty when the other party is not a company member.
    QString peerId;
    QString peerNumber;
    CallDirection direction = CallDirection::outgoing;
    std::chrono::seconds duration{0};
    // Local wall time (with the local offset of that moment); the epoch when the server gave
    // no usable start.
    QDateTime startedAt;

    // False when the server gave no usable start (the epoch stands in for it).
    bool hasStart() const { return startedAt.isValid() && startedAt.toMSecsSinceEpoch() != 0; }
    bool hasNumber() const { return !peerNumber.isEmpty(); }
    QString displayName() const { return name.isEmpty() ? peerNumber : name; }
    bool operator==(const CallLogEntry&) const = default;
};
