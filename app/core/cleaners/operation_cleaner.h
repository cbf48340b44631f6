#pragma once

#include "core/cleaners/local_data_cleaner.h"
#include "core/cleaners/local_data_stores.h"

// A cleaner whose whole work is one operation of the store it empties. Without the
// operation (the store is not part of the app) it logs that nothing was cleared.
class OperationCleaner final : public LocalDataCleaner {
public:
    QString name() const override { return name_; }
    QCoro::Task<void> clear() override;

    // `logName` is the name the log lines carry (the rows of store_cleaners.h).
    OperationCleaner(QString name, QString logName, StoreClearOperation operation);

    bool hasStore() const { return static_cast<bool>(operation_); }

private:
    QString name_;
    QString logName_;
    StoreClearOperation operation_;
};
