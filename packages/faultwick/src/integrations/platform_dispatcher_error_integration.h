#pragma once

#include "integrations/integration.h"

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <memory>

class QMessageLogContext;
class TimeSource;

namespace faultwick {

// Captures critical and fatal Qt log messages (qCritical, qFatal) through a message handler
// installed once per process with qInstallMessageHandler: level error, mechanism
// "platform_dispatcher", handled false. Messages of the library's own "faultwick.*" categories
// are never captured, nor a message logged while one is being handled on the same thread.
// Every message still goes to the handler that was installed before. A fatal message ends
// the process after the handler returns, so its capture is waited for (at most
// fatalFlushTimeout). Acts while effectivePlatformDispatcherCapture holds.
class PlatformDispatcherErrorIntegration final
    : public Integration,
      public std::enable_shared_from_this<PlatformDispatcherErrorIntegration> {
public:
    static constexpr std::chrono::milliseconds fatalFlushTimeout{2000};

    // `clock` must outlive the integration's captures.
    explicit PlatformDispatcherErrorIntegration(const TimeSource& clock);

    QString name() const override { return QStringLiteral("platform_dispatcher"); }
    // Keeps the hub (enabled or not) and makes this the integration the message handler
    // serves; the handler itself goes in at the first registration of the process.
    QCoro::Task<void> registerWith(std::shared_ptr<Hub> hub,
                                   std::shared_ptr<ErrorReportOptions> options) override;

    // One message; true when a capture was started for it. Safe from any thread.
    bool handle(QtMsgType type, const QString& category, const QString& message) const;

    static bool isLibraryCategory(const char* category);

private:
    const TimeSource& clock_;
    std::shared_ptr<Hub> hub_;
};

} // namespace faultwick
