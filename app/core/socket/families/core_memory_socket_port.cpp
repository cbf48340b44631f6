#include "core/socket/families/core_memory_socket_port.h"

namespace {

// The announcement feature is not built yet: there is no queue to fetch.
class UnavailableCoreMemorySocketPort final : public CoreMemorySocketPort {
public:
    void loadPendingForcedIfNeeded() override {}
};

} // namespace

const Provider<std::shared_ptr<CoreMemorySocketPort>> coreMemorySocketPortProvider(
    [](Ref&) -> std::shared_ptr<CoreMemorySocketPort> {
        return std::make_shared<UnavailableCoreMemorySocketPort>();
    },
    {.name = "coreMemorySocketPort"});
