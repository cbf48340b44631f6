/*
 * Connects the socket layer to the forced-read queue: the provider at the bottom hands out a port
 * whose one method starts a load on the notifier and names the socket event as its trigger.
 */
#include "core/socket/families/core_memory_socket_port.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

namespace {

// NewCompanyMemory on the member's channel: the forced-read queue is fetched again.
class PendingForcedSocketPort final : public CoreMemorySocketPort {
public:
    explicit PendingForcedSocketPort(ProviderContainer& container) : container_(container) {}

    void loadPendingForcedIfNeeded() override {
        // Nobody awaits this task. A QCoro task starts at once and runs on after its handle is
        // gone.
        QCoro::Task<void> loading =
            container_.read(pendingForcedNotifierProvider)
                .loadIfNeeded(PendingForcedNotifier::Trigger::newCompanyMemory);
        Q_UNUSED(loading);
    }

private:
    ProviderContainer& container_;
};

} // namespace

const Provider<std::shared_ptr<CoreMemorySocketPort>> coreMemorySocketPortProvider(
    [](Ref& ref) -> std::shared_ptr<CoreMemorySocketPort> {
        return std::make_shared<PendingForcedSocketPort>(ref.container());
    },
    {.name = "coreMemorySocketPort"});
