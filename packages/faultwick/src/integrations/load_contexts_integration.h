#pragma once

#include "integrations/app_lifecycle.h"
#include "integrations/integration.h"
#include "util/faultwick_logger.h"

#include <QPointer>

#include <chrono>
#include <memory>

class BinaryMessenger;
class TimeSource;

namespace faultwick {

// Loads the device, os, app, runtime and culture contexts once, all four collectors at the
// same time and each within `collectorTimeout`, and puts into the scope those its switch
// allows that the scope does not hold yet. A collector that fails or is late leaves its
// contexts out with one warning. Acts while `enabled` and `loadContexts` are on. Logs to
// "faultwick.integration.load_contexts".
class LoadContextsIntegration final : public Integration {
public:
    static constexpr std::chrono::milliseconds collectorTimeout{2000};

    // `timeSource` must outlive the registration.
    LoadContextsIntegration(BinaryMessenger* messenger, TimeSource& timeSource,
                            std::shared_ptr<AppLifecycle> lifecycle);

    QString name() const override { return QStringLiteral("load_contexts"); }
    QCoro::Task<void> registerWith(std::shared_ptr<Hub> hub,
                                   std::shared_ptr<ErrorReportOptions> options) override;

private:
    template <class T> QCoro::Task<std::optional<T>> safe(QCoro::Task<T> collector, QString kind);

    QPointer<BinaryMessenger> messenger_;
    TimeSource& timeSource_;
    std::shared_ptr<AppLifecycle> lifecycle_;
    FaultwickLogger logger_{QStringLiteral("integration.load_contexts")};
};

} // namespace faultwick
