/*
 * Supplies the identifier as a request field and masks it for logs. redactForLog walks a whole
 * JSON value and uses redacted() on the texts it finds under matching keys.
 */
#include "features/auth/domain/auth_identifier.h"

#include <QJsonArray>
#include <QJsonObject>

QVariantMap AuthIdentifier::wireFields() const {
    return {{field, value}};
}

QString AuthIdentifier::redacted() const {
    const QString masked = QStringLiteral("***");
    if (value.isEmpty()) {
        return QStringLiteral("(empty)");
    }
    if (field == QStringLiteral("email")) {
        const qsizetype at = value.indexOf(QLatin1Char('@'));
        if (at > 0) {
            return value.left(1) + masked + value.mid(at);
        }
        return masked;
    }
    // "0912345" becomes "***345"; three characters or fewer would be shown in full, so they are
    // masked entirely.
    if (value.size() > 3) {
        return masked + value.right(3);
    }
    return masked;
}

QJsonValue AuthIdentifier::redactForLog(const QJsonValue& value) {
    if (value.isArray()) {
        QJsonArray items;
        for (const QJsonValue& item : value.toArray()) {
            items.append(redactForLog(item));
        }
        return items;
    }
    if (!value.isObject()) {
        return value;
    }
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        // Matches part of the key, so "user_email" counts too, and a key containing both words is
        // treated as an e-mail.
        const bool email = key.contains(QLatin1String("email"));
        const bool phone = key.contains(QLatin1String("phone"));
        if (it.value().isString() && (email || phone)) {
            if (!it.value().toString().isEmpty()) {
                it.value() =
                    AuthIdentifier{email ? QStringLiteral("email") : QStringLiteral("phone"),
                                   it.value().toString()}
                        .redacted();
            }
        } else if (it.value().isString() && key == QLatin1String("token")) {
            it.value() = QStringLiteral("***");
        } else {
            // Objects and arrays are searched further, even under a matching key; other plain
            // values come back unchanged.
            it.value() = redactForLog(it.value());
        }
    }
    return object;
}
