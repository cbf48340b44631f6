/*
 * Sends each log line two ways: to a Qt logging category named after the logger, and to the
 * installed sinks. Both the categories and the sinks live in one process-wide registry guarded by
 * a single mutex. Loggers themselves hold only their name, so copies and loggers of the same area
 * share a category.
 */
#include "util/faultwick_logger.h"

#include <QLoggingCategory>

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace faultwick {

namespace {

// A QLoggingCategory keeps a pointer to its name, so name and category live together
// for the rest of the process.
struct Category {
    explicit Category(const QString& name)
        : utf8(name.toUtf8()), category(utf8.constData(), QtInfoMsg) {}
    // Must stay declared before category: members are built in this order, and the category is
    // given a pointer into these bytes.
    QByteArray utf8;
    QLoggingCategory category;
};

struct Registry {
    std::mutex mutex;
    std::map<QString, std::unique_ptr<Category>> categories;
    std::vector<std::pair<int, FaultwickLogger::Sink>> sinks;
    int nextSinkId = 1;
};

Registry& registry() {
    // Built on first use, so loggers created during static initialisation find it ready.
    static Registry instance;
    return instance;
}

// Creates the category on first request. The reference stays valid after the lock is released,
// because each category has its own heap allocation and entries are never removed.
const QLoggingCategory& categoryFor(const QString& name) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto& slot = reg.categories[name];
    if (!slot) {
        slot = std::make_unique<Category>(name);
    }
    return slot->category;
}

} // namespace

QString logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Fine:
        return QStringLiteral("FINE");
    case LogLevel::Info:
        return QStringLiteral("INFO");
    case LogLevel::Warning:
        return QStringLiteral("WARNING");
    case LogLevel::Severe:
        return QStringLiteral("SEVERE");
    }
    return QStringLiteral("INFO");
}

FaultwickLogger::FaultwickLogger(const QString& area) : name_(QStringLiteral("faultwick.") + area) {
    // Registers the category at construction rather than at the first line; area "ws.service"
    // gives "faultwick.ws.service".
    categoryFor(name_);
}

void FaultwickLogger::fine(const QString& message) const {
    log(LogLevel::Fine, message);
}

void FaultwickLogger::info(const QString& message) const {
    log(LogLevel::Info, message);
}

void FaultwickLogger::warning(const QString& message, const QString& error,
                              const QString& stackTrace) const {
    log(LogLevel::Warning, message, error, stackTrace);
}

void FaultwickLogger::severe(const QString& message, const QString& error,
                             const QString& stackTrace) const {
    log(LogLevel::Severe, message, error, stackTrace);
}

void FaultwickLogger::log(LogLevel level, const QString& message, const QString& error,
                          const QString& stackTrace) const {
    const QLoggingCategory& category = categoryFor(name_);
    QString text = message;
    // A trace passed with a fine or info line is left out of the Qt text but still reaches the
    // sinks in the record. The error string goes to the sinks only.
    if (!stackTrace.isEmpty() && level >= LogLevel::Warning) {
        text += QLatin1Char('\n') + stackTrace;
    }
    switch (level) {
    case LogLevel::Fine:
        qCDebug(category).noquote() << text;
        break;
    case LogLevel::Info:
        qCInfo(category).noquote() << text;
        break;
    case LogLevel::Warning:
        qCWarning(category).noquote() << text;
        break;
    case LogLevel::Severe:
        qCCritical(category).noquote() << text;
        break;
    }

    // Copy the sinks under the lock and call them without it. A sink may then log, or add and
    // remove sinks, where holding the non-recursive mutex would deadlock. A sink removed meanwhile
    // by another thread can still receive this line.
    std::vector<Sink> sinks;
    {
        auto& reg = registry();
        std::lock_guard lock(reg.mutex);
        sinks.reserve(reg.sinks.size());
        for (const auto& entry : reg.sinks) {
            sinks.push_back(entry.second);
        }
    }
    if (sinks.empty()) {
        return;
    }
    const LogRecord record{name_, level, message, error, stackTrace};
    for (const auto& sink : sinks) {
        sink(record);
    }
}

int FaultwickLogger::addSink(Sink sink) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    // Ids start at 1 and are not reused after removal, so an old id cannot remove a newer sink.
    const int id = reg.nextSinkId++;
    reg.sinks.emplace_back(id, std::move(sink));
    return id;
}

void FaultwickLogger::removeSink(int id) {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    // An unknown id matches nothing and leaves the list as it is.
    std::erase_if(reg.sinks, [id](const auto& entry) { return entry.first == id; });
}

} // namespace faultwick
