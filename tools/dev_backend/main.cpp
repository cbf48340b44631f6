/*
 * Runs the backend as a command-line program: it parses the options, seeds a world, then either
 * writes a registrar configuration and exits or starts the servers and enters the event loop.
 * Settings are applied between seeding and start(), so they are in place before a client can
 * connect. The upload server starts after the HTTP and socket servers, and the call peer comes
 * last, if a SIP address was given. Exit code 2 stands for a bad option value, 1 for a failure to
 * listen or to write.
 */
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_uploads.h"
#include "dev_world.h"
#include "fake_backend.h"

#include "call_media.h"
#include "call_media_loader.h"
#include "framework/async/real_time_source.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Callers must check `ok` before using the result: 70000 parses as a number but is out of range,
// and the cast would turn it into 4464. Port 0 passes, as it asks for a free port.
quint16 portOption(const QCommandLineParser& parser, const QString& name, bool* ok) {
    const uint port = parser.value(name).toUInt(ok);
    *ok = *ok && port <= 65535;
    return quint16(port);
}

// The lambdas capture nothing and hang on the backend's signals alone, so the connections last as
// long as the backend does.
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
                         // The two-argument arg() fills both places in one pass, so a "%2" inside
                         // a channel name is not replaced by the reason.
                         printLine(QStringLiteral("SOCKET rejected %1: %2").arg(channel, reason));
                     });
    QObject::connect(&backend, &FakeBackend::clientEventReceived,
                     [](const QString& channel, const QString& event) {
                         printLine(QStringLiteral("SOCKET %1 on %2").arg(event, channel));
                     });
}

// The call peer's media: a tone and a test pattern, every packet on loopback, and what the
// caller sends played into a null sink. The plug-in loads with the first call.
std::shared_ptr<CallMediaEngine> devCallMediaEngine() {
    // The loader gets a function that builds the settings, not the settings themselves; it
    // captures nothing, so it can run long after this call has returned.
    return std::make_shared<LoadingCallMediaEngine>([] {
        CallMediaSettings settings;
        settings.testSources = true;
        settings.localAddresses = {QStringLiteral("127.0.0.1")};
        settings.nullAudioOutput = true;
        settings.log = [](const QString& line) {
            printLine(QStringLiteral("CALL media: ") + line);
        };
        return settings;
    });
}

// Returns the process exit code. The backend must be seeded by now, since the lines written to the
// file are those of its users.
int writeRegistrarConfig(FakeBackend& backend, const QString& path, const QString& portText,
                         const QStringList& moreAddresses) {
    bool ok = false;
    const uint port = portText.toUInt(&ok);
    // A missing --registrar-port arrives as empty text and fails the parse. Unlike the listening
    // ports, 0 is refused: the file has to name a definite port.
    if (!ok || port == 0 || port > 65535) {
        std::fputs("dev_backend: --write-registrar-config needs --registrar-port 1 to 65535\n",
                   stderr);
        return 2;
    }
    QString error;
    const QByteArray config =
        devRegistrarConfig(quint16(port), devCallSipAccounts(backend), &error, moreAddresses);
    QFile file(path);
    // The empty check comes first, so a configuration that could not be built does not truncate an
    // existing file. A short write counts as a failure too.
    if (config.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(config) != config.size()) {
        // An error from building the configuration takes precedence; otherwise the message comes
        // from the file.
        std::fprintf(stderr, "dev_backend: cannot write the registrar configuration: %s\n",
                     qPrintable(error.isEmpty() ? file.errorString() : error));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The seeded world draws pictures with text (business cards, map tiles), which needs the
    // fonts of a GUI application; it shows no window, so no display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Has to be set before the QGuiApplication constructor, which picks the platform plug-in.
        // A value already in the environment is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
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
        {"sip-ws-url",
         "SIP-over-WebSocket address handed out with call sessions; the call peer registers "
         "Aye Chan's line there.",
         "address"},
        {"originate-mode",
         "How an originate to the peer's line is answered: ring (the peer rings the caller's "
         "own line) or dial (a dial_uri of the peer).",
         "mode", "ring"},
        {"write-registrar-config",
         "Write the development registrar's configuration (the seeded lines) to this file and "
         "exit.",
         "path"},
        {"registrar-port",
         "The registrar's port (WebSocket and plain SIP over TCP), for "
         "--write-registrar-config.",
         "port"},
        {"registrar-address",
         "An address the registrar listens on besides 127.0.0.1 (same port), for "
         "--write-registrar-config; may be repeated.",
         "address"},
    });
    // Prints and exits by itself on --help or an unknown option, so nothing is seeded in those
    // cases.
    parser.process(app);

    // Takes literal addresses and does no name lookup: "localhost" gives a null address and is
    // refused below.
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
    // Handled after seeding, because the lines come from the seeded users, and before start(), so
    // this mode opens no port and can run beside a live backend.
    if (parser.isSet("write-registrar-config")) {
        return writeRegistrarConfig(backend, parser.value("write-registrar-config"),
                                    parser.value("registrar-port"),
                                    parser.values("registrar-address"));
    }
    // Checked here because the parser accepts any text as the value of an option.
    const QString originateMode = parser.value("originate-mode");
    if (originateMode != QLatin1String("ring") && originateMode != QLatin1String("dial")) {
        std::fputs("dev_backend: --originate-mode is ring or dial\n", stderr);
        return 2;
    }
    setDevCallSipWsUrl(backend, parser.value("sip-ws-url"));
    setDevCallOriginateMode(backend, originateMode);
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
    // The addresses are read back from the backend after start(), since with port 0 the option
    // does not tell which port was picked.
    printLine(QStringLiteral("HTTP   %1").arg(backend.httpBaseUrl()));
    printLine(QStringLiteral("SOCKET %1 (app key %2)").arg(backend.socketUrl(), backend.appKey()));
    // The same object that seedWorld created along with the init route; until listen() succeeds it
    // has no port to receive files on.
    DevUploads& uploads = DevUploads::of(backend);
    if (!uploads.listen(host, uploadPort)) {
        std::fprintf(stderr, "dev_backend: the upload server cannot listen on port %u\n",
                     uploadPort);
        return 1;
    }
    printLine(QStringLiteral("UPLOAD %1").arg(uploads.baseUrl()));
    logTraffic(backend);
    // Without a SIP address neither the peer nor its media engine is created.
    if (!parser.value("sip-ws-url").isEmpty()) {
        startDevCallPeer(backend, RealTimeSource::instance(), devCallMediaEngine());
        startDevCallRecords(backend);
    }
    return app.exec();
}
