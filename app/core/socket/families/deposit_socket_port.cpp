/*
 * Provides a deposit port whose four refresh calls do nothing, so the deposit handlers can read
 * the provider and call the result without a null check.
 */
#include "core/socket/families/deposit_socket_port.h"

namespace {

class UnavailableDepositSocketPort final : public DepositSocketPort {
public:
    void invalidateRequest(const QString&) override {}
    void invalidateRequests() override {}
    void invalidateBalance() override {}
    void invalidateTransactions() override {}
};

} // namespace

const Provider<std::shared_ptr<DepositSocketPort>> depositSocketPortProvider(
    [](Ref&) -> std::shared_ptr<DepositSocketPort> {
        return std::make_shared<UnavailableDepositSocketPort>();
    },
    {.name = "depositSocketPort"});
