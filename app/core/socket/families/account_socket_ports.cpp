#include "core/socket/families/account_socket_ports.h"

namespace {

class UnavailableProfileSocketPort final : public ProfileSocketPort {
public:
    void invalidateProfile() override {}
};

class UnavailableGoogleCalendarSocketPort final : public GoogleCalendarSocketPort {
public:
    void invalidateConnection() override {}
};

} // namespace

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
