#pragma once

#include "api_harness.h"
#include "recording_toasts.h"
#include "test_dirs.h"

#include "core/session/session_scope_controller.h"
#include "features/company/domain/company.h"
#include "shared/toast/toast_overlay_service.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class InMemorySecureStore;
class SharedPrefUtils;
class Navigator;

// The JSON of tests/fixtures/company/company_state/<name>.
QJsonValue stateFixture(const QString& name);

class RecordingScopeController final : public SessionScopeController {
public:
    void reset() override { ++resets; }
    int resets = 0;
};

// One device: a preference file, a secure store holding the token and a fake backend; each
// start() is a new session container over them, restored as the session scope does it.
class CompanyStateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores a signed-in session with these companies and current company.
    void storeSession(const QList<Company>& companies, const std::optional<Company>& current);
    ProviderContainer& start();
    QString storedString(const QString& key) const;

    static Company company(const QString& id, const QString& name);

    TestDirs dirs;
    ApiHarness api;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::shared_ptr<InMemorySecureStore> secure;
    std::shared_ptr<RecordingScopeController> scope = std::make_shared<RecordingScopeController>();
    std::unique_ptr<ProviderContainer> container;
    RecordingToasts toasts;
};

// A desktop-sized window with a navigator whose home page is blank.
struct TestWindow {
    TestWindow();
    ~TestWindow();
    std::unique_ptr<Navigator> navigator;
    QWidget* home;
};
