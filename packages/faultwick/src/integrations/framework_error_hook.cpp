/*
 * Keeps one replaceable error handler for the whole process behind a mutex. report() takes a copy
 * of the handler through handler() and calls it with the lock released, while presentError()
 * stands in whenever the slot is empty.
 */
#include "integrations/framework_error_hook.h"

#include "client/caught_error.h"

#include <QDebug>

#include <mutex>

namespace faultwick {

namespace {

struct Slot {
    std::mutex mutex;
    FrameworkErrorHook::Handler handler;
};

// Built on first use, so the hook also works from static initialisers in other files.
Slot& slot() {
    static Slot instance;
    return instance;
}

} // namespace

FrameworkErrorHook::Handler FrameworkErrorHook::handler() {
    std::lock_guard lock(slot().mutex);
    // Never returns an empty function, so callers can save it and call it later as the previous
    // handler.
    return slot().handler ? slot().handler : Handler(&FrameworkErrorHook::presentError);
}

void FrameworkErrorHook::setHandler(Handler handler) {
    std::lock_guard lock(slot().mutex);
    slot().handler = std::move(handler);
}

void FrameworkErrorHook::report(const FrameworkErrorDetails& details) {
    // Called outside the lock: a handler may report again or replace itself.
    const Handler current = handler();
    current(details);
}

void FrameworkErrorHook::presentError(const FrameworkErrorDetails& details) {
    const CaughtError caught = CaughtError::from(details.exception);
    // With an empty library and the context "while painting", the line ends in " (while painting)"
    // and starts "[FrameworkError] the toolkit caught".
    qWarning().noquote() << QStringLiteral("[FrameworkError] %1 caught %2: %3%4")
                                .arg(details.library.isEmpty() ? QStringLiteral("the toolkit")
                                                               : details.library,
                                     caught.type, caught.text,
                                     details.context ? QStringLiteral(" (%1)").arg(*details.context)
                                                     : QString());
}

} // namespace faultwick
