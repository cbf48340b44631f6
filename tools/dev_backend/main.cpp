#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_uploads.h"
#include "dev_world.h"
#include "fake_backend.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

quint16 portOption(const QCommandLineParser& parser, const QString& name, bool* ok) {
    const uint port = parser.value(name).toUInt(ok);
    *ok = *ok && port <= 65535;
    return quint16(port);
}

void logTraffic(FakeBackend& backend) {
    QObject::connect(&backend, &FakeBackend::requestServed,
                     [](const FakeHttpRequest& request, int status) {
                         printLine(QStringLiteral("%1 %2 %3")
                                       .arg(QString::fromLatin1(request.method), request.path)
                                       .arg(status));
                     });
    QObject::connect(&backend, &FakeBackend::clientConnected, [](const QString& socketId) {
        printLine(QStringLiteral("SOCKET connected %1").arg(socketId));
    });
    QObject::connect(&backend, &FakeBackend::clientDisconnected, [](const QString& socketId) {
        printLine(QStringLiteral("SOCKET disconnected %1").arg(socketId));
    });
    QObject::connect(&backend, &FakeBackend::subscribed, [](const QString& channel) {
        printLine(QStringLiteral("SOCKET subscribed %1").arg(channel));
    });
    QObject::connect(&backend, &FakeBackend::subscriptionRejected,
                     [](const QString& channel, const QString& reason) {
                         printLine(QStringLiteral("SOCKET rejected %1: %2").arg(channel, reason));
                     });
    QObject::connect(&backend, &FakeBackend::clientEventReceived,
                     [](const QString& channel, const QString& event) {
                         printLine(QStringLiteral("SOCKET %1 on %2").arg(event, channel));
                     });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dev_backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local backend (REST and realtime socket) with a seeded world."));
    parser.addHelpOption();
    parser.addOptions({
        {"host", "Address to listen on.", "address", "127.0.0.1"},
        {"http-port", "HTTP port (0 picks a free one).", "port", "8080"},
        {"socket-port", "Realtime socket port (0 picks a free one).", "port", "6001"},
        {"upload-port", "Upload server port (0, the default, picks a free one).", "port", "0"},
        {"app-key", "Application key of the realtime socket.", "key", "velmora-dev-key"},
        {"app-secret", "Secret that signs channel authorisations.", "secret", "velmora-dev-secret"},
        {"sessions-file",
         "Keep issued sign-ins in this file, so a restarted backend accepts their tokens.", "path"},
        {"open-channel-auth",
         "Sign private and presence channels without a bearer token (app instances that have "
         "not signed in)."},
        {"sip-ws-url", "SIP-over-WebSocket address handed out with call sessions.", "address"},
    });
    parser.process(app);

    const QHostAddress host(parser.value("host"));
    bool httpOk = false;
    bool socketOk = false;
    const quint16 httpPort = portOption(parser, "http-port", &httpOk);
    const quint16 socketPort = portOption(parser, "socket-port", &socketOk);
    bool uploadOk = false;
    const quint16 uploadPort = portOption(parser, "upload-port", &uploadOk);
    if (host.isNull() || !httpOk || !socketOk || !uploadOk) {
        std::fputs("dev_backend: --host needs an IP address and the ports 0 to 65535\n", stderr);
        return 2;
    }

    FakeBackend::Options options;
    options.appKey = parser.value("app-key");
    options.appSecret = parser.value("app-secret");
    FakeBackend backend(options);
    seedWorld(backend);
    setDevCallSipWsUrl(backend, parser.value("sip-ws-url"));
    if (parser.isSet("sessions-file")) {
        DevAccounts::of(backend).keepSessionsIn(parser.value("sessions-file"));
    }
    if (parser.isSet("open-channel-auth")) {
        backend.setBroadcastAuthBearer(false);
    }
    if (!backend.start(host, httpPort, socketPort)) {
        std::fprintf(stderr, "dev_backend: %s\n", qPrintable(backend.errorString()));
        return 1;
    }
    printLine(QStringLiteral("HTTP   %1").arg(backend.httpBaseUrl()));
    printLine(QStringLiteral("SOCKET %1 (app key %2)").arg(backend.socketUrl(), backend.appKey()));
    DevUploads& uploads = DevUploads::of(backend);
    if (!uploads.listen(host, uploadPort)) {
        std::fprintf(stderr, "dev_backend: the upload server cannot listen on port %u\n",
                     uploadPort);
        return 1;
    }
    printLine(QStringLiteral("UPLOAD %1").arg(uploads.baseUrl()));
    logTraffic(backend);
    return app.exec();
}
