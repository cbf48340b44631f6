/*
 * Defines clean-up of one slug's messages, either at once for a time range or through a retention
 * period counted in days.
 */
#pragma once

#include "core/types/result.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

namespace ask {

class CleanupRepository {
public:
    virtual ~CleanupRepository() = default;

    virtual QCoro::Task<Result<bool>> clearMessagesByTime(QDateTime from, QString slug,
                                                          QDateTime to) = 0;
    virtual QCoro::Task<Result<bool>> setRetention(int retentionDays, QString slug) = 0;
};

} // namespace ask
