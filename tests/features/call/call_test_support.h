#pragma once

#include "api_harness.h"

#include "core/secure_store/in_memory_secure_store.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/presentation/session_providers.h"
#include "features/call/data/datasources/call_log_remote_datasource.h"
#include "features/call/data/datasources/voice_call_remote_datasource.h"
#include "features/call/data/repositories/call_log_repository_impl.h"
#include "features/call/data/repositories/voice_call_repository_impl.h"
#include "features/call/presentation/call_log_providers.h"
#include "features/call/presentation/voice_call_providers.h"
#include "json_fixture.h"
#include "silent_report_scope.h"
#include "test_env_path.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The JSON of tests/fixtures/call/<name>.
inline QJsonValue callFixture(const QString& name) {
    return jsonFixture(testEnvPath("CALL_FIXTURES_DIR"), name);
}

// The ids of a presence request, decoded ("user_ids[]" goes as "user_ids%5B%5D").
inline QStringList presenceIdsOf(const FakeHttpRequest& request) {
    QStringList ids;
    for (const auto& [key, value] : request.query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("user_ids[]")) {
            ids << value;
        }
    }
    return ids;
}

// Lets replies already on the loopback arrive without moving virtual time.
inline void settleCallLoopback() {
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// The fake backend on loopback, virtual time, and a session container whose call and call
// history clients go to the fake backend.
struct CallHarness {
    CallHarness()
        : container(
              {voiceCallRepositoryProvider.overrideWith(
                   [this](Ref&) -> std::shared_ptr<VoiceCallRepository> {
                       return std::make_shared<VoiceCallRepositoryImpl>(
                           std::make_shared<VoiceCallRemoteDatasource>(*api.service));
                   }),
               callLogRepositoryProvider.overrideWith(
                   [this](Ref&) -> std::shared_ptr<CallLogRepository> {
                       return std::make_shared<CallLogRepositoryImpl>(
                           std::make_shared<CallLogRemoteDatasource>(*api.service));
                   }),
               secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
               errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>())},
              &api.time) {}

    static Company company(const QString& id, bool pbx) {
        Company c;
        c.id = id;
        c.name = QStringLiteral("Company ") + id;
        c.isWazoConfigured = pbx;
        return c;
    }

    // Signs in "u-me" with `current` as the current company and `listed` as the list.
    void signIn(const Company& current, const QList<Company>& listed = {}) {
        SessionNotifier& session = container.read(sessionProvider);
        User user;
        user.id = QStringLiteral("u-me");
        user.name = QStringLiteral("Me");
        session.updateUser(user);
        session.updateCompanies(listed);
        session.updateCurrentCompany(current);
    }

    qsizetype requestsTo(const QString& path, const QByteArray& method = "GET") const {
        return api.backend.requestsTo(path, method).size();
    }

    ApiHarness api;
    ProviderContainer container;
};
