#pragma once

#include "features/token_management/presentation/providers/token_wallet_providers.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The wallet's real providers over virtual time: every wait of the fixed data is advanced.
class TokenWalletFixture : public ::testing::Test {
protected:
    void SetUp() override { container = std::make_unique<ProviderContainer>(&time); }
    void TearDown() override {
        subscriptions.clear();
        container.reset();
    }

    // Keeps an auto-disposed provider alive, as a screen watching it does.
    template <class P> void watch(const P& provider) {
        subscriptions.push_back(container->listen(provider, [] {}));
    }

    // The ledger as loaded, after its 300 ms answer.
    QList<TokenTransaction> loadedLedger() {
        watch(tokenTransactionsProvider);
        time.advance(300);
        const auto& state = container->read(tokenTransactionsProvider).state();
        EXPECT_TRUE(state.hasValue());
        return state.hasValue() ? state.value() : QList<TokenTransaction>{};
    }

public:
    VirtualTimeSource time;
    std::unique_ptr<ProviderContainer> container;
    std::vector<ProviderSubscription> subscriptions;
};
