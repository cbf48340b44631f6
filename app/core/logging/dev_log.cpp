/*
 * Prints developer log lines through Qt's info output, then hands each line to the registered
 * sinks, kept in one process-wide table.
 */
#include "core/logging/dev_log.h"

#include <QDebug>

#include <map>

namespace {

struct Sinks {
    std::map<int, DevLogSink> sinks;
    // Ids only grow, so removing the same id twice cannot hit a newer sink.
    int nextId = 1;
};

Sinks& sinks() {
    static Sinks s;
    return s;
}

} // namespace

void devLog(const QString& message, const QString& name) {
    if (name.isEmpty()) {
        qInfo().noquote() << message;
    } else {
        qInfo().noquote() << name + QStringLiteral(": ") + message;
    }
    // Copy first: a sink may remove itself while we iterate.
    const auto current = sinks().sinks;
    for (const auto& [id, sink] : current) {
        sink(name, message);
    }
}

int addDevLogSink(DevLogSink sink) {
    auto& s = sinks();
    const int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void removeDevLogSink(int id) {
    sinks().sinks.erase(id);
}
