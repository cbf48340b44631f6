/*
 * Runs the deposit providers on datasources built over the harness's API service, with the
 * harness's clock handed to the container. SetUp overrides the two datasource providers, tests
 * read or watch through the container, and TearDown ends the watches before it drops the container
 * they were made on.
 */
#pragma once

#include "api_harness.h"

#include "features/deposit/data/datasources/deposit_remote_datasource.h"
#include "features/deposit/data/datasources/payment_provider_remote_datasource.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "framework/state/provider_subscription.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// The deposit providers over the harness's API service (the fake backend on loopback) and
// its virtual time.
class DepositFixture : public ::testing::Test {
protected:
    void SetUp() override {
        BaseAPIService* service = h.service.get();
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                depositRemoteDatasourceProvider.overrideWithValue(
                    std::make_shared<DepositRemoteDatasource>(*service)),
                paymentProviderRemoteDatasourceProvider.overrideWithValue(
                    std::make_shared<PaymentProviderRemoteDatasource>(*service)),
            },
            &h.time);
    }
    void TearDown() override {
        subscriptions.clear();
        container.reset();
    }

    // Keeps an auto-disposed provider alive, as a screen watching it does.
    template <class P> void watch(const P& provider) {
        subscriptions.push_back(container->listen(provider, [] {}));
    }

    static bool until(const std::function<bool()>& done) { return spinUntil(done, 5000); }

public:
    // Declared before the container, which is given a pointer to this clock: members are destroyed
    // in reverse order, so the clock outlives it even without TearDown.
    ApiHarness h;
    std::unique_ptr<ProviderContainer> container;
    std::vector<ProviderSubscription> subscriptions;
};
