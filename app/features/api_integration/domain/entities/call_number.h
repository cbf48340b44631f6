#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One key route of an inbound number: the key, the sound after it, the members it rings.
struct CallNumberRoute {
    QString digit;
    std::optional<QString> announcementSound;
    QStringList userIds;

    bool operator==(const CallNumberRoute&) const = default;
};

// An inbound number with its IVR as the server returns it.
struct CallNumber {
    QString id;
    QString didNumber;
    std::optional<QString> greetingSound;
    QList<CallNumberRoute> routes;
    std::optional<QString> lastError;

    bool operator==(const CallNumber&) const = default;
};

// What the routing editor sends.
struct CallNumberDraft {
    QString didNumber;
    std::optional<QString> greetingSound;
    QList<CallNumberRoute> routes;

    bool operator==(const CallNumberDraft&) const = default;
};
