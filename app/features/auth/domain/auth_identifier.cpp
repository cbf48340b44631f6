#include "features/auth/domain/auth_identifier.h"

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
    if (value.size() > 3) {
        return masked + value.right(3);
    }
    return masked;
}
