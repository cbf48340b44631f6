#pragma once

#include "core/types/result.h"
#include "features/ask/domain/entities/ask_scan_type.h"

#include <QCoroTask>
#include <QList>

namespace ask {

class AskScanTypeRepository {
public:
    virtual ~AskScanTypeRepository() = default;

    // The areas in the server's order.
    virtual QCoro::Task<Result<QList<AskScanType>>> getScanTypes() = 0;
};

} // namespace ask
