#pragma once

#include "core/socket/families/socket_family_signals.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A call announced by the server outside the phone line: the call, who calls, and when the
// signal was received.
struct IncomingCallSignal {
    QString callId;
    QString callerUserId;
    QString callerName;
    QDateTime receivedAt;
    bool operator==(const IncomingCallSignal&) const = default;
};

// The wire form of the CallSignal event: four texts; a value of any type is taken as its
// text, a missing one is empty.
struct CallSignalModel {
    QString type;
    QString callId;
    QString callerUserId;
    QString callerName;

    static CallSignalModel fromJson(const QJsonObject& json);
    IncomingCallSignal toEntity(const QDateTime& receivedAt) const;
};

// The latest call announced by the server, read by the phone; kept alive.
extern const SocketFamilyStateProvider<IncomingCallSignal> incomingCallSignalProvider;
