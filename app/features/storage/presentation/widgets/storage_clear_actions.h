#pragma once

#include "features/storage/domain/entities/member_storage_usage.h"
#include "features/storage/domain/entities/storage_clear_request.h"

#include <QCoroTask>

class ProviderContainer;
class QWidget;

// What a module card asks to clear, with the bytes the dialog names and the
// success view reports.
struct StorageClearRequestPreview {
    StorageClearRequest request;
    qint64 bytes = 0;
    bool operator==(const StorageClearRequestPreview&) const = default;
};

// Asks before deleting all of a member's storage; a refused or dismissed
// dialog, or a context gone meanwhile, clears nothing. The dashboard reports
// the outcome.
QCoro::Task<void> confirmAndClearMember(QWidget* context, MemberStorageUsage member,
                                        ProviderContainer& container);

// The same for the ticked types of one module; the module page reports it.
QCoro::Task<void> confirmAndClearModule(QWidget* context, StorageClearRequestPreview preview,
                                        ProviderContainer& container);
