/*
 * Checks the sign-in e-mail and formats the countdown, without keeping state between calls.
 */
#include "features/auth/domain/auth_validators.h"

#include <QRegularExpression>

std::optional<QString> AuthValidators::validateEmail(const QString& email) {
    const QString invalid = QStringLiteral("Please enter a valid email!");
    if (email.isEmpty()) {
        return QStringLiteral("Please enter your email!");
    }
    if (email.size() > 320 || email.contains(QStringLiteral("..")) ||
        email.startsWith(QLatin1Char('.')) || email.contains(QStringLiteral(".@"))) {
        return invalid;
    }
    static const QRegularExpression pattern(
        QStringLiteral("^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}$"));
    if (pattern.match(email).hasMatch()) {
        return std::nullopt;
    }
    return invalid;
}

// 180 gives "03:00" and 65 gives "01:05"; minutes are not capped, so 6000 gives "100:00".
QString AuthValidators::formatTimerDuration(int seconds) {
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
