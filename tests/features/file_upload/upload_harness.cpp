/*
 * Supplies the surroundings the upload tests run in: a repository with a fixed device id,
 * overrides that lead the app's settings, session and device lookup to a fake backend, and
 * scripted replies for the init and upload requests. The overrides are global to the process, so
 * the wiring has to exist before an uploader is built and clears them when it is destroyed.
 */
#include "upload_harness.h"

#include "core/device/device_bootstrap.h"
#include "core/network/session_links.h"
#include "shared/env.h"

QCoro::Task<QString> FixedDeviceRepository::getDeviceId() {
    // A copy: co_return of a member would move it out.
    const QString id = id_;
    co_return id;
}

QCoro::Task<DeviceInfo> FixedDeviceRepository::getDeviceInfo() {
    const DeviceInfo info{id_, DevicePlatform::desktop, QStringLiteral("test machine")};
    co_return info;
}

QCoro::Task<QString> FixedDeviceRepository::getDeviceName() {
    co_return QStringLiteral("test machine");
}

// The token store is shared with the installed links, so signOut() on this object also empties
// what the app sees. Two wirings must not overlap, since the first one destroyed removes the
// overrides of both.
UploadWiring::UploadWiring(FakeBackend& backend)
    : tokens(std::make_shared<InMemoryTokenStore>(QString::fromLatin1(token))) {
    // The API address has a path; the uploader uses only its origin.
    Env::setOverrideForTesting(QStringLiteral("DEFAULT_URL"), backend.httpBaseUrl() + "/api/v1");
    Env::setOverrideForTesting(QStringLiteral("TOLVIK_UPLOAD_SERVER_URL"),
                               backend.httpBaseUrl() + QStringLiteral("/files"));
    Env::setOverrideForTesting(QStringLiteral("X_API_KEY"), QString::fromLatin1(apiKey));
    SessionLinks links = SessionLinks::standIns();
    links.tokenStore = tokens;
    SessionLinks::install(links);
    DeviceBootstrap::setInstanceForTesting(
        std::make_shared<FixedDeviceRepository>(QString::fromLatin1(deviceId)));
}

UploadWiring::~UploadWiring() {
    DeviceBootstrap::setInstanceForTesting(nullptr);
    SessionLinks::install(SessionLinks::standIns());
    // Clears every override, including those a test has set for itself.
    Env::clearOverridesForTesting();
}

QJsonObject ScriptedUploadServer::session(int n) {
    return QJsonObject{
        {"upload_id", QStringLiteral("up-%1").arg(n)},
        {"jti", QStringLiteral("jti-%1").arg(n)},
        {"jwt", QStringLiteral("jwt-%1").arg(n)},
        {"disk", "local"},
        {"expires_at", "2026-12-17T10:00:00Z"},
        {"url", QStringLiteral("http://files.test/u/%1.bin").arg(n)},
        {"signed_url",
         QStringLiteral("http://files.test/u/%1.bin?expires=1&signature=s3cr3t").arg(n)},
        {"signed_url_expires_in", 900}};
}

// The handlers capture this object, so it must not be copied or moved away while the backend can
// still call them.
ScriptedUploadServer::ScriptedUploadServer(FakeBackend& backend) {
    initReply = [](int n) { return FakeHttpReply::json(200, session(n)); };
    uploadReply = [](int n, const FakeHttpRequest&) {
        return FakeHttpReply::json(
            200, QJsonObject{{"upload_id", QStringLiteral("up-%1").arg(n)}, {"status", "stored"}});
    };
    backend.on("POST", QString::fromLatin1(UploadWiring::initPath),
               [this](const FakeHttpRequest&) { return initReply(++inits); });
    backend.on("POST", QString::fromLatin1(UploadWiring::uploadPath),
               [this](const FakeHttpRequest& request) { return uploadReply(++uploads, request); });
}
