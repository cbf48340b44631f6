#pragma once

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

    bool operator==(const AuthIdentifier&) const = default;
};
