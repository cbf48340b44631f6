/*
 * Registers a logger sink for the object's lifetime and answers queries from the gathered records
 * in arrival order.
 */
#include "log_capture.h"

namespace faultwick::test {

LogCapture::LogCapture() {
    // The sink captures this, so the object must stay at one address, which the deleted copy
    // operations ensure.
    sinkId_ =
        FaultwickLogger::addSink([this](const LogRecord& record) { records_.append(record); });
}

LogCapture::~LogCapture() {
    FaultwickLogger::removeSink(sinkId_);
}

QStringList LogCapture::lines() const {
    QStringList result;
    for (const LogRecord& record : records_) {
        result << QStringLiteral("%1 %2 %3")
                      .arg(record.logger, logLevelName(record.level), record.message);
    }
    return result;
}

QList<LogRecord> LogCapture::startingWith(const QString& prefix) const {
    QList<LogRecord> result;
    for (const LogRecord& record : records_) {
        if (record.message.startsWith(prefix)) {
            result.append(record);
        }
    }
    return result;
}

} // namespace faultwick::test
