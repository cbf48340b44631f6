#pragma once

#include "dev_registrar.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// The development registrar (kamailio, SIP over WebSocket) for one test: written from the
// dev backend's template into the test's own temporary folder, on a free loopback port, and
// stopped by its pid when the object goes.
class KamailioRegistrar {
public:
    KamailioRegistrar();
    ~KamailioRegistrar();
    KamailioRegistrar(const KamailioRegistrar&) = delete;
    KamailioRegistrar& operator=(const KamailioRegistrar&) = delete;

    // The kamailio binary, empty when it is not installed.
    static QString executable();

    // Starts it with these lines and waits until its port takes connections. `defines` are
    // the template's optional parts (kamailio -A).
    bool start(const QList<DevSipAccount>& accounts, const QStringList& defines = {});
    // The same on `port`; fails when the port's listener is not this registrar (a port
    // another process bound first, as two tests probing at once can both pick).
    bool startOn(quint16 port, const QList<DevSipAccount>& accounts,
                 const QStringList& defines = {});
    void stop();
    // Further addresses it listens on (the same port), from the next start on.
    void setMoreAddresses(const QStringList& addresses) { moreAddresses_ = addresses; }

    quint16 port() const { return port_; }
    QUrl wsUrl() const;
    // What went wrong, with the registrar's last output.
    QString errorString() const { return error_; }
    // The end of what the registrar printed.
    QString output() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
    QString error_;
    QStringList moreAddresses_;
};
