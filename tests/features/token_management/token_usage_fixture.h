/*
 * Runs the token usage providers against a fake HTTP backend and a clock that the tests move by
 * hand. SetUp builds a container whose remote datasource talks to the harness's service, and
 * watch() keeps a provider listened to until TearDown. Tests register bodies built by page(),
 * drive the provider and then poll with until(), because replies arrive through the event loop
 * while waits such as the search delay follow h.time.
 */
#pragma once

#include "api_harness.h"

#include "features/token_management/data/datasources/token_usage_remote_datasource.h"
#include "features/token_management/presentation/providers/token_usage_list_notifier.h"
#include "features/token_management/presentation/providers/token_usage_providers.h"
#include "framework/state/provider_subscription.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <memory>
#include <vector>

// The token usage providers over the harness's API service (the fake backend on loopback)
// and its virtual time.
class TokenUsageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{tokenUsageRemoteDatasourceProvider.overrideWithValue(
                std::make_shared<TokenUsageRemoteDatasource>(*h.service))},
            &h.time);
    }
    void TearDown() override {
        // The subscriptions go first, since they came from the container that the next line
        // destroys.
        subscriptions.clear();
        container.reset();
    }

    template <class P> void watch(const P& provider) {
        subscriptions.push_back(container->listen(provider, [] {}));
    }

    // The 5000 is an upper limit, not a delay. A false result means the condition did not come
    // true in time, so callers wrap the call in ASSERT_TRUE.
    static bool until(const std::function<bool()>& done) { return spinUntil(done, 5000); }

    // A member row as the server sends it; `n` numbers the name and id.
    static QJsonObject memberRow(int n,
                                 const QJsonArray& usages = {QJsonObject{
                                     {"provider", "chatgpt"}, {"total", 1000}, {"used", 250}}}) {
        return QJsonObject{
            {"user", QJsonObject{{"id", QStringLiteral("u%1").arg(n)},
                                 {"name", QStringLiteral("Member %1").arg(n)},
                                 {"email", QStringLiteral("m%1@shwepyi.test").arg(n)}}},
            {"role", "Staff"},
            {"department", "Sales"},
            {"usages", usages}};
    }

    // A page of `count` rows numbered from `first`, with its paging figures.
    static QJsonObject page(int first, int count, int current, int last, int perPage, int total) {
        // The paging figures are taken as given and must fit the rows: page(31, 10, 3, 3, 15, 40)
        // is a last page with 30 rows before it.
        QJsonArray rows;
        for (int i = 0; i < count; ++i) {
            rows.append(memberRow(first + i));
        }
        return QJsonObject{{"data", rows},
                           {"meta", QJsonObject{{"current_page", current},
                                                {"last_page", last},
                                                {"per_page", perPage},
                                                {"total", total}}}};
    }

    int memberRequests() const {
        return int(h.backend.requestsTo("/token-usage/members", "GET").size());
    }

public:
    ApiHarness h;
    std::unique_ptr<ProviderContainer> container;
    std::vector<ProviderSubscription> subscriptions;
};
