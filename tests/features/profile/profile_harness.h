/*
 * Gives tests a scripted HTTP backend, a signed-in session and a visible navigator, so profile
 * widgets and providers run without a real server or file dialog. SetUp installs the process-wide
 * pieces such as preferences, toasts and the picker; start() then builds the container and the
 * navigator, so a test calls it before opening a sheet or reading a provider. The virtual clock in
 * h_ is shared by the container, the toasts and the repository. TearDown undoes the installs and
 * takes the widgets down before the container they use.
 */
#pragma once

#include "api_harness.h"
#include "dev_log_capture.h"
#include "recording_toasts.h"
#include "test_dirs.h"
#include "upload_harness.h"

#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "core/session/app_keys.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "features/profile/data/repositories/profile_repository_impl.h"
#include "features/profile/presentation/providers/profile_providers.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/files/file_picker.h"
#include "utils/shared_pref_utils.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

#include <gtest/gtest.h>

inline const QString kProfilePath = QStringLiteral("/users/profile");

// The session's own user, with the real wiring of the session store around it.
class ProfileTestSession final : public SessionNotifier {
protected:
    SessionState build(Ref& ref) override {
        // Called for the wiring it does through ref; the state it returns is dropped in favour of
        // the fixed one below.
        SessionNotifier::build(ref);
        SessionState state;
        state.token = QStringLiteral("session-token-1");
        state.user = User{.id = QStringLiteral("7"), .name = QStringLiteral("Aung Min Thu")};
        state.hasCompany = true;
        return state;
    }
};

// Chooses the scripted file (or cancels with none) instead of a dialog; counts the asks.
class ProfileScriptedPicker final : public FilePicker {
public:
    QCoro::Task<QStringList> pickSingleImage() override {
        ++asked;
        // The path is read on each ask, so a test can change it between two clicks. An unset path
        // gives an empty list, which stands for a cancelled dialog.
        const QStringList answer = path ? QStringList{*path} : QStringList{};
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString, QString, QString) override {
        co_return std::nullopt;
    }
    std::optional<QString> path;
    int asked = 0;
};

// The id, not device_id, is what the sign-out route ends with: "d2" is removed through
// /users/devices/d2, while its device_id is "dev-d2".
inline QJsonObject profileDevice(const QString& id, const QString& name, bool current) {
    return {{"id", id},
            {"platform", "desktop"},
            {"device", name},
            {"device_id", "dev-" + id},
            {"ip_address", "127.0.0.1"},
            {"os", "Linux"},
            {"location", QJsonObject{{"city", "Yangon"}, {"country", "Myanmar"}}},
            {"is_current", current},
            {"last_used_at", "2026-12-20T08:30:00Z"}};
}

// The default list has one current device and two others. Pass a shorter list to answer as the
// server would after a device was removed.
inline QJsonObject profileUser(const QString& name,
                               const QJsonArray& devices = {profileDevice("d1", "This PC", true),
                                                            profileDevice("d2", "iPhone", false),
                                                            profileDevice("d3", "Chrome", false)}) {
    return {{"id", "7"},
            {"name", name},
            {"email", "aungminthu@shwepyitrading.com.mm"},
            {"phone", "9421234567"},
            {"profile_photo", QJsonValue()},
            {"role", "owner"},
            {"member_since", "2023-06-12"},
            {"active_devices", devices}};
}

inline QJsonObject profileReply(const QJsonObject& user) {
    return {{"data", user}};
}

// A fake backend with the profile routes, virtual time, the real upload wiring, a session
// container and a navigator for the sheets.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dirs_.isValid());
        prefs_ = std::make_shared<SharedPrefUtils>(dirs_.filePath(QStringLiteral("prefs.json")));
        runTask(prefs_->init());
        SharedPrefUtils::setInstance(prefs_);
        Navigator::setAnimationsEnabled(false);
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        AppToast::setOverlayService(&toasts_);
        AppToast::setTimeSource(&h_.time);
        FilePicker::install(picker_);
    }
    void TearDown() override {
        FilePicker::install(nullptr);
        // The widgets in the navigator were given the container by reference, so they are
        // destroyed while it still exists.
        navigatorKey.attach(nullptr);
        navigator_.reset();
        // Null when the test did not call start(), or when SetUp stopped early: googletest runs
        // TearDown in that case too.
        if (container_) {
            container_->dispose();
        }
        container_.reset();
        // These hooks point at members of this fixture and must be cleared before the members are
        // destroyed.
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
        SharedPrefUtils::setInstance(nullptr);
    }

    // `draw` picks each retry's wait within its range (the harness's own: the maximum).
    void start(std::vector<ProviderOverride> extra = {},
               std::function<std::int64_t(std::int64_t)> draw = {}) {
        // A table's next row starts a fresh session.
        navigatorKey.attach(nullptr);
        // Same order as in TearDown. Only the container and the navigator are replaced: backend
        // routes, counted requests and recorded toasts carry over from the earlier start().
        navigator_.reset();
        if (container_) {
            container_->dispose();
            container_.reset();
        }
        // The repository factory can run after start() has returned, so it copies these pointers.
        // They point into h_, which is declared before container_ and therefore outlives it.
        BaseAPIService* service = h_.service.get();
        VirtualTimeSource* time = &h_.time;
        const RandomDraw chosen =
            draw ? RandomDraw(draw) : RandomDraw([](std::int64_t max) { return max; });
        std::vector<ProviderOverride> overrides{
            sessionProvider.overrideWith([] { return std::make_unique<ProfileTestSession>(); }),
            secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
            profileRepositoryProvider.overrideWith(
                [service, time, chosen](Ref&) -> std::shared_ptr<ProfileRepository> {
                    return std::make_shared<ProfileRepositoryImpl>(*service, *time, chosen);
                }),
        };
        for (ProviderOverride& o : extra) {
            overrides.push_back(std::move(o));
        }
        container_ = std::make_unique<ProviderContainer>(std::move(overrides), &h_.time);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(1280, 800);
        navigator_->setHome(new QLabel(QStringLiteral("home")));
        navigator_->show();
        // Set last, on a navigator that already has its size and home. Both places that destroy
        // the navigator clear this key first.
        navigatorKey.attach(navigator_.get());
    }

    void serveProfile(const QJsonObject& user) {
        h_.backend.onJson("GET", kProfilePath, 200, profileReply(user));
    }
    QString writeImage(const QString& name) {
        const QString path = dirs_.filePath(name);
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(path, "PNG");
        return path;
    }
    // Counts from the beginning of the test, so a check for one more request needs a number taken
    // beforehand.
    int posts() const { return int(h_.backend.requestsTo(kProfilePath, "POST").size()); }
    int gets() const { return int(h_.backend.requestsTo(kProfilePath, "GET").size()); }
    // Keeps the profile read and waits for its value.
    ProviderSubscription watchProfile() {
        // The callback is empty because holding the subscription is the point; the caller has to
        // keep the returned object. Script the GET route first, or the wait has no answer to end
        // on.
        ProviderSubscription watching = container_->listen(fetchProfileProvider, [] {});
        EXPECT_TRUE(spinUntil([&] { return !profileState().isLoading(); }));
        return watching;
    }
    const AsyncValue<std::optional<User>>& profileState() {
        return container_->read(fetchProfileProvider).state();
    }

    // Members are destroyed in reverse order, so the navigator and the container go before the
    // backend, clock and toasts they use. uploads_ needs h_ built before it.
    ApiHarness h_;
    UploadWiring uploads_{h_.backend};
    TestDirs dirs_;
    RecordingToasts toasts_;
    std::shared_ptr<SharedPrefUtils> prefs_;
    std::shared_ptr<ProfileScriptedPicker> picker_ = std::make_shared<ProfileScriptedPicker>();
    std::unique_ptr<ProviderContainer> container_;
    std::unique_ptr<Navigator> navigator_;
};
