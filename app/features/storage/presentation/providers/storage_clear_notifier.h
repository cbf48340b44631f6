#pragma once

#include "features/storage/domain/entities/storage_clear_request.h"
#include "features/storage/presentation/providers/storage_clear_state.h"

#include "framework/state/notifier.h"

#include <QCoroTask>

// One clear run at a time: idle → clearing → success or failure; screens reset it once they
// have shown the outcome. A second call while clearing does nothing.
class StorageClearNotifier : public Notifier<StorageClearState> {
public:
    static constexpr char logName[] = "StorageClearNotifier";

    // Clears one module of one member. `freedBytes` is what the screen shows as freed (the
    // sum of the ticked types on the card); the server reports no figure.
    QCoro::Task<void> clear(StorageClearRequest request, qint64 freedBytes);
    // Clears every clearable section of the member; the freed figure is the repository's.
    QCoro::Task<void> clearMember(QString memberId);
    StorageClearState reset();

protected:
    StorageClearState build(Ref& ref) override;

private:
    void refreshDashboard();
};
