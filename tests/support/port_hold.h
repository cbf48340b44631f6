#pragma once

#include <QHostAddress>
#include <QString>

// The fake servers bind with SO_REUSEPORT so that one can give up its port and take it back
// later with no moment in which another program (or an outgoing connection's local port) may
// take it: a PortHold keeps the port bound, not listening, so connections to it are refused.

// A listening socket on `address`:`port` (0: any free port) for QTcpServer::setSocketDescriptor,
// or -1 with `error` set.
qintptr listenSharingPort(const QHostAddress& address, quint16 port, QString* error);

// Whether `port` is bound by nobody, not even a server sharing it. A server asked for a given
// port checks this first unless it holds that port itself: sharing is only for taking a held
// port back, never for starting beside another server.
bool portIsFree(const QHostAddress& address, quint16 port);

class PortHold {
public:
    PortHold(const QHostAddress& address, quint16 port);
    ~PortHold();
    PortHold(const PortHold&) = delete;
    PortHold& operator=(const PortHold&) = delete;

    bool isHeld() const { return fd_ >= 0; }
    QString errorString() const { return error_; }

private:
    int fd_ = -1;
    QString error_;
};
