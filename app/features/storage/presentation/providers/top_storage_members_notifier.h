#pragma once

#include "features/storage/domain/entities/paginated_member_storage.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>

// A dashboard load (a failure throws StorageLoadException); reloads when the filter's
// search, page or member type changes.
class TopStorageMembersNotifier : public AsyncNotifier<PaginatedMemberStorage> {
protected:
    QCoro::Task<PaginatedMemberStorage> build(Ref& ref) override;
};
