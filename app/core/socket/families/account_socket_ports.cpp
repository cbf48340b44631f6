#include "core/socket/families/account_socket_ports.h"

namespace {

// No role feature yet: the refetch gives no role, so the company keeps its role.
class UnavailableRoleSocketPort final : public RoleSocketPort {
public:
    QCoro::Task<std::optional<RoleDetail>> refetchCurrentRole() override { co_return std::nullopt; }
};

class UnavailableProfileSocketPort final : public ProfileSocketPort {
public:
    void invalidateProfile() override {}
};

class UnavailableGoogleCalendarSocketPort final : public GoogleCalendarSocketPort {
public:
    void invalidateConnection() override {}
};

} // namespace

const Provider<std::shared_ptr<RoleSocketPort>> roleSocketPortProvider(
    [](Ref&) -> std::shared_ptr<RoleSocketPort> {
        return std::make_shared<UnavailableRoleSocketPort>();
    },
    {.name = "roleSocketPort"});

const Provider<std::shared_ptr<ProfileSocketPort>> profileSocketPortProvider(
    [](Ref&) -> std::shared_ptr<ProfileSocketPort> {
        return std::make_shared<UnavailableProfileSocketPort>();
    },
    {.name = "profileSocketPort"});

const Provider<std::shared_ptr<GoogleCalendarSocketPort>> googleCalendarSocketPortProvider(
    [](Ref&) -> std::shared_ptr<GoogleCalendarSocketPort> {
        return std::make_shared<UnavailableGoogleCalendarSocketPort>();
    },
    {.name = "googleCalendarSocketPort"});
