/*
 * Puts a catch-all around Qt's event delivery. notify() lets QApplication deliver the event and,
 * if a handler throws, reports the exception with a text from describeDelivery() and returns
 * false.
 */
#include "integrations/reporting_application.h"

#include "integrations/framework_error_hook.h"

#include <QEvent>
#include <QMetaEnum>

namespace faultwick {

ReportingApplication::ReportingApplication(int& argc, char** argv) : QApplication(argc, argv) {
}

bool ReportingApplication::notify(QObject* receiver, QEvent* event) {
    try {
        // An event sent from inside a handler passes through here again, so its exception is
        // caught at the inner call and the outer handler carries on.
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The throwing frames are gone by now; the handler takes the stack from here.
        FrameworkErrorHook::report({std::current_exception(), QStringLiteral("Qt event dispatch"),
                                    describeDelivery(receiver, event), std::nullopt});
    }
    return false;
}

QString ReportingApplication::describeDelivery(const QObject* receiver, const QEvent* event) {
    const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
    // The key is null for a type the enum does not name, such as a registered user type; 1001 then
    // reads "QEvent(1001)".
    const char* typeKey = event ? types.valueToKey(event->type()) : nullptr;
    const QString type = typeKey ? QStringLiteral("QEvent::") + QLatin1String(typeKey)
                         : event ? QStringLiteral("QEvent(%1)").arg(int(event->type()))
                                 : QStringLiteral("no event");
    QString target = QStringLiteral("no receiver");
    if (receiver) {
        target = QLatin1String(receiver->metaObject()->className());
        if (!receiver->objectName().isEmpty()) {
            target += QStringLiteral(" \"%1\"").arg(receiver->objectName());
        }
    }
    return QStringLiteral("while delivering %1 to %2").arg(type, target);
}

} // namespace faultwick
