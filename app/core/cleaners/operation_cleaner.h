#pragma once

#include "core/cleaners/local_data_cleaner.h"
#include "core/cleaners/local_data_stores.h"

// A cleaner whose whole work is one operation of the store it empties. Without the
// operation (the store is not part of the app) it logs that nothing was cleared.
class OperationCleaner : public LocalDataCleaner {
public:
    QString name() const override { return name_; }
    QCoro::Task<void> clear() override;

    bool hasStore() const { return static_cast<bool>(operation_); }

protected:
    // `logName` is the class name the log lines carry.
    OperationCleaner(QString name, QString logName, StoreClearOperation operation);

private:
    QString name_;
    QString logName_;
    StoreClearOperation operation_;
};
