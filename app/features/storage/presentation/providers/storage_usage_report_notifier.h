#pragma once

#include "features/storage/domain/entities/storage_usage_point.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// A dashboard load (a failure throws StorageLoadException); reloads when the filter's range
// changes, and only then.
class StorageUsageReportNotifier : public AsyncNotifier<QList<StorageUsagePoint>> {
protected:
    QCoro::Task<QList<StorageUsagePoint>> build(Ref& ref) override;
};
