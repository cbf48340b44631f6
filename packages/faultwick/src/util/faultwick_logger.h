#pragma once

#include <QString>

#include <functional>

namespace faultwick {

enum class LogLevel { Fine, Info, Warning, Severe };

// "FINE", "INFO", "WARNING" or "SEVERE".
QString logLevelName(LogLevel level);

// One line of a library logger. `message` is the whole line ("report.capture.fail reason=...");
// warning and severe lines may carry the error and its stack trace as well.
struct LogRecord {
    QString logger;
    LogLevel level = LogLevel::Info;
    QString message;
    QString error;
    QString stackTrace;
};

// A named logger "faultwick.<area>". Lines go to Qt logging under a category of the
// logger's name (fine maps to debug and is off unless enabled by logging rules) and to
// every installed sink, whatever the category's rules say.
class FaultwickLogger {
public:
    // `area` is the part after "faultwick.", e.g. "hub" or "transport.http".
    explicit FaultwickLogger(const QString& area);

    const QString& name() const { return name_; }

    void fine(const QString& message) const;
    void info(const QString& message) const;
    void warning(const QString& message, const QString& error = {},
                 const QString& stackTrace = {}) const;
    void severe(const QString& message, const QString& error = {},
                const QString& stackTrace = {}) const;
    void log(LogLevel level, const QString& message, const QString& error = {},
             const QString& stackTrace = {}) const;

    using Sink = std::function<void(const LogRecord&)>;
    // Sinks are called on the thread that logs, in order of installation.
    static int addSink(Sink sink);
    static void removeSink(int id);

private:
    QString name_;
};

} // namespace faultwick
