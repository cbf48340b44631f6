#pragma once

#include "framework/state/provider.h"

#include <QString>

#include <memory>

// The count on the application's launcher icon.
class AppIconBadge {
public:
    virtual ~AppIconBadge() = default;
    virtual bool isSupported() = 0;
    // 0 hides the count.
    virtual void setCount(int count) = 0;
};

// The launcher-entry count on Linux: the "Update" signal of com.canonical.Unity.LauncherEntry
// that docks and panels (Plasma, Dash to Dock, Unity) follow for the application's desktop
// entry. Supported while the session bus answers; no listener means no badge, not an error.
class LauncherEntryBadge final : public AppIconBadge {
public:
    static constexpr char logName[] = "AppIconBadge";

    // `connectionName` names a connection of QDBusConnection (the session bus's by default);
    // `desktopEntry` is the desktop file name without ".desktop".
    LauncherEntryBadge(QString connectionName, QString desktopEntry);

    bool isSupported() override;
    void setCount(int count) override;

    // "application://<entry>.desktop".
    QString appUri() const;

private:
    QString connectionName_;
    QString desktopEntry_;
};

// The platform's badge; tests replace it.
extern const Provider<std::shared_ptr<AppIconBadge>> appIconBadgeServiceProvider;
