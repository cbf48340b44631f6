/*
 * Builds short texts of the session types that also leave out the user names and the SIP domain.
 */
#include "features/call/domain/entities/call_session.h"

QString IceServer::toString() const {
    return QStringLiteral("IceServer([") + urls.join(QStringLiteral(", ")) + QStringLiteral("])");
}

// Without an expiry the text ends in "expires: null)".
QString CallSession::toString() const {
    return QStringLiteral("CallSession(") + wazoUserUuid + QStringLiteral(", expires: ") +
           (expiresAt ? expiresAt->toString(Qt::ISODate) : QStringLiteral("null")) +
           QLatin1Char(')');
}
