#pragma once

#include <QCoroTask>
#include <QString>

// Lets a started preferences write finish on its own and logs "<label> failed" under `logName`
// when it reports failure or throws.
void logPrefWriteFailure(QCoro::Task<bool> write, QString label, QString logName);
