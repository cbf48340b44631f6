// Download throughput of the streamed attachment download against a plain copy of the
// same file on the same disk, and a resumed download interrupted at half.
//
//   bench_attachment_download [size in MiB, default 1024]
//
// The server runs on its own thread and streams the file from disk; the client is the
// application's data source under the download queue, so the number of state changes the
// queue publishes is counted too.
#include "base_repositories/api/base_api_service.h"
#include "features/attachment/data/datasources/attachment_remote_data_source_impl.h"
#include "features/attachment/data/repositories/attachment_repository_impl.h"
#include "features/attachment/data/services/attachment_download_queue_impl.h"
#include "features/attachment/domain/repositories/downloaded_attachment_repository.h"
#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"

#include "fake_http_server.h"
#include "ranged_file_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

// Compares a download through the application's queue, over loopback HTTP, with a plain file copy,
// then breaks a second download at half and shows what the last request fetched. The server
// objects live on their own thread and are created, reconfigured, read and deleted there through
// blocking calls, while the queue is driven from the main thread. The records stub knows of no
// earlier download, so both jobs have to go to the server. Results are printed as text, and the
// exit code reflects the first download.
class NoRecords final : public DownloadedAttachmentRepository {
public:
    QCoro::Task<void> recordDownload(QString, QDateTime, QString) override { co_return; }
    QCoro::Task<std::optional<QString>> findExistingDownloadPath(QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<void> clearAll() override { co_return; }
};

double mibPerSecond(qint64 bytes, qint64 ms) {
    // 1,024 MiB in 2,000 ms gives 512. A time too short to measure gives 0 instead of a division
    // by zero.
    return ms > 0 ? (double(bytes) / (1024.0 * 1024.0)) / (double(ms) / 1000.0) : 0.0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    const qint64 size = mib * 1024 * 1024;
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    {
        // The enclosing block closes the file, and so flushes it, before the copy below reads it.
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        QByteArray block(4 * 1024 * 1024, Qt::Uninitialized);
        for (int i = 0; i < block.size(); ++i) {
            block[i] = char(i * 31 + 7);
        }
        for (qint64 written = 0; written < size; written += block.size()) {
            // The last block is cut to fit: 10 MiB is written as 4, 4 and 2.
            file.write(block.constData(), qMin<qint64>(block.size(), size - written));
        }
    }

    QElapsedTimer timer;
    timer.start();
    QFile::copy(source, dir.filePath(QStringLiteral("copy.bin")));
    const qint64 copyMs = timer.elapsed();
    QFile::remove(dir.filePath(QStringLiteral("copy.bin")));

    QThread serverThread;
    serverThread.start();
    QObject serverContext;
    // Calls invoked on this object now run on the server thread, so the objects created in them
    // belong to that thread and its event loop.
    serverContext.moveToThread(&serverThread);
    FakeHttpServer* http = nullptr;
    RangedFileServer* files = nullptr;
    // Blocks until the lambda has returned, so http and files are set and the port can be read
    // right after. From the server thread itself such a call would deadlock.
    QMetaObject::invokeMethod(
        &serverContext,
        [&] {
            http = new FakeHttpServer;
            http->listen(QHostAddress::LocalHost);
            files = new RangedFileServer;
            files->setDiskFile(QStringLiteral("/big.bin"), source);
            files->route(*http, QStringLiteral("/big.bin"));
        },
        Qt::BlockingQueuedConnection);
    const QString url = QStringLiteral("http://127.0.0.1:%1/big.bin").arg(http->port());

    BaseAPIService::Config config;
    config.timeSource = &RealTimeSource::instance();
    BaseAPIService service(QStringLiteral("http://127.0.0.1:%1").arg(http->port()), config);
    auto remote = std::make_shared<AttachmentRemoteDataSourceImpl>(service);
    auto attachments = std::make_shared<AttachmentRepositoryImpl>(remote);
    const QString temp = dir.filePath(QStringLiteral("attachment_downloads"));
    int stateChanges = 0;
    auto queue = std::make_shared<AttachmentDownloadQueueImpl>(
        attachments, std::make_shared<NoRecords>(), temp, RealTimeSource::instance(),
        [&dir](QString, QString, QString sourcePath) -> QCoro::Task<SaveFileResult> {
            const QString saved = dir.filePath(QStringLiteral("saved.bin"));
            // QFile::rename does not overwrite, so the previous result has to go first. Both paths
            // lie under the same temporary directory, so saving is normally a rename and not a
            // second copy of the data.
            QFile::remove(saved);
            QFile::rename(sourcePath, saved);
            co_return SaveFileResult{std::nullopt, saved, true};
        });
    queue->setStateListener([&](const AttachmentDownloadQueueState&) { ++stateChanges; });

    timer.restart();
    auto whole = runTask(queue->enqueue(AttachmentDownloadJob{
                             QStringLiteral("big"), url, QStringLiteral("big"),
                             QStringLiteral("bin"), AttachmentDownloadKind::manual}),
                         600'000);
    const qint64 downloadMs = timer.elapsed();
    // Three things must hold: the task finished within 600 seconds, it returned true, and the
    // saved file has the full size.
    const bool ok = whole && *whole && QFileInfo(dir.filePath("saved.bin")).size() == size;

    // Interrupted at half, then resumed from the stored bytes.
    QMetaObject::invokeMethod(
        &serverContext, [&] { files->dropAfter(QStringLiteral("/big.bin"), size / 2); },
        Qt::BlockingQueuedConnection);
    QFile::remove(dir.filePath("saved.bin"));
    std::optional<bool> resumed =
        runTask(queue->enqueue(AttachmentDownloadJob{QStringLiteral("again"), url,
                                                     QStringLiteral("a"), QStringLiteral("bin"),
                                                     AttachmentDownloadKind::manual}),
                600'000);
    qint64 secondRequestBytes = -1;
    QByteArray secondRange;
    QMetaObject::invokeMethod(
        &serverContext,
        [&] {
            // After the break the last request served is the one that fetched the rest. For a
            // 1,024 MiB file, resuming from half should show about 536,870,912 bytes. Reading on
            // the server thread avoids racing with the server's own updates of the list.
            secondRequestBytes = files->served().last().bodyBytes;
            secondRange = files->served().last().range;
        },
        Qt::BlockingQueuedConnection);

    std::printf("file: %lld MiB\n", static_cast<long long>(mib));
    std::printf("plain copy: %lld ms, %.0f MiB/s\n", static_cast<long long>(copyMs),
                mibPerSecond(size, copyMs));
    std::printf("download: %lld ms, %.0f MiB/s (%.0f %% of the copy), complete: %s\n",
                static_cast<long long>(downloadMs), mibPerSecond(size, downloadMs),
                copyMs > 0 ? 100.0 * double(copyMs) / double(qMax<qint64>(1, downloadMs)) : 0.0,
                ok ? "yes" : "no");
    std::printf("queue state changes for the download: %d\n", stateChanges);
    std::printf("resumed download: %s, last request %s for %lld bytes (half: %lld)\n",
                resumed && *resumed ? "saved" : "failed", secondRange.constData(),
                static_cast<long long>(secondRequestBytes), static_cast<long long>(size / 2));

    // The queue is shut down while the server still exists.
    queue->dispose();
    QMetaObject::invokeMethod(
        &serverContext,
        [&] {
            // This must come before quit(): once the event loop has ended, nothing would run the
            // lambda and the blocking call would never return.
            delete files;
            delete http;
        },
        Qt::BlockingQueuedConnection);
    serverThread.quit();
    // A QThread must have finished before it is destroyed, which happens when main returns.
    serverThread.wait();
    // The outcome of the resumed download is only printed and does not affect the exit code.
    return ok ? 0 : 1;
}
