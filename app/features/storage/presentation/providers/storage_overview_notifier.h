#pragma once

#include "features/storage/domain/entities/storage_overview.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>

// One of the dashboard's loads; a failure throws StorageLoadException with the repository's
// message, which is the provider's error.
class StorageOverviewNotifier : public AsyncNotifier<StorageOverview> {
protected:
    QCoro::Task<StorageOverview> build(Ref& ref) override;
};
