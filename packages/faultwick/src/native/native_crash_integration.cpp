/*
 * Turns crash files left by earlier runs into fatal events. Registration stores the hub and starts
 * activate, which picks the folder, asks the platform plug-in to install its crash handler and
 * then handles the pending files one after another. Each file is read, parsed, built into an
 * event, captured through the hub and deleted. Errors are caught at the step they belong to and
 * logged, so a missing plug-in or one bad file does not stop the rest. The shared state is the hub
 * and the finished flag, both set at registration.
 */
#include "native/native_crash_integration.h"

#include "api/hub.h"
#include "client/caught_error.h"
#include "client/stack_trace.h"
#include "framework/async/time_source.h"
#include "framework/sqlite/private_files.h"
#include "model/report_event.h"
#include "native/native_crash_report.h"
#include "native/platform_call_error.h"
#include "native/timed_task.h"
#include "options/error_report_options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace faultwick {

namespace fs = std::filesystem;

namespace {

// Goes through Qt's file-name encoding so that QFile and std::filesystem mean the same file;
// fromPath is the reverse.
fs::path toPath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fromPath(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// Regular files only: a link or a device named like a crash file is not one the recorder
// wrote, and following it could read or remove something outside the folder.
bool isPlainFile(const fs::directory_entry& entry) {
    // With an error code the status call does not throw; on failure the type is not regular, so
    // the entry is skipped.
    std::error_code error;
    return entry.symlink_status(error).type() == fs::file_type::regular;
}

// Makes two spellings of a folder comparable: "/a/b/../c/" and "/a/c" both give "/a/c". The work
// is on the text alone, so symbolic links are not resolved.
QString normalised(const QString& path) {
    return QDir::cleanPath(QDir(path).absolutePath());
}

} // namespace

NativeCrashIntegration::NativeCrashIntegration(BinaryMessenger* messenger, TimeSource& timeSource,
                                               QString supportDir, QString documentsDir)
    : channel_(messenger, QString::fromLatin1(channelName)), timeSource_(timeSource),
      supportDir_(std::move(supportDir)), documentsDir_(std::move(documentsDir)) {
}

QCoro::Task<void>
NativeCrashIntegration::registerWith(std::shared_ptr<Hub> hub,
                                     std::shared_ptr<ErrorReportOptions> options) {
    // When reporting is disabled nothing starts: the hub stays unset and no folder is touched.
    if (!options->enabled) {
        co_return;
    }
    hub_ = std::move(hub);
    activationFinished_ = false;
    // The task is not awaited, so registration does not wait for the plug-in or the uploads. QCoro
    // tasks start eagerly, though, so the folder work before the first suspension still runs
    // inside this call. shared_from_this needs the object to be owned by a shared_ptr.
    activate(shared_from_this());
}

// Static, with the owner passed by value: the coroutine frame holds the shared_ptr, which keeps
// the object alive across every suspension even if all other owners let go.
QCoro::Task<void> NativeCrashIntegration::activate(std::shared_ptr<NativeCrashIntegration> self) {
    QString directory;
    try {
        directory = self->resolveCrashDirectory();
        if (!private_files::makeFolder(directory)) {
            throw std::runtime_error("cannot create " + toPath(directory).string());
        }
    } catch (...) {
        // Without a folder there is nowhere to record or look, so both later steps are skipped.
        self->logCaught(LogLevel::Fine, QStringLiteral("report.native_crash.dir.unavailable"));
        self->activationFinished_ = true;
        co_return;
    }
    try {
        // The expected install failures are handled inside installHandler, so files from earlier
        // runs are still collected when the plug-in is missing, fails or times out. Any other
        // exception skips the collection.
        co_await self->installHandler(directory);
        co_await self->collectPending(directory);
    } catch (...) {
        // Only what the install step does not expect ends up here.
        self->logCaught(LogLevel::Severe, QStringLiteral("report.native_crash.activation.fail"));
    }
    self->activationFinished_ = true;
}

QString NativeCrashIntegration::resolveCrashDirectory() const {
    if (supportDir_.isEmpty()) {
        throw std::runtime_error("the application support directory is not available");
    }
    const QString directory = QDir(supportDir_).filePath(QString::fromLatin1(folderName));
    // Runs before the folder is listed, so crash files moved here are reported in this same start.
    // A failed sweep is logged and the new folder is used all the same.
    sweepLegacyCrashDirectory(directory);
    return directory;
}

void NativeCrashIntegration::sweepLegacyCrashDirectory(const QString& target) const {
    try {
        if (documentsDir_.isEmpty()) {
            throw std::runtime_error("the documents directory is not available");
        }
        const QString legacy = QDir(documentsDir_).filePath(QString::fromLatin1(folderName));
        // If both paths name the same folder, going on would end in remove_all deleting the crash
        // folder itself.
        if (normalised(legacy) == normalised(target) || !QFileInfo(legacy).isDir()) {
            return;
        }
        // The rename below needs the target to exist, and activate creates it only after this
        // sweep returns.
        if (!private_files::makeFolder(target)) {
            throw std::runtime_error("cannot create the crash folder " + toPath(target).string());
        }
        int moved = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(toPath(legacy))) {
            if (isPlainFile(entry) && entry.path().extension() == fileSuffix) {
                fs::rename(entry.path(), toPath(target) / entry.path().filename());
                ++moved;
            }
        }
        // Reached only when every rename went through. A throw jumps past it, so files not yet
        // moved stay in the old folder and are tried again at the next start.
        fs::remove_all(toPath(legacy));
        logger_.info(QStringLiteral("report.native_crash.legacy_dir.swept moved=%1 from=%2")
                         .arg(moved)
                         .arg(legacy));
    } catch (...) {
        logCaught(LogLevel::Warning, QStringLiteral("report.native_crash.legacy_dir.sweep_fail"));
    }
}

QCoro::Task<void> NativeCrashIntegration::installHandler(QString directory) {
    try {
        const MethodChannel channel = channel_;
        // Named first: GCC 12 mishandles an owning temporary inside a co_await expression.
        QCoro::Task<MethodCallOutcome> timed =
            withTimeout(channel.invoke(QStringLiteral("installCrashHandler"), directory),
                        timeSource_, channelTimeout);
        const MethodCallOutcome outcome = co_await timed;
        // The reply itself (whether the recorder is armed) changes nothing here.
        if (!outcome.isSuccess()) {
            // Turns a failed outcome into an exception so that the handler below can sort it: a
            // missing plug-in is a quiet log line, any other platform failure a warning.
            throw PlatformCallError(outcome);
        }
    } catch (const PlatformCallError& error) {
        if (error.isMissingPlugin()) {
            logger_.fine(QStringLiteral("report.native_crash.install.skipped reason=no_plugin"));
        } else {
            logCaught(LogLevel::Warning, QStringLiteral("report.native_crash.install.fail"));
        }
    } catch (const CallTimeoutError&) {
        logger_.fine(QStringLiteral("report.native_crash.install.skipped reason=timeout"));
    }
}

QCoro::Task<void> NativeCrashIntegration::collectPending(QString directory) {
    // Names are gathered before any file is handled, because captureFile deletes files and
    // suspends, and the folder should not change under the iterator.
    QStringList pending;
    try {
        // Listing order, no sorting.
        for (const fs::directory_entry& entry : fs::directory_iterator(toPath(directory))) {
            const QString path = fromPath(entry.path());
            if (isPlainFile(entry) && path.endsWith(QLatin1String(fileSuffix))) {
                pending.append(path);
            }
        }
    } catch (...) {
        // A failure part way through the listing also drops the names gathered so far; their files
        // stay on disk for the next start.
        logCaught(LogLevel::Warning, QStringLiteral("report.native_crash.scan.fail"));
        co_return;
    }
    for (const QString& path : pending) {
        co_await captureFile(path);
    }
}

// The path is taken by value so that the coroutine frame owns it across the await. Once the hub
// call returns, the file goes whether or not an id came back; if it throws, the file is kept.
QCoro::Task<void> NativeCrashIntegration::captureFile(QString path) {
    if (!hub_) {
        co_return;
    }
    std::optional<NativeCrashReport> report;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error(
                QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
        }
        report = NativeCrashReport::parse(NativeCrashReport::decode(file.readAll()));
    } catch (...) {
        logCaught(LogLevel::Warning, QStringLiteral("report.native_crash.parse.fail"));
        report.reset();
    }
    // Reached both when reading threw and when parse found no valid first line. Removing the file
    // keeps it from being reported as invalid at every start.
    if (!report) {
        logger_.warning(
            QStringLiteral("report.native_crash.file.invalid path=%1 — removing").arg(path));
        deleteFile(path);
        co_return;
    }
    try {
        const QDateTime modified = QFileInfo(path).lastModified();
        // An invalid modification time is passed on as a null QDateTime, which makes buildEvent
        // fall back to the current time.
        ReportEvent event = buildEvent(*report, modified.isValid() ? modified.toUTC() : QDateTime(),
                                       timeSource_.now().toUTC());
        // A local owner keeps the hub alive while the capture is suspended.
        const std::shared_ptr<Hub> hub = hub_;
        const std::optional<ReportId> id = co_await hub->captureEvent(std::move(event));
        if (id) {
            logger_.fine(QStringLiteral("report.native_crash.captured id=") + id->value());
        } else {
            logger_.fine(QStringLiteral("report.native_crash.capture.dropped path=") + path);
        }
        // A dropped event loses its file too, so the crash is not offered again at the next start.
        deleteFile(path);
    } catch (...) {
        // The file stays and is tried again at the next start.
        logCaught(LogLevel::Severe, QStringLiteral("report.native_crash.capture.fail"));
    }
}

void NativeCrashIntegration::deleteFile(const QString& path) const {
    QFile file(path);
    // Failure is only logged; a file that could not be removed will be listed again at the next
    // start.
    if (!file.remove()) {
        const QString reason = QStringLiteral("cannot delete %1: %2").arg(path, file.errorString());
        logger_.warning(QStringLiteral("report.native_crash.delete.fail reason=") + reason, reason,
                        StackTrace::current().text());
    }
}

ReportEvent NativeCrashIntegration::buildEvent(const NativeCrashReport& report,
                                               const QDateTime& fileModified,
                                               const QDateTime& now) {
    // Picks the best time there is. A recorded "timestamp=1700000000" gives 2023-11-14T22:13:20Z
    // whatever the file's date; "timestamp=0" is rejected by timestamp(), so the file's
    // modification time is used, and the current time only if that is invalid too.
    QDateTime time = now;
    if (const std::optional<QDateTime> recorded = report.timestamp()) {
        time = *recorded;
    } else if (fileModified.isValid()) {
        time = fileModified.toUTC();
    }

    ReportMechanism mechanism;
    mechanism.type = QStringLiteral("native_crash");
    // Must be set, as the default is true and a native crash ended the process uncaught.
    mechanism.handled = false;
    mechanism.synthetic = false;
    mechanism.description = report.kind();
    mechanism.data = report.fieldsJson();

    ReportException exception;
    exception.type = report.name().value_or(QStringLiteral("NativeCrash"));
    exception.value = report.describe();
    exception.module = report.module();
    exception.mechanism = std::move(mechanism);

    ReportEvent event(ReportId::newId(), time.toUTC(), ReportLevel::Fatal, {exception});
    event.platform = report.platform().value_or(QStringLiteral("other"));
    // The same fields as in the mechanism data, plus the backtrace. The exception gets no
    // structured stack trace; the text here is the only form sent. A field that was itself named
    // "backtrace" is replaced by it.
    QJsonObject context = report.fieldsJson();
    if (report.backtrace()) {
        context.insert(QStringLiteral("backtrace"), *report.backtrace());
    }
    event.contexts.contexts.insert(QStringLiteral("native_crash"), context);
    return event;
}

void NativeCrashIntegration::logCaught(LogLevel level, const QString& event) const {
    const QString reason = CaughtError::currentText();
    // The reason is passed twice, inside the line and as a separate argument: a failed scan logs
    // "report.native_crash.scan.fail reason=" followed by the error's text.
    logger_.log(level, event + QStringLiteral(" reason=") + reason, reason,
                StackTrace::current().text());
}

} // namespace faultwick
