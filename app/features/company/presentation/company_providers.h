#pragma once

#include "features/company/data/company_setting.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CompanyRemoteDataSource;
class CompanyRepository;
class CompanySettingRepository;

// Both data sources need the DEFAULT_URL build setting; building them fails with the
// settings' missing-setting error without it.
extern const Provider<std::shared_ptr<CompanyRemoteDataSource>> companyRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<CompanyRepository>> companyRepositoryProvider;
extern const Provider<std::shared_ptr<CompanySettingRepository>> companySettingRepositoryProvider;

// Loads the current company's settings on first watch and keeps them for the session scope;
// a failed load fails with an ApiMessageException carrying the server key or message.
class CompanySettingsNotifier : public AsyncNotifier<QList<CompanySetting>> {
protected:
    QCoro::Task<QList<CompanySetting>> build(Ref& ref) override;
};

extern const AsyncNotifierProvider<CompanySettingsNotifier> companySettingsProvider;

// The value of the setting `key`, watching the settings so the caller rebuilds when they
// reload. Absent while the first load runs, after a failed first load, and when the key is
// missing; a reload keeps answering from the previous list. Callers apply their defaults.
std::optional<QString> readCompanySetting(Ref& ref, const QString& key);
