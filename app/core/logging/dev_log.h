#pragma once

#include <QString>

#include <functional>

// The developer log. A line is either tagged in its text ("[ReverbService] …")
// or carries a log name ("ApiEnvelope"). Secrets never go here.
void devLog(const QString& message, const QString& name = {});

// Extra receivers of log lines (tests read them; the error reporter adds breadcrumbs).
using DevLogSink = std::function<void(const QString& name, const QString& message)>;
int addDevLogSink(DevLogSink sink);
void removeDevLogSink(int id);

// A log bound once to a class's log name (`static constexpr const char* logName`), so a
// file does not wrap devLog per class: `devLogAs<MemberRemoteDataSource>(line)`, or keep
// `constexpr DevLogger log = devLoggerOf<MemberRemoteDataSource>();` and call `log(line)`.
class DevLogger {
public:
    constexpr explicit DevLogger(const char* name) : name_(name) {}
    void operator()(const QString& message) const { devLog(message, QString::fromLatin1(name_)); }
    constexpr const char* name() const { return name_; }

private:
    const char* name_;
};

template <class Class> constexpr DevLogger devLoggerOf() {
    return DevLogger(Class::logName);
}

template <class Class> void devLogAs(const QString& message) {
    devLog(message, QString::fromLatin1(Class::logName));
}
