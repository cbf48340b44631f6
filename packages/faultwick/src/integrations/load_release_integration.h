#pragma once

#include "integrations/integration.h"
#include "util/faultwick_logger.h"

#include <QPointer>

#include <chrono>

class BinaryMessenger;
class TimeSource;

namespace faultwick {

// Fills the options' missing `release` ("<package>@<version>+<build>") and `dist` (the build)
// from the plug-in's application information, waiting for it at most `infoTimeout`. Leaves
// both alone when the information has no version or cannot be had. Logs to
// "faultwick.integration.load_release".
class LoadReleaseIntegration final : public Integration {
public:
    static constexpr std::chrono::milliseconds infoTimeout{2000};

    // `timeSource` must outlive the registration.
    LoadReleaseIntegration(BinaryMessenger* messenger, TimeSource& timeSource);

    QString name() const override { return QStringLiteral("load_release"); }
    QCoro::Task<void> registerWith(std::shared_ptr<Hub> hub,
                                   std::shared_ptr<ErrorReportOptions> options) override;

private:
    QPointer<BinaryMessenger> messenger_;
    TimeSource& timeSource_;
    FaultwickLogger logger_{QStringLiteral("integration.load_release")};
};

} // namespace faultwick
