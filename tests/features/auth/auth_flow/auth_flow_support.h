/*
 * Provides a complete signed-out device for the auth flow tests, with recorders in place of the
 * secure store, push service and local stores. The secure store, the push service and the store
 * clearers append to one shared log, so a test can check the order of steps across them.
 * AuthFlowHarness wires the recorders into a provider container, uses the real auth repository
 * against the fake server, and starts the session restore before the test body runs. Public fields
 * on the harness and the recorders set delays, refusals and unsaved work.
 */
#pragma once

#include "api_harness.h"
#include "core/cleaners/local_data_stores.h"
#include "core/device/device_repository.h"
#include "core/push/pushy_service.h"
#include "core/secure_store/secure_store.h"
#include "core/secure_store/secure_token_store.h"
#include "core/session/session_scope_controller.h"
#include "core/socket/reverb_providers.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/data/remote/auth_repository_impl.h"
#include "features/auth/data/remote/auth_repository_provider.h"
#include "features/auth/presentation/session_providers.h"
#include "features/meeting_minute/presentation/providers/transcript_draft_providers.h"
#include "json_fixture.h"
#include "shared/env.h"
#include "silent_report_scope.h"
#include "test_dirs.h"
#include "test_env_path.h"
#include "utils/shared_pref_utils.h"

#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// A fixture whose top level is not an object comes back as an empty object, not as an error.
inline QJsonObject flowFixture(const char* name) {
    return jsonFixture(testEnvPath("AUTH_FLOW_FIXTURES_DIR"), QLatin1String(name)).toObject();
}

// What happened, in order, across the stores, the push service and the server.
using EventLog = std::shared_ptr<QStringList>;

// Keeps values in memory and logs changes, but not reads. A test can fill the map directly to
// prepare stored values without leaving entries in the log.
class RecordingSecureStore final : public SecureStore {
public:
    explicit RecordingSecureStore(EventLog log) : log_(std::move(log)) {}
    QCoro::Task<std::optional<QString>> read(QString key) override {
        co_return values.contains(key) ? std::optional<QString>(values.value(key)) : std::nullopt;
    }
    // The start is counted before any wait or refusal, while the log entry and the value come only
    // after success. A refused write therefore raises writesStarted by one and leaves the log and
    // the map untouched.
    QCoro::Task<void> write(QString key, QString value) override {
        ++writesStarted;
        // A keyring that first asks the user, or a busy service, answers late.
        if (time && writeDelayMs > 0) {
            QCoro::Task<void> waiting = delay(*time, writeDelayMs);
            co_await waiting;
        }
        // Read after the delay, so a test can still change the outcome while a write is waiting.
        if (refuseWrites) {
            throw SecureStoreError("write of \"" + key.toStdString() + "\" failed: locked");
        }
        log_->append(QStringLiteral("secure write ") + key);
        values.insert(key, value);
    }
    // The removal is logged even when the key was not stored.
    QCoro::Task<void> remove(QString key) override {
        log_->append(QStringLiteral("secure remove ") + key);
        values.remove(key);
        co_return;
    }
    QMap<QString, QString> values;
    // Not owned, and null by default. A write is delayed only when this is set and writeDelayMs is
    // above zero, so setting the delay alone has no effect.
    TimeSource* time = nullptr;
    std::int64_t writeDelayMs = 0;
    bool refuseWrites = false;
    int writesStarted = 0;

private:
    EventLog log_;
};

class RecordingPush final : public PushyService {
public:
    explicit RecordingPush(EventLog log) : log_(std::move(log)) {}
    void init() override {}
    // The log entry is made before the token is returned, so a registration that yields no token
    // is still visible. Setting token to nullopt produces that case.
    QCoro::Task<std::optional<QString>> register_() override {
        log_->append(QStringLiteral("push register"));
        co_return token;
    }
    std::optional<QString> token = QStringLiteral("push-token-9");

private:
    EventLog log_;
};

class RecordingScopeController final : public SessionScopeController {
public:
    void reset() override { ++resets; }
    int resets = 0;
};

// Counts the offers asked for again; the count outlives the container that owns it.
struct DraftReoffers {
    int reoffers = 0;
};
// The container creates and owns this notifier, so the count is kept in a shared object that the
// harness can read directly.
class RecordingDraftRestore final : public TranscriptDraftRestoreNotifier {
public:
    explicit RecordingDraftRestore(std::shared_ptr<DraftReoffers> count)
        : count_(std::move(count)) {}
    QCoro::Task<void> reoffer() override {
        ++count_->reoffers;
        co_return;
    }

private:
    std::shared_ptr<DraftReoffers> count_;
};

class FixedDevice final : public DeviceRepository {
public:
    QCoro::Task<QString> getDeviceId() override { co_return QStringLiteral("machine-77"); }
    QCoro::Task<DeviceInfo> getDeviceInfo() override {
        co_return DeviceInfo{QStringLiteral("machine-77"), DevicePlatform::desktop,
                             QStringLiteral("Workstation")};
    }
    QCoro::Task<QString> getDeviceName() override { co_return QStringLiteral("Workstation"); }
    DevicePlatform getPlatform() const override { return DevicePlatform::desktop; }
};

// A device: a preference file, a secure store, the fake server and the local stores whose
// clearing is recorded by name, all behind one session container on virtual time.
struct AuthFlowHarness {
    // The order matters: the preferences are initialised and published as the shared instance
    // before the container is built, and the session is restored last, once every override is in
    // place.
    AuthFlowHarness() {
        Env::setOverrideForTesting(QStringLiteral("SH_ENCRYPT_KEY"),
                                   QStringLiteral("0123456789abcdef"));
        prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
        runTask(prefs->init());
        SharedPrefUtils::setInstance(prefs);
        secure = std::make_shared<RecordingSecureStore>(log);
        push = std::make_shared<RecordingPush>(log);
        scopeController = std::make_shared<RecordingScopeController>();
        drafts = std::make_shared<DraftReoffers>();
        repository = std::make_shared<AuthRepositoryImpl>(
            *api.service, std::make_shared<FixedDevice>(), api.time, prefs);
        // Everything given here replaces the provider's usual value. The socket service is an
        // empty pointer, so the flows run without one, and the container's timers follow the
        // harness's virtual time.
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                secureStoreProvider.overrideWithValue(secure),
                errorReportScopeProvider.overrideWithValue(
                    std::shared_ptr<ErrorReportScope>(std::make_shared<SilentReportScope>())),
                pushyServiceProvider.overrideWithValue(std::shared_ptr<PushyService>(push)),
                authRepositoryProvider.overrideWithValue(
                    std::shared_ptr<AuthRepository>(repository)),
                localDataStoresProvider.overrideWithValue(stores()),
                reverbServiceProvider.overrideWithValue(std::shared_ptr<ReverbService>()),
                sessionScopeControllerProvider.overrideWithValue(
                    std::shared_ptr<SessionScopeController>(scopeController)),
                transcriptDraftRestoreProvider.overrideWith(
                    [count = drafts] { return std::make_unique<RecordingDraftRestore>(count); }),
            },
            &api.time);
        // The secure store is still empty at this point, so this restore finds no stored values.
        // Whatever a test puts in the store comes later.
        container->read(sessionProvider).restoreSession();
    }
    // The container goes first, while the preference instance and the environment override still
    // exist for anything it tears down. Both are static state and would otherwise leak into the
    // next test.
    ~AuthFlowHarness() {
        container.reset();
        SharedPrefUtils::setInstance(nullptr);
        Env::clearOverridesForTesting();
    }

    // The closure holds the log by shared pointer and does not capture the harness, so it stays
    // valid wherever the store list is copied. For the name outbox it appends "clear outbox".
    StoreClearOperation recorder(const char* name) {
        EventLog events = log;
        const QString text = QStringLiteral("clear ") + QLatin1String(name);
        return [events, text]() -> QCoro::Task<void> {
            events->append(text);
            co_return;
        };
    }

    LocalDataStores stores() {
        LocalDataStores s;
        s.prefs = prefs;
        s.tokenStore = std::make_shared<SecureTokenStore>(secure);
        s.conversationSyncQueueClear = recorder("sync queue");
        s.cachedMessagesClear = recorder("messages");
        s.llmCacheClear = recorder("ai chats");
        s.noteCacheClear = recorder("notes");
        s.memberCacheClear = recorder("members");
        s.downloadQueueAbandon = recorder("download queue");
        s.outboxClear = recorder("outbox");
        s.transcriptDraftsClear = recorder("transcript drafts");
        s.audioWaveformsClear = recorder("waveforms");
        EventLog events = log;
        // The text lacks the "clear " prefix, so clears() skips it; a test that cares when
        // recording stops has to read the log itself.
        s.haltLiveRecordingDrafts = [events] { events->append(QStringLiteral("halt recording")); };
        // The flag is read when the probe answers, not when it is asked, so a change made during
        // the delay counts. With a delay of zero no timer is created.
        s.hasRestorableTranscriptDraft = [this]() -> QCoro::Task<bool> {
            if (probeDelayMs > 0) {
                QCoro::Task<void> wait = delay(api.time, probeDelayMs);
                co_await wait;
            }
            co_return hasDraft;
        };
        s.hasPendingMessages = [this]() -> QCoro::Task<bool> { co_return hasOutbox; };
        s.isLiveRecording = [] { return false; };
        return s;
    }

    // The server caches and the local work of the recorded stores.
    static QStringList serverCaches() {
        // These names have to match the recorder texts in stores() letter for letter. Comparing
        // the list with clears() checks the order too, not just the members.
        return {"clear sync queue", "clear messages", "clear ai chats",
                "clear notes",      "clear members",  "clear download queue"};
    }
    // Together with serverCaches() this accounts for all nine recorders, six there and three here.
    static QStringList localWork() {
        return {"clear outbox", "clear transcript drafts", "clear waveforms"};
    }
    // Keeps the order of the log but drops secure store, push and recording entries, so their
    // position relative to the clears is lost here.
    QStringList clears() const {
        QStringList only;
        for (const QString& e : *log) {
            if (e.startsWith(QLatin1String("clear "))) {
                only << e;
            }
        }
        return only;
    }

    TestDirs dirs;
    ApiHarness api;
    // Created with the member itself, before the constructor body hands it to the recorders;
    // replacing the pointer later would cut them off from what the test reads.
    EventLog log = std::make_shared<QStringList>();
    bool hasDraft = false;
    bool hasOutbox = false;
    // The unsaved-work probe answers after this much virtual time.
    std::int64_t probeDelayMs = 0;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::shared_ptr<RecordingSecureStore> secure;
    std::shared_ptr<RecordingPush> push;
    std::shared_ptr<RecordingScopeController> scopeController;
    std::shared_ptr<DraftReoffers> drafts;
    std::shared_ptr<AuthRepositoryImpl> repository;
    // May be reset by a test to play the end of the app; the recorders and stores above are shared
    // and stay readable afterwards.
    std::unique_ptr<ProviderContainer> container;
};
