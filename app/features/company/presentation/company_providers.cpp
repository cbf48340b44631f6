/*
 * Wires up access to company data: each repository watches its data source, which sits on the
 * shared API service, so a rebuilt source also gives a new repository. CompanySettingsNotifier
 * loads the settings through its repository and turns a Failure into an exception, the way an
 * async notifier reports an error. readCompanySetting then looks up single values in the loaded
 * state without waiting for a load.
 */
#include "features/company/presentation/company_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/company/data/company_remote_data_source.h"
#include "features/company/data/company_repository_impl.h"
#include "features/company/data/company_setting_remote_data_source.h"
#include "features/company/data/company_setting_repository_impl.h"
#include "shared/env.h"

namespace {

const Provider<std::shared_ptr<CompanySettingRemoteDataSource>>
    companySettingRemoteDataSourceProvider(
        [](Ref&) {
            // Called for its check alone, the result being unused: a missing setting stops the
            // build here, before a data source exists that could send requests.
            Env::defaultUrl();
            return std::make_shared<CompanySettingRemoteDataSource>(BaseAPIService::shared());
        },
        {.name = "companySettingRemoteDataSource"});

} // namespace

const Provider<std::shared_ptr<CompanyRemoteDataSource>> companyRemoteDataSourceProvider(
    [](Ref& ref) {
        Env::defaultUrl();
        return std::make_shared<CompanyRemoteDataSource>(BaseAPIService::shared(),
                                                         ref.timeSource());
    },
    {.name = "companyRemoteDataSource"});

const Provider<std::shared_ptr<CompanyRepository>> companyRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<CompanyRepository> {
        return std::make_shared<CompanyRepositoryImpl>(ref.watch(companyRemoteDataSourceProvider));
    },
    {.name = "companyRepository"});

const Provider<std::shared_ptr<CompanySettingRepository>> companySettingRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<CompanySettingRepository> {
        return std::make_shared<CompanySettingRepositoryImpl>(
            ref.watch(companySettingRemoteDataSourceProvider));
    },
    {.name = "companySettingRepository"});

// Nothing after the await uses ref, so a build that has been replaced meanwhile needs no lifetime
// check before it finishes.
QCoro::Task<QList<CompanySetting>> CompanySettingsNotifier::build(Ref& ref) {
    const std::shared_ptr<CompanySettingRepository> repository =
        ref.watch(companySettingRepositoryProvider);
    QCoro::Task<Result<QList<CompanySetting>>> request = repository->getSettings();
    const Result<QList<CompanySetting>> result = co_await request;
    if (const auto* success = result.success()) {
        const QList<CompanySetting> settings = success->data;
        co_return settings;
    }
    QString message = result.failure()->message;
    // An empty message would leave the error with nothing to show, so a general error key takes
    // its place.
    if (message.isEmpty()) {
        message = QStringLiteral("unexpected_error");
    }
    devLog(QStringLiteral("getSettings failed: ") + message, QStringLiteral("CompanySettings"));
    // The repository reports failure as a value; throwing is what moves the provider into its
    // error state.
    throw ApiMessageException(message);
}

const AsyncNotifierProvider<CompanySettingsNotifier>
    companySettingsProvider({.name = "companySettings"});

std::optional<QString> readCompanySetting(Ref& ref, const QString& key) {
    const AsyncValue<QList<CompanySetting>>& settings = ref.watch(companySettingsProvider).state();
    // Tests for a value rather than for a finished load, which is what lets the previous list
    // answer during a reload.
    if (!settings.hasValue()) {
        return std::nullopt;
    }
    // A linear search in list order: if a key occurs twice, the first entry wins.
    for (const CompanySetting& setting : settings.value()) {
        if (setting.key == key) {
            return setting.value;
        }
    }
    return std::nullopt;
}
