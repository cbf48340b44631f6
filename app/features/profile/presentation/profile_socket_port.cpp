/*
 * Links the account socket to the profile state: a pushed profile change ends as an invalidation
 * of fetchProfileProvider. Callers get the port as an interface from its provider and need not
 * know the profile providers.
 */
#include "core/socket/families/account_socket_ports.h"
#include "features/profile/presentation/providers/profile_providers.h"

#include "framework/state/provider_container.h"

namespace {

// "UserProfileUpdated": every screen that shows the profile reads it again.
class ProfileFeatureSocketPort final : public ProfileSocketPort {
public:
    explicit ProfileFeatureSocketPort(ProviderContainer& container) : container_(container) {}
    void invalidateProfile() override { container_.invalidate(fetchProfileProvider); }

private:
    // Held by reference, so the container has to outlive the port.
    ProviderContainer& container_;
};

} // namespace

const Provider<std::shared_ptr<ProfileSocketPort>> profileSocketPortProvider(
    [](Ref& ref) -> std::shared_ptr<ProfileSocketPort> {
        return std::make_shared<ProfileFeatureSocketPort>(ref.container());
    },
    {.name = "profileSocketPort"});
