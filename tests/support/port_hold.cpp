/*
 * Binds TCP ports for fake servers, with the reuse options deciding who may share a port. Probing,
 * listening and holding all go through bindPort and differ in the Reuse they pass. A listener can
 * join a held port because both set SO_REUSEPORT, while the probe leaves it out and so fails
 * against either.
 */
#include "port_hold.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

enum class Reuse { address, port, both };

// Returns a bound socket that is not yet listening and that the caller must close, or -1 with the
// reason in error, which must not be null.
int bindPort(const QHostAddress& address, quint16 port, Reuse reuse, QString* error) {
    sockaddr_storage storage{};
    socklen_t length = 0;
    // QHostAddress::Any is bound as the IPv6 wildcard with IPV6_V6ONLY off, so one socket covers
    // IPv4 too.
    const bool dualStack = address.protocol() == QAbstractSocket::AnyIPProtocol;
    if (dualStack || address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, bytes.c, sizeof bytes.c);
        length = sizeof *in6;
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(port);
        in4->sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof *in4;
    }
    // SOCK_CLOEXEC keeps programs started by the test from inheriting the socket and keeping the
    // port bound after it is closed here.
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    const int on = 1;
    const int off = 0;
    if (dualStack) {
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    }
    // A hold must not allow address reuse: a server that sets SO_REUSEADDR (as QTcpServer does)
    // could bind beside a socket that is not listening.
    if (reuse != Reuse::port) {
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    if (reuse != Reuse::address) {
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    }
    // The error text is taken before close, which may change errno.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&storage), length) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool portIsFree(const QHostAddress& address, quint16 port) {
    QString error;
    // SO_REUSEADDR keeps closed connections still in TIME_WAIT from making the port look taken.
    // Any bind failure counts as not free, and the answer holds only for the moment of the call.
    const int fd = bindPort(address, port, Reuse::address, &error);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

qintptr listenSharingPort(const QHostAddress& address, quint16 port, QString* error) {
    const int fd = bindPort(address, port, Reuse::both, error);
    if (fd < 0) {
        return -1;
    }
    if (::listen(fd, SOMAXCONN) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

PortHold::PortHold(const QHostAddress& address, quint16 port)
    : fd_(bindPort(address, port, Reuse::port, &error_)) {
}

PortHold::~PortHold() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}
