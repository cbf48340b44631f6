#pragma once

#include "core/device/device_repository.h"
#include "core/network/in_memory_token_store.h"
#include "fake_backend.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

// The device identifier a test machine reports.
class FixedDeviceRepository final : public DeviceRepository {
public:
    explicit FixedDeviceRepository(QString id) : id_(std::move(id)) {}
    QCoro::Task<QString> getDeviceId() override;
    QCoro::Task<DeviceInfo> getDeviceInfo() override;
    QCoro::Task<QString> getDeviceName() override;
    DevicePlatform getPlatform() const override { return DevicePlatform::desktop; }

private:
    QString id_;
};

// Points the app's upload wiring at a fake backend for its lifetime: the API address and
// the upload server (below "/files") from the build settings, the API key, the session's
// token (through the installed session links) and the device identifier.
class UploadWiring {
public:
    static constexpr char apiKey[] = "upload-test-api-key";
    static constexpr char deviceId[] = "device-uploads-1";
    static constexpr char token[] = "session-token-1";
    static constexpr char uploadPath[] = "/files/upload";
    static constexpr char initPath[] = "/api/uploads/init";

    explicit UploadWiring(FakeBackend& backend);
    ~UploadWiring();
    UploadWiring(const UploadWiring&) = delete;
    UploadWiring& operator=(const UploadWiring&) = delete;

    void signOut() { tokens->clear(); }

    std::shared_ptr<InMemoryTokenStore> tokens;
};

// A scripted upload server on the fake backend: each init mints "jwt-<n>" for upload
// "up-<n>"; the upload answers with that id. Either reply can be replaced.
struct ScriptedUploadServer {
    explicit ScriptedUploadServer(FakeBackend& backend);

    // The init reply for a session number (1 for the first init).
    std::function<FakeHttpReply(int session)> initReply;
    // The upload reply for a session number.
    std::function<FakeHttpReply(int session, const FakeHttpRequest& request)> uploadReply;

    static QJsonObject session(int n);

    int inits = 0;
    int uploads = 0;
};
