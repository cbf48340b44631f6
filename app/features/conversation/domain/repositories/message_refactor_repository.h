/*
 * Abstract contract with one asynchronous call that rewrites a message text and reports failure
 * through its Result.
 */
#pragma once

#include "core/types/result.h"

#include <QCoroTask>
#include <QString>

class MessageRefactorRepository {
public:
    virtual ~MessageRefactorRepository() = default;
    // The rewritten text.
    virtual QCoro::Task<Result<QString>> refactor(QString message) = 0;
};
