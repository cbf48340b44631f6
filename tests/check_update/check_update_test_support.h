#pragma once

#include "fake_backend.h"
#include "update_state.h"
#include "utils/common/external_link_util.h"

#include "framework/async/virtual_time_source.h"

#include <QJsonObject>
#include <QStringList>

#include <functional>
#include <memory>

// The manifest paths this build asks for, below the backend and the legacy host.
inline const QString kBackendManifestPath =
    QStringLiteral("/api/apk_versions/com.tolvik.quorvane.linux.json");
inline const QString kLegacyManifestPath =
    QStringLiteral("/apk_versions/com.tolvik.quorvane.linux.json");
// The installed version the tests run as.
inline const QString kInstalledVersion = QStringLiteral("1.4.0");

// The JSON object of tests/fixtures/check_update/<name>.
QJsonObject updateManifestFixture(const QString& name);

// Runs the event loop (real I/O on loopback) until `done`, at most 5 s.
bool spinUntilUpdate(const std::function<bool()>& done);

// A backend serving both manifest folders, with the build settings pointing at it and
// the installed version set; both settings and the version are restored afterwards.
class UpdateBackendHarness {
public:
    UpdateBackendHarness();
    ~UpdateBackendHarness();

    // Serves `manifest` (or the status alone when it is empty) at `path`.
    void serve(const QString& path, int status, const QJsonObject& manifest = {});

    FakeBackend backend;
    VirtualTimeSource time;
};

// The desktop's link launcher replaced by one that records what it is asked to open.
// It answers `answer`, after `holdMs` of virtual time when set, or throws when asked.
class RecordingUpdateLauncher final : public ExternalLinkLauncher {
public:
    QCoro::Task<bool> launch(QUrl url) override;

    QStringList opened;
    bool answer = true;
    bool throws = false;
    std::int64_t holdMs = 0;
    VirtualTimeSource* time = nullptr;
};

// Installs a RecordingUpdateLauncher for the life of the object.
class InstalledUpdateLauncher {
public:
    InstalledUpdateLauncher();
    ~InstalledUpdateLauncher();

    RecordingUpdateLauncher& operator*() const { return *launcher_; }
    RecordingUpdateLauncher* operator->() const { return launcher_.get(); }

private:
    std::shared_ptr<RecordingUpdateLauncher> launcher_;
};

UpdateState availableUpdate(const QString& version, const QString& link, bool force = false);
