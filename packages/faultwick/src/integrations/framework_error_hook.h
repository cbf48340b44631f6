#pragma once

#include "client/stack_trace.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace faultwick {

// An error that the UI toolkit caught on the application's behalf: an exception that escaped
// an event handler (ReportingApplication::notify) or any other place that reports here.
struct FrameworkErrorDetails {
    std::exception_ptr exception;
    // Where the toolkit caught it, e.g. "Qt event dispatch"; may be empty.
    QString library;
    // What the toolkit was doing, e.g. "while delivering QEvent::MouseButtonPress to ...".
    std::optional<QString> context;
    // The stack of the error, when known; the catching code's stack is used otherwise.
    std::optional<StackTrace> stack;
};

// The process-wide framework-error handler, the toolkit's counterpart of an "on error" slot.
// report() calls the current handler; before anyone sets one it is presentError(), which
// writes a warning. Handlers may run on any thread that delivers events.
class FrameworkErrorHook {
public:
    using Handler = std::function<void(const FrameworkErrorDetails&)>;

    FrameworkErrorHook() = delete;

    static Handler handler();
    // An empty handler restores presentError().
    static void setHandler(Handler handler);
    static void report(const FrameworkErrorDetails& details);

    // The toolkit's own reporting: one qWarning line with the library, the context and the
    // error's type and text.
    static void presentError(const FrameworkErrorDetails& details);
};

} // namespace faultwick
