#include "company_state_harness.h"
#include "json_fixture.h"
#include "silent_report_scope.h"

#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_token_store.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/domain/end_session_use_case.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/data/company_remote_data_source.h"
#include "features/company/presentation/company_providers.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "shared/env.h"
#include "shared/toast/app_toast.h"
#include "test_env_path.h"
#include "utils/shared_pref_utils.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A QJsonDocument holds an array or an object, hence the two branches. A value that is neither
// ends up as an empty object, "{}".
QString compact(const QJsonValue& value) {
    return QString::fromUtf8(value.isArray()
                                 ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

} // namespace

QJsonValue stateFixture(const QString& name) {
    return jsonFixture(testEnvPath("COMPANY_STATE_FIXTURES_DIR"), name);
}

void CompanyStateTest::SetUp() {
    Env::setOverrideForTesting(QStringLiteral("SH_ENCRYPT_KEY"),
                               QStringLiteral("0123456789abcdef"));
    prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
    // The store is initialised to the end before it becomes the shared instance.
    runTask(prefs->init());
    SharedPrefUtils::setInstance(prefs);
    secure = std::make_shared<InMemorySecureStore>();
    AppToast::setOverlayService(&toasts);
    // Toasts run on the same clock as the API harness, so a test moves both with one call.
    AppToast::setTimeSource(&api.time);
}

void CompanyStateTest::TearDown() {
    // The container goes first because its providers use the API service, the clock and the
    // stores.
    container.reset();
    AppToast::setOverlayService(nullptr);
    AppToast::setTimeSource(nullptr);
    runTask(prefs->saveString(QStringLiteral("flush"), QStringLiteral("1")));
    SharedPrefUtils::setInstance(nullptr);
    Env::clearOverridesForTesting();
}

void CompanyStateTest::storeSession(const QList<Company>& companies,
                                    const std::optional<Company>& current) {
    // The token is written even for an empty company list, so that session counts as signed in
    // too.
    runTask(secure->write(SecureTokenStore::tokenKey(), QStringLiteral("session-token-1")));
    QJsonArray list;
    for (const Company& c : companies) {
        list.append(c.toJson());
    }
    runTask(prefs->saveString(QStringLiteral("companies"), compact(list)));
    // The flag follows the list, not the current company: an empty list stores false even if a
    // current company is given.
    runTask(prefs->saveBool(QStringLiteral("has_company"), !companies.isEmpty()));
    // Without a current company the key is left as it was; nothing is erased.
    if (current) {
        runTask(prefs->saveString(QStringLiteral("current_company"), compact(current->toJson())));
    }
}

ProviderContainer& CompanyStateTest::start() {
    // The old container ends before the new one is built. References taken from it, such as
    // notifiers, must not be used after this.
    container.reset();
    container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{
            secureStoreProvider.overrideWithValue(secure),
            errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>()),
            sessionScopeControllerProvider.overrideWithValue(scope),
            companyRemoteDataSourceProvider.overrideWith([this](Ref&) {
                return std::make_shared<CompanyRemoteDataSource>(*api.service, api.time);
            }),
            // Session end has its own tests; here a logout is seen as its scope reset.
            endSessionUseCaseProvider.overrideWithValue(nullptr),
        },
        &api.time);
    SessionNotifier& session = container->read(sessionProvider);
    session.restoreSession();
    // Restoring goes on after restoreSession() returns, so the caller gets the container once it
    // has ended.
    spinUntil([&session] { return !session.isRestoring(); });
    return *container;
}

QString CompanyStateTest::storedString(const QString& key) const {
    // A key that is absent and one that holds an empty text look the same to the caller.
    return prefs->getString(key).value_or(QString());
}

Company CompanyStateTest::company(const QString& id, const QString& name) {
    Company c;
    c.id = id;
    c.name = name;
    return c;
}

TestWindow::TestWindow() : navigator(std::make_unique<Navigator>()), home(new QWidget) {
    // Without animations a test need not wait for page transitions.
    Navigator::setAnimationsEnabled(false);
    navigator->resize(1280, 800);
    navigator->setHome(home);
    navigator->show();
}

// Defined here because the header only declares Navigator, and unique_ptr needs the complete type
// to delete it.
TestWindow::~TestWindow() = default;
