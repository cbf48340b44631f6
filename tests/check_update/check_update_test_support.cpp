/*
 * Points the update check at a loopback backend and replaces the desktop's link launcher with a
 * recording one. Both work through process-wide settings, so the constructors install them and the
 * destructors take them away again.
 */
#include "check_update_test_support.h"

#include "json_fixture.h"
#include "shared/env.h"

#include "framework/async/coro.h"
#include "test_env_path.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>

QJsonObject updateManifestFixture(const QString& name) {
    return jsonFixture(testEnvPath("CHECK_UPDATE_FIXTURES_DIR"), name).toObject();
}

bool spinUntilUpdate(const std::function<bool()>& done) {
    return asyncdetail::spinEventLoopUntil(done, 5000);
}

UpdateBackendHarness::UpdateBackendHarness() {
    if (!backend.start()) {
        ADD_FAILURE() << backend.errorString().toStdString();
    }
    Env::setOverrideForTesting(QStringLiteral("UPDATE_BACKEND_HOST"), backend.httpBaseUrl());
    Env::setOverrideForTesting(QStringLiteral("UPDATE_CDN_HOST"), backend.httpBaseUrl());
    QCoreApplication::setApplicationVersion(kInstalledVersion);
}

UpdateBackendHarness::~UpdateBackendHarness() {
    Env::clearOverridesForTesting();
    QCoreApplication::setApplicationVersion(QString());
}

void UpdateBackendHarness::serve(const QString& path, int status, const QJsonObject& manifest) {
    // An empty object selects the bare-status reply whatever the status is, so a manifest of {}
    // cannot be served through this method.
    if (manifest.isEmpty()) {
        backend.on("GET", path, [status](const FakeHttpRequest&) {
            return FakeHttpReply::json(status, QJsonObject{{"message", "not here"}});
        });
    } else {
        backend.onJson("GET", path, status, manifest);
    }
}

// The link is recorded before anything else, so `opened` also counts launches that are still held,
// refused or about to throw. With holdMs at 50 the coroutine waits until the test moves `time` by
// 50; without a clock or a hold it runs straight through.
QCoro::Task<bool> RecordingUpdateLauncher::launch(QUrl url) {
    opened.append(url.toString());
    if (holdMs > 0 && time) {
        QCoro::Task<void> hold = delay(*time, holdMs);
        co_await hold;
    }
    if (throws) {
        throw std::runtime_error("no browser here");
    }
    co_return answer;
}

InstalledUpdateLauncher::InstalledUpdateLauncher()
    : launcher_(std::make_shared<RecordingUpdateLauncher>()) {
    ExternalLinkUtil::setLauncher(launcher_);
}

InstalledUpdateLauncher::~InstalledUpdateLauncher() {
    ExternalLinkUtil::setLauncher(nullptr);
}

UpdateState availableUpdate(const QString& version, const QString& link, bool force) {
    return UpdateAvailable{CheckUpdateDataModel{link, version, force}};
}
