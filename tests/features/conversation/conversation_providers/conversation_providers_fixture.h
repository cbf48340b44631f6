#pragma once

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "socket_harness.h"
#include "test_dirs.h"
#include "utils/shared_pref_utils.h"

#include "framework/state/provider_container.h"

#include <QJsonValue>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

// The JSON of tests/fixtures/conversation/conversation_providers/<name>.
QJsonValue conversationProvidersFixture(const QString& name);

// The conversation providers in a container over a fake backend on loopback: the real
// repositories over REST data sources pointed at the backend, real database and
// preference files in a temporary folder, the harness's socket service, virtual time and
// a signed-in user "u1".
class ConversationProvidersTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T> static T awaitCall(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 15000);
        if (!result) {
            throw std::runtime_error("the call did not finish");
        }
        return std::move(*result);
    }
    int requestCount(const QString& path) const { return int(h.backend.requestsTo(path).size()); }

    // Added to the container's overrides by SetUp.
    std::vector<ProviderOverride> extraOverrides;

    TestDirs dirs;
    SocketHarness h;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::shared_ptr<AppDatabase> db;
    std::unique_ptr<BaseAPIService> api;
    std::unique_ptr<ProviderContainer> container;
};
