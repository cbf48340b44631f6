/*
 * Derives the fixed identities of the development phone lines and fills the registrar's
 * configuration template with them. The template is a resource holding placeholders for listen
 * addresses, port and accounts; each account and address is checked while its text is built, and
 * the first one refused abandons the whole configuration.
 */
#include "dev_registrar.h"

#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>

QString devSipExtension(const QString& userId) {
    bool numeric = false;
    const int id = userId.toInt(&numeric);
    // Pads the id to two digits: "7" gives "1007" and "300" gives "10300". An id that is not a
    // number is appended unchanged.
    return numeric ? QStringLiteral("10%1").arg(id, 2, 10, QLatin1Char('0'))
                   : QStringLiteral("10") + userId;
}

QString devSipPassword(const QString& extension) {
    return QStringLiteral("dev-sip-") + extension;
}

QString devDeskPhoneExtension() {
    return QStringLiteral("2001");
}

QString devDeskPhoneName() {
    return QStringLiteral("Front Desk");
}

QByteArray devRegistrarConfig(quint16 port, const QList<DevSipAccount>& accounts, QString* error,
                              const QStringList& moreAddresses) {
    // Returns the empty result that tells the caller of a failure; `error` may be null.
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    QFile file(QStringLiteral(":/dev_backend/dev_registrar.cfg"));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the registrar template is missing"));
    QByteArray config = file.readAll();
    if (port == 0)
        return fail(QStringLiteral("no port for the registrar"));

    // The values go into the configuration's script: only plain characters, so none can
    // close the string or add statements.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]+$"));
    QByteArray lines;
    for (const DevSipAccount& account : accounts) {
        if (!plain.match(account.extension).hasMatch() || !plain.match(account.password).hasMatch())
            return fail(QStringLiteral("account %1 cannot be written").arg(account.extension));
        lines += "    $sht(accounts=>" + account.extension.toLatin1() + ") = \"" +
                 account.password.toLatin1() + "\";\n";
    }
    QByteArray listens;
    for (const QString& text : moreAddresses) {
        const QHostAddress address(text);
        // An address with a scope, such as "fe80::1%eth0", is refused like one that does not
        // parse.
        if (address.isNull() || !address.scopeId().isEmpty())
            return fail(QStringLiteral("%1 is not an IP address").arg(text));
        // An IPv6 address needs brackets to keep its colons apart from the port's: "::1" becomes
        // "[::1]".
        const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                                 ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
                                 : address.toString();
        listens += "listen=tcp:" + host.toLatin1() + ":@SIP_PORT@\n";
    }
    // Must come before the port is filled in, since the inserted lines carry @SIP_PORT@
    // themselves. The placeholder is replaced together with its newline, so an empty list leaves
    // no blank line.
    config.replace("@SIP_LISTEN@\n", listens);
    config.replace("@SIP_PORT@", QByteArray::number(port));
    config.replace("@SIP_ACCOUNTS@\n", lines);
    return config;
}
