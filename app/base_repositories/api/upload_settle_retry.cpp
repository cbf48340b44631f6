/*
 * Only writes the log line for an upload retry; waiting, counting attempts and sending again are
 * left to the caller.
 */
#include "base_repositories/api/upload_settle_retry.h"

#include "core/logging/dev_log.h"

void logUploadSettleRetry(const QString& label, std::int64_t waitMs, int attempt) {
    devLog(label + QStringLiteral(": upload not registered yet — retrying in ") +
               QString::number(waitMs) + QStringLiteral("ms (attempt ") + QString::number(attempt) +
               QLatin1Char(')'),
           QStringLiteral("UploadSettleRetry"));
}
