#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The development SIP registrar (kamailio, SIP over WebSocket and over TCP on loopback): the
// seeded lines and the configuration file that serves them.

struct DevSipAccount {
    QString extension;
    QString password;
};

// The extension of a seeded user: "10" and the id, at least two digits ("1001", "10300").
QString devSipExtension(const QString& userId);
// The development password of an extension. The dev backend serves no real PBX.
QString devSipPassword(const QString& extension);

// The extension of the seeded desk phone: a line no user of the workspace holds, for a
// standard SIP phone outside the program.
QString devDeskPhoneExtension();
// The name the PBX's directory gives the desk phone's line.
QString devDeskPhoneName();

// The registrar configuration for 127.0.0.1:`port` with these accounts, listening on the same
// port of each of `moreAddresses` too (a test's own network link). Empty, with `error` set,
// when an account holds characters the configuration cannot carry as they are or an address
// is not an IP address.
QByteArray devRegistrarConfig(quint16 port, const QList<DevSipAccount>& accounts,
                              QString* error = nullptr, const QStringList& moreAddresses = {});
