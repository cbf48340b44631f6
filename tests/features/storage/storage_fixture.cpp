/*
 * Builds the environment shared by the storage tests: a provider container whose settings, storage
 * and company providers are overridden to use the harness's API service, a preference file and
 * virtual time. SetUp loads the preferences and then builds the container, and TearDown drops it
 * first. The rest are helpers that spin the event loop until a condition or task completes, and
 * that hold HTTP replies back until a test sends them.
 */
#include "storage_fixture.h"

#include "fake_http_responder.h"
#include "features/attachment/data/repositories/data_storage_repository.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/settings/data/settings_repository_impl.h"
#include "features/settings/presentation/settings_providers.h"
#include "features/storage/data/datasources/storage_management_remote_datasource.h"
#include "features/storage/presentation/providers/storage_management_providers.h"
#include "utils/shared_pref_utils.h"

namespace {

Company storageTestCompany(const QString& id) {
    Company company;
    company.id = id;
    company.name = QStringLiteral("Company ") + id;
    return company;
}

// Sits behind currentCompanyProvider so that switchCompany has a notifier to write to.
const NotifierProvider<TestCompanyNotifier> testCompanyProvider({.name = "testCompany"});

} // namespace

// GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the
// namespace of the types they print.
void PrintTo(const AutoDownloadSettings& settings, std::ostream* out) {
    *out << "{" << settings.wireValues().join(QStringLiteral(", ")).toStdString() << "}";
}

void PrintTo(const StorageDashboardFilter& filter, std::ostream* out) {
    *out << "{" << storageRangeName(filter.range).toStdString() << ", \""
         << filter.search.toStdString() << "\", "
         << storageMemberTypeName(filter.memberType).toStdString() << ", page " << filter.page
         << "}";
}

void PrintTo(const StorageClearState& state, std::ostream* out) {
    *out << "{phase " << static_cast<int>(state.phase) << ", scope "
         << static_cast<int>(state.scope) << ", freed " << state.freedBytes << ", "
         << state.message.value_or(QStringLiteral("no message")).toStdString() << "}";
}

std::optional<Company> TestCompanyNotifier::build(Ref&) {
    return storageTestCompany(QStringLiteral("co1"));
}

void StorageTest::SetUp() {
    prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
    // Initialised before the container exists, because the storage repository is handed this same
    // object. A failed assertion leaves SetUp with no container.
    ASSERT_TRUE(runTask(prefs->init()));
    rebuildContainer();
}

void StorageTest::TearDown() {
    // Providers hold raw pointers and references into the harness, so they have to go while the
    // service and clock are still alive.
    container.reset();
}

void StorageTest::rebuildContainer() {
    // The old container goes before its successor is built, so two never work on the same
    // preferences. References obtained from it by read() are invalid afterwards.
    container.reset();
    BaseAPIService* service = h.service.get();
    // A local copy lets the factory below capture shared ownership by value instead of `this`.
    std::shared_ptr<SharedPrefUtils> store = prefs;
    container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{
            settingsRepositoryProvider.overrideWithValue(std::shared_ptr<SettingsRepository>(
                std::make_shared<SettingsRepositoryImpl>(*service))),
            dataStorageRepositoryProvider.overrideWith([store](Ref& ref) {
                return std::make_shared<DataStorageRepository>(store, &ref.timeSource());
            }),
            storageManagementDatasourceProvider.overrideWithValue(
                std::make_shared<StorageManagementRemoteDatasource>(*service)),
            currentCompanyProvider.overrideWith(
                [](Ref& ref) { return ref.watch(testCompanyProvider).state(); }),
        },
        &h.time);
}

void StorageTest::switchCompany(const QString& id) {
    container->read(testCompanyProvider).set(storageTestCompany(id));
}

bool StorageTest::until(const std::function<bool()>& done) {
    // Returns false once the limit of 5000 is reached, so callers that depend on the condition
    // must assert the result.
    return asyncdetail::spinEventLoopUntil(done, 5000);
}

void StorageTest::finish(QCoro::Task<void> task) {
    if (!runTask(std::move(task), 15000)) {
        throw std::runtime_error("the task did not finish");
    }
}

void StorageTest::HeldReplies::answer(int index, int status, const QJsonObject& body) {
    ASSERT_LT(index, responders.size());
    // The QPointer turns null when its responder is destroyed, so a late answer fails the
    // assertion instead of touching a dead object. Such an assertion leaves only this helper; the
    // calling test carries on.
    ASSERT_TRUE(responders[index]);
    responders[index]->send(FakeHttpReply::json(status, body));
}

std::shared_ptr<StorageTest::HeldReplies> StorageTest::holdReplies(const QByteArray& method,
                                                                   const QString& path) {
    // Owned by both the route handler and the caller. Responders are appended in order of arrival,
    // so index 0 is the first request.
    auto held = std::make_shared<HeldReplies>();
    h.backend.onDeferred(method, path, [held](const FakeHttpRequest&, FakeHttpResponder* r) {
        held->responders.append(QPointer<FakeHttpResponder>(r));
    });
    return held;
}
