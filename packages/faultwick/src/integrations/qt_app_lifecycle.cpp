/*
 * Translates Qt's application state and quit signals into AppLifecycleState changes. follow()
 * makes the connections once, from the constructor or later through ensureBinding(), which throws
 * while there is still no application. state() asks Qt directly and does not depend on the
 * connections.
 */
#include "integrations/qt_app_lifecycle.h"

#include <QGuiApplication>

#include <stdexcept>

namespace faultwick {

QtAppLifecycle::QtAppLifecycle(QObject* parent) : AppLifecycle(parent) {
    follow();
}

std::optional<AppLifecycleState> QtAppLifecycle::state() const {
    // The cast fails for a plain QCoreApplication as well as for none at all.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return std::nullopt;
    }
    return fromQt(QGuiApplication::applicationState());
}

void QtAppLifecycle::ensureBinding() {
    if (!follow()) {
        throw std::logic_error("no QGuiApplication: the UI toolkit's binding is not initialised");
    }
}

AppLifecycleState QtAppLifecycle::fromQt(Qt::ApplicationState state) {
    switch (state) {
    case Qt::ApplicationActive:
        return AppLifecycleState::Resumed;
    case Qt::ApplicationInactive:
        return AppLifecycleState::Inactive;
    case Qt::ApplicationHidden:
        return AppLifecycleState::Hidden;
    case Qt::ApplicationSuspended:
        return AppLifecycleState::Paused;
    }
    return AppLifecycleState::Inactive;
}

bool QtAppLifecycle::follow() {
    // A second pair of connections would emit each change twice.
    if (following_) {
        return true;
    }
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // The flag stays false, so a later call can try again.
    if (!application) {
        return false;
    }
    following_ = true;
    connect(application, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { emit stateChanged(fromQt(state)); });
    // Detached has no counterpart in Qt::ApplicationState, so fromQt() never yields it.
    connect(application, &QCoreApplication::aboutToQuit, this,
            [this] { emit stateChanged(AppLifecycleState::Detached); });
    return true;
}

} // namespace faultwick
