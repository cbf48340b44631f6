#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A STUN/TURN server of the media path; `urls` is never empty.
struct IceServer {
    QStringList urls;
    std::optional<QString> username;
    std::optional<QString> credential;

    // Never shows the credential.
    QString toString() const;
    bool operator==(const IceServer&) const = default;
};

// The member's SIP account for the current company, as the server hands it out.
struct CallSession {
    QString wazoUserUuid;
    std::optional<QDateTime> expiresAt;
    QString username;
    QString password;
    QString domain;
    QString wsUrl;
    QList<IceServer> iceServers;

    // Never shows the password.
    QString toString() const;
    bool operator==(const CallSession&) const = default;
};
