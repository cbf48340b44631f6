#pragma once

#include "framework/channels/method_channel.h"
#include "integrations/integration.h"
#include "model/report_event.h"
#include "util/faultwick_logger.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <memory>

class BinaryMessenger;
class TimeSource;

namespace faultwick {

class NativeCrashReport;

// Reports the native crashes of earlier runs. At start it picks the crash folder
// "<support>/faultwick_crashes" (moving crash files out of the folder earlier builds used under
// the documents folder), asks the plug-in on channel "faultwick" to arm its crash recorder for
// it, then turns every crash file found there into one fatal event through the hub and deletes
// the file. Logs to "faultwick.native_crash". UI thread only.
class NativeCrashIntegration final : public Integration,
                                     public std::enable_shared_from_this<NativeCrashIntegration> {
public:
    static constexpr std::chrono::milliseconds channelTimeout{2000};
    static constexpr const char* channelName = "faultwick";
    static constexpr const char* folderName = "faultwick_crashes";
    static constexpr const char* fileSuffix = ".fwqcrash";

    // `supportDir` is the application's private data folder, `documentsDir` the user's
    // documents folder; an empty `supportDir` means no folder is available. `timeSource`
    // must outlive the activation.
    NativeCrashIntegration(BinaryMessenger* messenger, TimeSource& timeSource, QString supportDir,
                           QString documentsDir);

    QString name() const override { return QStringLiteral("native_crash"); }
    // Returns at once; the activation runs on in the background.
    QCoro::Task<void> registerWith(std::shared_ptr<Hub> hub,
                                   std::shared_ptr<ErrorReportOptions> options) override;

    // True once an activation started by registerWith has handled its last file (or stopped).
    bool activationFinished() const { return activationFinished_; }

    // The event for one crash file: level fatal, the crash as its one exception (mechanism
    // "native_crash"), the fields and the backtrace text in the context "native_crash".
    // `fileModified` stands in for a missing timestamp, `now` for both missing.
    static ReportEvent buildEvent(const NativeCrashReport& report, const QDateTime& fileModified,
                                  const QDateTime& now);

private:
    static QCoro::Task<void> activate(std::shared_ptr<NativeCrashIntegration> self);
    QString resolveCrashDirectory() const;
    void sweepLegacyCrashDirectory(const QString& target) const;
    QCoro::Task<void> installHandler(QString directory);
    QCoro::Task<void> collectPending(QString directory);
    QCoro::Task<void> captureFile(QString path);
    void deleteFile(const QString& path) const;
    // From inside a catch block: the current error's text and the stack here.
    void logCaught(LogLevel level, const QString& event) const;

    MethodChannel channel_;
    TimeSource& timeSource_;
    QString supportDir_;
    QString documentsDir_;
    std::shared_ptr<Hub> hub_;
    bool activationFinished_ = false;
    FaultwickLogger logger_{QStringLiteral("native_crash")};
};

} // namespace faultwick
