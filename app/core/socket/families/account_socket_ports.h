#pragma once

#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What the profile, role and calendar families refresh. Each owning feature implements its
// port; until it exists the family gets a stand-in that refreshes nothing.

// The current user's role detail as the role feature fetches it.
struct RoleDetail {
    QString id;
    QString name;
    QString slug;
    QStringList permissions;
    QString systemType;
    bool operator==(const RoleDetail&) const = default;
};

class RoleSocketPort {
public:
    virtual ~RoleSocketPort() = default;
    // Invalidates the current role and waits for it to be fetched again; nothing when the
    // fetch gives no role. Throws when the fetch fails.
    virtual QCoro::Task<std::optional<RoleDetail>> refetchCurrentRole() = 0;
};

class ProfileSocketPort {
public:
    virtual ~ProfileSocketPort() = default;
    // The own profile is fetched again when next read.
    virtual void invalidateProfile() = 0;
};

class GoogleCalendarSocketPort {
public:
    virtual ~GoogleCalendarSocketPort() = default;
    // The Google Calendar connection state is read again.
    virtual void invalidateConnection() = 0;
};

extern const Provider<std::shared_ptr<RoleSocketPort>> roleSocketPortProvider;
extern const Provider<std::shared_ptr<ProfileSocketPort>> profileSocketPortProvider;
extern const Provider<std::shared_ptr<GoogleCalendarSocketPort>> googleCalendarSocketPortProvider;
