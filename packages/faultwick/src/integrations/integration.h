#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

namespace faultwick {

class ErrorReportOptions;
class Hub;

// Connects the library to the running application: catches errors nothing else reports,
// records automatic breadcrumbs or fills options and contexts. The start registers each
// default integration once, in order, waiting for each.
class Integration {
public:
    virtual ~Integration() = default;

    virtual QString name() const = 0;
    // One whose condition does not hold returns at once, keeps no hub and installs nothing.
    // A failure is logged by the start, which goes on with the next integration.
    virtual QCoro::Task<void> registerWith(std::shared_ptr<Hub> hub,
                                           std::shared_ptr<ErrorReportOptions> options) = 0;
};

} // namespace faultwick
