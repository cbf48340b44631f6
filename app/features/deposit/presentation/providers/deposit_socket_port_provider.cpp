/*
 * Turns the deposit channel's events into invalidations on the provider container. The port holds
 * no data of its own: each call marks the matching providers stale, and their builds do the
 * fetching.
 */
#include "core/socket/families/deposit_socket_port.h"

#include "features/deposit/presentation/providers/deposit_providers.h"
#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

namespace {

// The deposit channel's events refresh the wallet's providers; one nobody watches is left
// alone (the next watcher fetches afresh).
class DepositSocketPortImpl final : public DepositSocketPort {
public:
    explicit DepositSocketPortImpl(ProviderContainer& container) : container_(container) {}

    // Two separate providers hold the same request, one for the top-up flow and one for the detail
    // sheet, so both must be refreshed together.
    void invalidateRequest(const QString& requestId) override {
        container_.invalidate(depositRequestProvider(requestId));
        container_.invalidate(depositRequestDetailProvider(requestId));
    }
    void invalidateRequests() override { container_.invalidate(depositRequestsProvider); }
    void invalidateBalance() override { container_.invalidate(depositBalanceProvider); }
    void invalidateTransactions() override { container_.invalidate(depositTransactionsProvider); }

private:
    // A plain reference without ownership: the container must outlive every use of the port.
    ProviderContainer& container_;
};

} // namespace

const Provider<std::shared_ptr<DepositSocketPort>> depositSocketPortProvider(
    [](Ref& ref) -> std::shared_ptr<DepositSocketPort> {
        return std::make_shared<DepositSocketPortImpl>(ref.container());
    },
    {.name = "depositSocketPort"});
