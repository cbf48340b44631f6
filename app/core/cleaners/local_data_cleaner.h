#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <vector>

// One named step of removing what the app keeps for the signed-in user (at logout,
// forced logout, hand-over to another user and cache clearing).
class LocalDataCleaner {
public:
    virtual ~LocalDataCleaner() = default;
    // A short snake-case name for log lines.
    virtual QString name() const = 0;
    virtual QCoro::Task<void> clear() = 0;
};

using LocalDataCleanerList = std::vector<std::shared_ptr<LocalDataCleaner>>;

// Awaits each cleaner in list order. One that throws is logged under `logName` as
// `cleaner "<name>" threw (continuing)` and the next one runs; never throws itself.
QCoro::Task<void> runCleanersInOrder(LocalDataCleanerList cleaners, QString logName);

// The text of a caught error, for log lines.
QString describeCleanerError(std::exception_ptr error);
