#include "core/socket/families/account_socket_ports.h"

namespace {

class UnavailableProfileSocketPort final : public ProfileSocketPort {
public:
    void invalidateProfile() override {}
};

} // namespace

const Provider<std::shared_ptr<ProfileSocketPort>> profileSocketPortProvider(
    [](Ref&) -> std::shared_ptr<ProfileSocketPort> {
        return std::make_shared<UnavailableProfileSocketPort>();
    },
    {.name = "profileSocketPort"});
