#pragma once

#include "features/storage/presentation/providers/storage_dashboard_filter.h"

#include "framework/state/notifier.h"

// The dashboard's filter; back to the default whenever the current company changes.
class StorageDashboardFilterNotifier : public Notifier<StorageDashboardFilter> {
public:
    // Keeps the page.
    void setRange(StorageRange range);
    // Back to page 1.
    void setSearch(QString search);
    // Back to page 1.
    void setMemberType(StorageMemberType type);
    void setPage(int page);

protected:
    StorageDashboardFilter build(Ref& ref) override;
};
