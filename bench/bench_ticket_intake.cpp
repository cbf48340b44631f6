// Staging dropped files for a ticket through the attachment intake into a real upload queue:
//
//   bench_ticket_intake [files, default 500] [rounds, default 3]
//
// Reports, per round, the time from the drop until every file is in the queue and the longest
// stretch the UI thread was held between two turns of its event loop meanwhile (goals: all in
// within 100 ms, no stretch over 2 ms). The upload server, on its own thread, takes every
// connection and never answers, so the files stay pending and no server work lands on this
// thread.
#include "core/device/device_bootstrap.h"
#include "core/device/device_repository.h"
#include "core/network/in_memory_token_store.h"
#include "core/network/session_links.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/request_ticket/presentation/providers/request_ticket_attachment_intake.h"
#include "framework/async/real_time_source.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_container.h"
#include "shared/env.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

const AttachmentUploadKey kKey{QStringLiteral("work_request_submit"), QStringLiteral("bench")};

// A ticket form as far as its attachments go.
class BenchHost : public Notifier<int> {
public:
    static constexpr char logName[] = "BenchHost";
    RequestTicketAttachmentIntake& intake() { return *intake_; }

protected:
    int build(Ref& ref) override {
        ref.listen(attachmentUploadNotifierProvider(kKey), [] {});
        intake_.emplace(
            ref, RequestTicketAttachmentIntake::Host{.uploadKey = kKey,
                                                     .uploadType = FileUploadType::workRequest,
                                                     .log = devLoggerOf<BenchHost>(),
                                                     .reportAttachmentError = [](const QString&) {},
                                                     .alive = guard()});
        return 0;
    }

private:
    std::optional<RequestTicketAttachmentIntake> intake_;
};

class BenchDevice final : public DeviceRepository {
public:
    QCoro::Task<QString> getDeviceId() override { co_return QStringLiteral("bench-device"); }
    QCoro::Task<DeviceInfo> getDeviceInfo() override {
        co_return DeviceInfo{QStringLiteral("bench-device"), DevicePlatform::desktop,
                             QStringLiteral("bench")};
    }
    QCoro::Task<QString> getDeviceName() override { co_return QStringLiteral("bench"); }
    DevicePlatform getPlatform() const override { return DevicePlatform::desktop; }
};

const NotifierProvider<BenchHost> benchHostProvider({.name = "benchHost", .autoDispose = true});

struct Round {
    qint64 allQueuedUs = 0;
    qint64 longestHoldUs = 0;
    int pendingWhenQueued = 0;
};

Round stage(ProviderContainer& container, const QStringList& paths) {
    ProviderSubscription hosting = container.listen(benchHostProvider, [] {});
    BenchHost& host = container.read(benchHostProvider);
    AttachmentUploadNotifier& queue = container.read(attachmentUploadNotifierProvider(kKey));
    Round round;
    QElapsedTimer clock;
    QElapsedTimer gap;
    clock.start();
    gap.start();
    QCoro::Task<void> dropping = host.intake().dropAttachments(paths);
    round.longestHoldUs = gap.nsecsElapsed() / 1000;
    gap.restart();
    while (queue.state().files.size() < paths.size() && clock.elapsed() < 10'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        round.longestHoldUs = std::max(round.longestHoldUs, gap.nsecsElapsed() / 1000);
        gap.restart();
    }
    round.allQueuedUs = clock.nsecsElapsed() / 1000;
    round.pendingWhenQueued = int(queue.state().pendingFiles().size());
    queue.clear();
    return round;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    QThread serverThread;
    serverThread.start();
    QTcpServer* silent = nullptr;
    quint16 port = 0;
    QMetaObject::invokeMethod(
        QAbstractEventDispatcher::instance(&serverThread),
        [&] {
            silent = new QTcpServer;
            QObject::connect(silent, &QTcpServer::newConnection, silent, [silent] {
                while (QTcpSocket* socket = silent->nextPendingConnection()) {
                    socket->setParent(silent);
                }
            });
            silent->listen(QHostAddress::LocalHost);
            port = silent->serverPort();
        },
        Qt::BlockingQueuedConnection);
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(port);
    Env::setOverrideForTesting(QStringLiteral("DEFAULT_URL"), origin + QStringLiteral("/api"));
    Env::setOverrideForTesting(QStringLiteral("TOLVIK_UPLOAD_SERVER_URL"),
                               origin + QStringLiteral("/files"));
    Env::setOverrideForTesting(QStringLiteral("X_API_KEY"), QStringLiteral("bench"));
    // Signed in, so every upload goes out to the server and waits there.
    SessionLinks links = SessionLinks::standIns();
    links.tokenStore = std::make_shared<InMemoryTokenStore>(QStringLiteral("bench-token"));
    SessionLinks::install(links);
    DeviceBootstrap::setInstanceForTesting(std::make_shared<BenchDevice>());

    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        const QString path =
            dir.filePath(QStringLiteral("scan-%1.pdf").arg(i, 3, 10, QLatin1Char('0')));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(4096, 'x'));
        paths << path;
    }

    RealTimeSource time;
    std::printf("staging %d dropped files (goals: all in the queue within 100 ms, the UI thread "
                "never held over 2 ms)\n",
                files);
    qint64 worstQueuedUs = 0;
    qint64 worstHoldUs = 0;
    for (int r = 0; r < rounds; ++r) {
        // A session of its own per round: the last round's uploads, still waiting on the
        // silent server, go with their container.
        ProviderContainer container(&time);
        const Round round = stage(container, paths);
        worstQueuedUs = std::max(worstQueuedUs, round.allQueuedUs);
        worstHoldUs = std::max(worstHoldUs, round.longestHoldUs);
        std::printf("round %d: all %d in the queue after %.1f ms (%d pending or uploading), "
                    "longest hold %.2f ms\n",
                    r + 1, files, round.allQueuedUs / 1000.0, round.pendingWhenQueued,
                    round.longestHoldUs / 1000.0);
    }
    std::printf("worst: in the queue after %.1f ms (goal 100), longest hold %.2f ms (goal 2)\n",
                worstQueuedUs / 1000.0, worstHoldUs / 1000.0);
    QMetaObject::invokeMethod(
        QAbstractEventDispatcher::instance(&serverThread), [&] { delete silent; },
        Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}
