#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariantMap>

// What the user signs in or registers with: an e-mail address or a national phone number.
struct AuthIdentifier {
    // "email" or "phone": the JSON key under which the value is sent.
    QString field;
    // Trimmed as typed.
    QString value;

    // { field: value }, merged into every authentication request.
    QVariantMap wireFields() const;
    // The only form of the identifier that may appear in a log line.
    QString redacted() const;
    // `value` for a log line: every text under a key naming an e-mail address or a
    // phone number written as redacted() does, every "token" text as "***".
    static QJsonValue redactForLog(const QJsonValue& value);

    bool operator==(const AuthIdentifier&) const = default;
};
