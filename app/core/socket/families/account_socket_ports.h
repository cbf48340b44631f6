#pragma once

#include "features/role_permission/domain/entities/role_detail.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What the profile, role and calendar families refresh. Each owning feature implements its
// port and defines its provider.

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

// Defined by the roles, profile and calendar features.
extern const Provider<std::shared_ptr<RoleSocketPort>> roleSocketPortProvider;
extern const Provider<std::shared_ptr<ProfileSocketPort>> profileSocketPortProvider;
extern const Provider<std::shared_ptr<GoogleCalendarSocketPort>> googleCalendarSocketPortProvider;
