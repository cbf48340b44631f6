#pragma once

#include "recording_toasts.h"
#include "socket_harness.h"
#include "test_dirs.h"

#include "features/company/domain/company.h"
#include "shared/toast/toast_overlay_service.h"
#include "utils/screen_capture/no_op_screen_capture_facility.h"
#include "utils/screen_capture/screen_capture_guard.h"

#include "framework/state/provider_container.h"

#include <QSize>
#include <QStringList>

#include <memory>
#include <vector>

class InMemorySecureStore;
class MainLayout;
class Navigator;
class SharedPrefUtils;

// A signed-in device: preferences, an in-memory secure store, the fake backend with its
// socket, and a session container whose socket service is the harness's.
class MainLayoutHarness {
public:
    MainLayoutHarness();
    ~MainLayoutHarness();

    struct Account {
        QStringList permissions;
        bool pbx = false;
        bool owner = false;
        bool hasCompany = true;
        bool external = false;
    };
    ProviderContainer& signIn(const Account& account);
    // The shell as the window's home page at `size` (logical pixels).
    MainLayout& open(QSize size);
    void resize(QSize size);

    static Company company(const Account& account);

    // Added to the session container's overrides by signIn.
    std::vector<ProviderOverride> extraOverrides;
    SocketHarness socket;
    // What the shell blocks and releases; it enforces nothing.
    ScreenCaptureGuard captureGuard{std::make_shared<NoOpScreenCaptureFacility>()};
    TestDirs dirs;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::shared_ptr<InMemorySecureStore> secure;
    RecordingToasts toasts;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<Navigator> navigator;
    MainLayout* layout = nullptr;
};
