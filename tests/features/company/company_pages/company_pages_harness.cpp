/*
 * Builds the surroundings shared by the company page tests: SetUp() installs process-wide
 * services, start() creates the container and the navigator, and TearDown() undoes both. Test
 * doubles for the gallery, uploader and toasts record what they are asked, and the backend and
 * clock in h_ outlive any single container. Settings read by start(), such as uploader_, must be
 * in place before it is called, while gallery scripts and backend replies can change later.
 */
#include "company_pages_harness.h"
#include "json_fixture.h"

#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "core/session/app_keys.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/data/company_remote_data_source.h"
#include "features/company/data/company_repository_impl.h"
#include "features/company/presentation/company_providers.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "test_env_path.h"
#include "utils/shared_pref_utils.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

QJsonValue pagesFixture(const QString& name) {
    return jsonFixture(testEnvPath("COMPANY_PAGES_FIXTURES_DIR"), name);
}

QCoro::Task<Result<QList<PickedFile>>> ScriptedGalleryPick::call() {
    // Counted before the outcome is chosen, so failed picks are included. A set failure wins over
    // any files.
    ++calls;
    if (failure) {
        co_return Failure{*failure};
    }
    co_return Success<QList<PickedFile>>{files};
}

QCoro::Task<Result<QString>> AcceptingUploader::upload(QString path) {
    paths << path;
    // Succeeds without touching the network; tests look for this fixed id in the update request.
    co_return Success<QString>{QStringLiteral("upload-42")};
}

ToastHandle RecordingToasts::show(const ToastRequest& request) {
    shown << request;
    // The handle is the number of toasts so far, so the first one gets 1.
    return {static_cast<int>(shown.size())};
}

void CompanyPagesTest::SetUp() {
    ASSERT_TRUE(dirs_.isValid());
    auto prefs = std::make_shared<SharedPrefUtils>(dirs_.filePath(QStringLiteral("prefs.json")));
    // The preferences are loaded to the end before they become the shared instance that the app
    // code reads.
    runTask(prefs->init());
    SharedPrefUtils::setInstance(prefs);
    Navigator::setAnimationsEnabled(false);
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    AppToast::setOverlayService(&toasts_);
    AppToast::setTimeSource(&h_.time);
    uploader_.reset();
}

void CompanyPagesTest::TearDown() {
    // The order matters. The global key lets go of the navigator before it is destroyed, and the
    // navigator's widgets go before the container they hold a reference to.
    navigatorKey.attach(nullptr);
    navigator_.reset();
    container_.reset();
    // These globals point at members of the fixture, so they must be cleared before it dies.
    AppToast::setOverlayService(nullptr);
    AppToast::setTimeSource(nullptr);
    SharedPrefUtils::setInstance(nullptr);
}

Company CompanyPagesTest::currentCompany(const QStringList& permissions) {
    Company company;
    company.id = QStringLiteral("c-1");
    company.name = QStringLiteral("Acme Trading");
    company.role = Role{.id = QStringLiteral("r-1"),
                        .name = QStringLiteral("owner"),
                        .slug = QStringLiteral("owner"),
                        .permissions = permissions};
    company.roleName = QStringLiteral("owner");
    return company;
}

void CompanyPagesTest::start(const QStringList& permissions, bool signedIn) {
    SessionState session;
    if (signedIn) {
        // Only the token depends on signedIn; the user and company are set either way.
        session.token = QStringLiteral("session-token-1");
    }
    session.user = User{.id = QStringLiteral("u-1")};
    session.hasCompany = true;
    session.currentCompany = currentCompany(permissions);
    auto remote = std::make_shared<CompanyRemoteDataSource>(*h_.service, h_.time);
    std::shared_ptr<CompanyRepository> repository = std::make_shared<CompanyRepositoryImpl>(remote);
    // The double is shared with the test, so files or failures set after start() still take
    // effect.
    std::shared_ptr<PickGalleryImagesUseCase> gallery = gallery_;
    std::vector<ProviderOverride> overrides{
        sessionProvider.overrideWith([session] { return std::make_unique<FixedSession>(session); }),
        secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
        companyRepositoryProvider.overrideWithValue(repository),
        pickGalleryImagesUseCaseProvider.overrideWithValue(gallery),
    };
    if (uploader_) {
        overrides.push_back(companyLogoUploaderProvider.overrideWithValue(uploader_));
    }
    // Passing the virtual clock puts the providers' timers under the test's control.
    container_ = std::make_unique<ProviderContainer>(std::move(overrides), &h_.time);
    navigator_ = std::make_unique<Navigator>();
    navigator_->resize(1280, 800);
    // This page is the bottom of the stack, so one open sheet makes a depth of 2.
    navigator_->setHome(new QLabel(QStringLiteral("home")));
    navigator_->show();
    navigatorKey.attach(navigator_.get());
}

void CompanyPagesTest::serveList(const QString& fixture, int status) {
    h_.backend.onJson("GET", QStringLiteral("/company/list"), status, pagesFixture(fixture));
}

QList<FakeHttpRequest> CompanyPagesTest::listRequests() const {
    return h_.backend.requestsTo(QStringLiteral("/company/list"), "GET");
}

void CompanyPagesTest::waitFor(const std::function<bool()>& done, const char* what) {
    if (!spinUntil(done)) {
        // Records the failure without ending the test, so the lines after the wait still run.
        ADD_FAILURE() << "timed out waiting for " << what;
    }
}

void CompanyPagesTest::settle() {
    h_.time.advance(0);
    // Handling one event can post another, so several rounds are run. Five is a fixed bound, not a
    // wait for network replies; those need waitFor().
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}
