#pragma once

#include "integrations/app_lifecycle.h"

#include <QtCore/qnamespace.h>

namespace faultwick {

// The lifecycle of the running QGuiApplication: Qt::ApplicationActive is "resumed",
// ApplicationInactive "inactive", ApplicationHidden "hidden", ApplicationSuspended "paused",
// and the application's aboutToQuit "detached". Follows the application from the first call
// that finds one (construction or ensureBinding()). UI thread only.
class QtAppLifecycle final : public AppLifecycle {
    Q_OBJECT
public:
    explicit QtAppLifecycle(QObject* parent = nullptr);

    std::optional<AppLifecycleState> state() const override;
    void ensureBinding() override;

    static AppLifecycleState fromQt(Qt::ApplicationState state);

private:
    // False while there is no QGuiApplication to follow.
    bool follow();

    bool following_ = false;
};

} // namespace faultwick
