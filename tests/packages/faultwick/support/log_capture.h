#pragma once

#include "util/faultwick_logger.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace faultwick::test {

// Records every library log line while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QList<LogRecord>& records() const { return records_; }
    // "<logger> <LEVEL> <message>" per line, in order.
    QStringList lines() const;
    // Lines whose message starts with `prefix`.
    QList<LogRecord> startingWith(const QString& prefix) const;
    void clear() { records_.clear(); }

private:
    int sinkId_ = 0;
    QList<LogRecord> records_;
};

} // namespace faultwick::test
