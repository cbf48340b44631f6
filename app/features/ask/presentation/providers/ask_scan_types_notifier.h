#pragma once

#include "features/ask/domain/entities/ask_scan_type.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

namespace ask {

// The scan areas the server offers, fetched while a picker shows them. A failure is logged
// and gives no areas, so this never ends in an error and questions go over all areas.
class AskScanTypesNotifier : public AsyncNotifier<QList<AskScanType>> {
public:
    static constexpr char logName[] = "askScanTypesProvider";

protected:
    QCoro::Task<QList<AskScanType>> build(Ref& ref) override;
};

} // namespace ask
