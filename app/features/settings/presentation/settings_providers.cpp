#include "features/settings/presentation/settings_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/logging/dev_log.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "features/conversation/presentation/providers/chat_setting_providers.h"
#include "features/settings/data/settings_repository_impl.h"
#include "shared/env.h"

#include "framework/state/lifetime_guard.h"
#include "framework/state/provider_container.h"

namespace {

QCoro::Task<void> hydrateSettings(ProviderContainer* container, LifetimeToken alive,
                                  std::shared_ptr<SettingsRepository> repository) {
    QCoro::Task<Result<ServerSettings>> fetching = repository->fetchSettings();
    const Result<ServerSettings> fetched = co_await fetching;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = fetched.failure()) {
        devLog(QStringLiteral("settings hydration failed: ") + failure->message,
               QStringLiteral("SettingsHydration"));
        co_return;
    }
    const ServerSettings& settings = fetched.success()->data;
    const auto autoDownload =
        settings.lists.constFind(QString::fromLatin1(AutoDownloadSettingsNotifier::serverKey));
    if (autoDownload != settings.lists.constEnd()) {
        QCoro::Task<void> applying =
            container->read(autoDownloadSettingsProvider).applyRemoteAutoDownload(*autoDownload);
        co_await applying;
        if (!alive) {
            co_return;
        }
    }
    const auto sorting =
        settings.texts.constFind(QString::fromLatin1(ChatSettingNotifier::serverKey));
    if (sorting != settings.texts.constEnd()) {
        QCoro::Task<void> applying =
            container->read(chatSettingProvider).applyRemoteSorting(*sorting);
        co_await applying;
    }
}

} // namespace

const Provider<std::shared_ptr<SettingsRepository>> settingsRepositoryProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::shared_ptr<SettingsRepository>(
            std::make_shared<SettingsRepositoryImpl>(BaseAPIService::shared()));
    },
    {.name = "settingsRepository"});

const Provider<std::monostate> settingsHydrationProvider(
    [](Ref& ref) {
        auto guard = std::make_shared<LifetimeGuard>();
        ref.onDispose([guard] { guard->end(); });
        QCoro::Task<void> hydrating = hydrateSettings(&ref.container(), guard->token(),
                                                      ref.watch(settingsRepositoryProvider));
        Q_UNUSED(hydrating);
        return std::monostate{};
    },
    {.name = "settingsHydration"});
