#pragma once

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "fake_keyword_server.h"
#include "socket_harness.h"
#include "test_dirs.h"
#include "utils/shared_pref_utils.h"

#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

class AiMentionRepository;
struct MentionableKeyword;

// The names, in order.
QStringList keywordNames(const QList<MentionableKeyword>& keywords);
class MentionableKeywordsLocalDataSource;

// The keyword providers in a container over a fake backend on loopback: the real
// repository over the REST data source pointed at the backend, a real database file and
// preference file in a temporary folder, the harness's socket service, virtual time and a
// signed-in user "u1" of company "c1" (switchCompany changes it).
class AiMentionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T> static T awaitCall(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 15000);
        if (!result) {
            throw std::runtime_error("the call did not finish");
        }
        if constexpr (!std::is_void_v<T>) {
            return std::move(*result);
        }
    }
    int requestCount(const QString& path) const { return int(h.backend.requestsTo(path).size()); }

    std::shared_ptr<AiMentionRepository> repository();
    std::shared_ptr<MentionableKeywordsLocalDataSource> local();
    void switchCompany(const QString& companyId);
    // Connects the socket and subscribes the user's private channel.
    void connectSocket();
    // Client events "client-mentionable-keywords-check" the backend received.
    int checkEvents();

    // Added to the container's overrides by SetUp.
    std::vector<ProviderOverride> extraOverrides;

    TestDirs dirs;
    SocketHarness h;
    std::unique_ptr<FakeKeywordServer> server;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::shared_ptr<AppDatabase> db;
    std::unique_ptr<BaseAPIService> api;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<ProviderSubscription> family;
};
