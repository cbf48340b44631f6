#pragma once

#include <QApplication>

namespace faultwick {

// A QApplication that catches exceptions escaping event handlers, instead of letting them
// unwind through the event loop and end the process, and hands them to the framework-error
// handler (FrameworkErrorHook, which the library's "plimsen_error" integration captures).
// The event then counts as not handled. The host creates it in place of QApplication; with a
// plain QApplication such exceptions are not caught and the integration has nothing to see.
class ReportingApplication : public QApplication {
    Q_OBJECT
public:
    ReportingApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // "while delivering <event type> to <class> "<object name>"".
    static QString describeDelivery(const QObject* receiver, const QEvent* event);
};

} // namespace faultwick
