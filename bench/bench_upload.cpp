// Uploads a 200 MiB file through the app's upload path (validation read, init, one streamed
// multipart POST) to the dev backend's upload server, run as its own process on loopback.
// Prints the throughput and the growth of this process's resident memory at its peak.
//
// Usage: bench_upload [rounds]   (dev_backend is taken from beside this program)

#include "core/device/device_bootstrap.h"
#include "core/device/device_repository.h"
#include "core/network/in_memory_token_store.h"
#include "core/network/session_links.h"
#include "features/file_upload/data/repositories/file_upload_repository_impl.h"
#include "features/file_upload/data/tolvik/build_tolvik_uploader.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Runs a complete upload between two processes and prints speed and memory growth for each round.
// main writes a random payload and a sessions file, starts the backend, reads its addresses from
// its output, and then points the app's session, device and upload code at it. Each round sends
// the same file through UploadFileUseCase while a timer samples residentKiB. The setup order
// matters: the sessions file must be there before the backend starts, and the addresses must be
// known before the uploader is built.
constexpr qint64 kFileBytes = 200LL * 1024 * 1024;
// The same token goes into the backend's sessions file and the app's token store; the two must
// match for the uploads to count as signed in.
const char kToken[] = "bench-upload-token";

// Its fixed device id is the one written beside the token in the sessions file, so change both
// together.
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

// Resident memory of this process in KiB, from /proc.
qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        // Where /proc can't be read the result is 0, so the growth prints as 0 and the upload is
        // still timed.
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            // The six characters of "VmRSS:" are cut off and the padding trimmed, so "VmRSS:
            // 51200 kB" leaves "51200 kB", whose first word gives 51200.
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return 0;
}

bool writeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The chunk can start uninitialised because fillRange overwrites all of it: 1,048,576 bytes
    // are 262,144 whole 32-bit words. The file size is exactly 200 chunks, so the loop doesn't
    // overshoot, and the fixed seed gives the same bytes in every run.
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(42);
    for (qint64 written = 0; written < kFileBytes; written += chunk.size()) {
        random.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
        if (file.write(chunk) != chunk.size()) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The default is three rounds. atoi turns text that is no number into 0, which max raises to
    // 1.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("payload.zip"));
    if (!writeFile(file)) {
        std::fputs("bench_upload: cannot write the payload\n", stderr);
        return 1;
    }
    // A sign-in the backend accepts from its first line on: the seeded first user.
    const QString sessions = dir.filePath(QStringLiteral("sessions.json"));
    QFile sessionsFile(sessions);
    sessionsFile.open(QIODevice::WriteOnly);
    sessionsFile.write(
        QJsonDocument(QJsonObject{{QString::fromLatin1(kToken),
                                   QJsonObject{{"user_id", "1"}, {"device_id", "bench-device"}}}})
            .toJson());
    // Closing flushes the sessions to disk, which has to happen before the backend starts.
    sessionsFile.close();

    QProcess backend;
    backend.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/dev_backend"));
    // Port 0 lets the system choose free ports, so a run doesn't clash with servers already there.
    // The real addresses are read from the backend's output below.
    backend.setArguments({"--http-port", "0", "--socket-port", "0", "--upload-port", "0",
                          "--sessions-file", sessions});
    backend.start();
    QString httpUrl;
    QString uploadUrl;
    QElapsedTimer waiting;
    waiting.start();
    // Waits in slices of up to half a second until both addresses are known or ten seconds have
    // gone by. canReadLine holds back a half-arrived line, and trimming drops the newline that
    // would otherwise end up in the address.
    while ((httpUrl.isEmpty() || uploadUrl.isEmpty()) && waiting.elapsed() < 10000) {
        backend.waitForReadyRead(500);
        while (backend.canReadLine()) {
            const QString line = QString::fromUtf8(backend.readLine()).trimmed();
            if (line.startsWith(QLatin1String("HTTP "))) {
                httpUrl = line.section(u' ', -1);
            } else if (line.startsWith(QLatin1String("UPLOAD "))) {
                uploadUrl = line.section(u' ', -1);
            }
        }
    }
    if (httpUrl.isEmpty() || uploadUrl.isEmpty()) {
        std::fputs("bench_upload: the dev backend did not start\n", stderr);
        return 1;
    }
    qputenv("DEFAULT_URL", httpUrl.toUtf8());
    qputenv("TOLVIK_UPLOAD_SERVER_URL", uploadUrl.toUtf8());
    qputenv("X_API_KEY", "bench-api-key");
    SessionLinks links = SessionLinks::standIns();
    links.tokenStore = std::make_shared<InMemoryTokenStore>(QString::fromLatin1(kToken));
    SessionLinks::install(links);
    DeviceBootstrap::setInstanceForTesting(std::make_shared<BenchDevice>());

    TimeSource& time = RealTimeSource::instance();
    auto repository = std::make_shared<FileUploadRepositoryImpl>(buildTolvikUploader(time), time);
    UploadFileUseCase useCase(repository);

    std::printf("payload %lld bytes, %d rounds\n", static_cast<long long>(kFileBytes), rounds);
    for (int round = 1; round <= rounds; ++round) {
        // The baseline is taken afresh in each round, so memory still held from an earlier round
        // is not counted as growth again.
        const qint64 baseline = residentKiB();
        qint64 peak = baseline;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout,
                         [&peak] { peak = std::max(peak, residentKiB()); });
        // The timer fires just while the event loop runs inside runTask. A peak between two ticks
        // can be missed, so one more sample is taken after the upload.
        sampler.start(5);
        double lastProgress = 0;
        UploadFileUseCase::Params params;
        params.filePath = file;
        params.fileName = QStringLiteral("payload.zip");
        params.onProgress = [&lastProgress](double fraction) { lastProgress = fraction; };
        QElapsedTimer clock;
        clock.start();
        const auto result = runTask(useCase.call(params), 600000);
        const double seconds = clock.nsecsElapsed() / 1e9;
        sampler.stop();
        peak = std::max(peak, residentKiB());
        // An empty result means the wait ran out, so it is tested before isFailure(). The first
        // failed round ends the program with 1.
        if (!result || result->isFailure()) {
            std::fprintf(stderr, "bench_upload: round %d failed: %s\n", round,
                         result ? qPrintable(*result->error()) : "timed out");
            return 1;
        }
        // A round of 4 s prints 50.0 MiB/s, and a peak 30,720 KiB above the baseline prints 30.0
        // MiB.
        std::printf("round %d: %.2f s, %.1f MiB/s (validation read and upload), peak resident "
                    "growth %.1f MiB, last progress %.3f\n",
                    round, seconds, (kFileBytes / 1048576.0) / seconds, (peak - baseline) / 1024.0,
                    lastProgress);
    }
    // The backend is asked to stop and gets three seconds. If it is still running then, the
    // QProcess destructor kills it.
    backend.terminate();
    backend.waitForFinished(3000);
    return 0;
}
