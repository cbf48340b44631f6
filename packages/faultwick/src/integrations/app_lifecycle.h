#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace faultwick {

// The application's lifecycle as the library speaks of it.
enum class AppLifecycleState { Resumed, Inactive, Hidden, Paused, Detached };

// "resumed", "inactive", "hidden", "paused" or "detached".
QString appLifecycleStateName(AppLifecycleState state);

// The UI toolkit's application lifecycle: its current state and its changes. The start uses
// the Qt one (QtAppLifecycle); tests drive their own.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // None while the state is not known (no GUI application yet).
    virtual std::optional<AppLifecycleState> state() const = 0;
    // Throws std::logic_error when the toolkit's binding does not exist yet, so nobody would
    // ever be told of a change.
    virtual void ensureBinding() = 0;

signals:
    void stateChanged(faultwick::AppLifecycleState state);
};

} // namespace faultwick
