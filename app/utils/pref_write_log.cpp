#include "utils/pref_write_log.h"

#include "core/logging/dev_log.h"

namespace {

QCoro::Task<void> watchWrite(QCoro::Task<bool> write, QString label, QString logName) {
    bool ok = false;
    try {
        ok = co_await write;
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        devLog(label + QStringLiteral(" failed"), logName);
    }
}

} // namespace

void logPrefWriteFailure(QCoro::Task<bool> write, QString label, QString logName) {
    // The watcher runs on after its task object is dropped here.
    watchWrite(std::move(write), std::move(label), std::move(logName));
}
