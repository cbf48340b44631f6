#pragma once

#include "features/storage/domain/entities/module_storage_usage.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// A member's storage by module, a dashboard load: a failure throws StorageLoadException.
class ModuleStorageNotifier : public AsyncNotifier<QList<ModuleStorageUsage>> {
public:
    explicit ModuleStorageNotifier(QString memberId) : memberId_(std::move(memberId)) {}

protected:
    QCoro::Task<QList<ModuleStorageUsage>> build(Ref& ref) override;

private:
    QString memberId_;
};
