/*
 * Wires up the settings providers and brings the account's settings onto the device. The hydration
 * provider starts a coroutine that fetches them and hands each one present to the notifier in
 * charge of it, one after another. The theme and text scale providers derive from those notifiers,
 * so values applied by hydration reach the interface the same way as the user's own choices. If
 * the fetch fails, local settings stay in force.
 */
#include "features/settings/presentation/settings_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/logging/dev_log.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "features/conversation/presentation/providers/chat_setting_providers.h"
#include "features/settings/data/settings_repository_impl.h"
#include "l10n/app_locale_notifier.h"
#include "shared/env.h"
#include "utils/shared_pref_utils.h"

#include "framework/state/lifetime_guard.h"
#include "framework/state/provider_container.h"

namespace {

constexpr char kSettingsHydrationLog[] = "SettingsHydration";

void logHydration(const QString& line) {
    devLog(line, QString::fromLatin1(kSettingsHydrationLog));
}

// Takes the repository by value so that the coroutine frame owns a share of it while the request
// runs. The container is a bare pointer, so it may be used only while the token holds.
QCoro::Task<void> hydrateSettings(ProviderContainer* container, LifetimeToken alive,
                                  std::shared_ptr<SettingsRepository> repository) {
    QCoro::Task<Result<AppSettings>> fetching = repository->fetchSettings();
    const Result<AppSettings> fetched = co_await fetching;
    // The container may have dropped the hydration provider during the fetch. The same test
    // follows each setting, since applying one also awaits and the next step reads the container
    // again.
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = fetched.failure()) {
        logHydration(QStringLiteral("hydration skipped, keeping local settings - ") +
                     failure->message);
        co_return;
    }
    const AppSettings settings = fetched.success()->data;
    QStringList applied;
    // A setting the account does not carry is skipped, which leaves the local value in place.
    if (settings.theme) {
        QCoro::Task<void> applying =
            container->read(interfaceSetupProvider).applyRemoteTheme(*settings.theme);
        co_await applying;
        // Logs what the account sent, even when the notifier ignored it as unknown or already in
        // use.
        applied << QStringLiteral("theme=") + *settings.theme;
    }
    if (!alive) {
        co_return;
    }
    if (settings.conversationSorting) {
        QCoro::Task<void> applying =
            container->read(chatSettingProvider).applyRemoteSorting(*settings.conversationSorting);
        co_await applying;
        applied << QStringLiteral("conversationSorting=") + *settings.conversationSorting;
    }
    if (!alive) {
        co_return;
    }
    // The language is parsed here, while theme and font size are parsed by their notifiers. A
    // value that maps to no option leaves the locale alone.
    if (const std::optional<AppLanguageOption> language =
            app_setting_options::languageFromApiValue(settings.language.value_or(QString()))) {
        QCoro::Task<void> applying =
            container->read(appLocaleProvider)
                .setLocale(*language == AppLanguageOption::myanmar ? AppLocale::myanmar()
                                                                   : AppLocale::english());
        co_await applying;
        applied << QStringLiteral("language=") + *settings.language;
    }
    if (!alive) {
        co_return;
    }
    if (settings.fontSize) {
        QCoro::Task<void> applying =
            container->read(displaySettingProvider).applyRemoteFontSize(*settings.fontSize);
        co_await applying;
        applied << QStringLiteral("fontSize=") + *settings.fontSize;
    }
    if (!alive) {
        co_return;
    }
    if (settings.autoDownload) {
        QCoro::Task<void> applying = container->read(autoDownloadSettingsProvider)
                                         .applyRemoteAutoDownload(*settings.autoDownload);
        co_await applying;
        applied << QStringLiteral("autoDownload=[") +
                       settings.autoDownload->join(QLatin1Char(',')) + QLatin1Char(']');
    }
    if (!alive) {
        co_return;
    }
    logHydration(
        applied.isEmpty()
            ? QStringLiteral("no user-chosen settings on the account, keeping local values")
            : QStringLiteral("hydrated ") + applied.join(QStringLiteral(", ")));
}

} // namespace

const Provider<std::shared_ptr<SettingsRepository>> settingsRepositoryProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::shared_ptr<SettingsRepository>(
            std::make_shared<SettingsRepositoryImpl>(BaseAPIService::shared()));
    },
    {.name = "settingsRepository"});

// The value is empty; the provider exists for the work it starts when first read. It must be read
// or watched for hydration to happen.
const Provider<std::monostate> settingsHydrationProvider(
    [](Ref& ref) {
        // The guard is shared with the dispose callback, which ends it; tokens held by the running
        // coroutine then turn false and it stops at its next check.
        auto guard = std::make_shared<LifetimeGuard>();
        ref.onDispose([guard] { guard->end(); });
        // A QCoro task starts running as soon as it is called, and dropping the Task object does
        // not cancel it. Hydration therefore goes on after this builder returns, and the guard is
        // what stops it.
        QCoro::Task<void> hydrating = hydrateSettings(&ref.container(), guard->token(),
                                                      ref.watch(settingsRepositoryProvider));
        Q_UNUSED(hydrating);
        return std::monostate{};
    },
    {.name = "settingsHydration"});

const NotifierProvider<InterfaceSetupNotifier> interfaceSetupProvider(
    [] { return std::make_unique<InterfaceSetupNotifier>(SharedPrefUtils::instance()); },
    {.name = "interfaceSetup"});

// Follows the shown theme rather than the baseline, which is how a preview reaches the whole
// application before it is saved.
const Provider<AppThemeMode> themeModeProvider(
    [](Ref& ref) {
        switch (ref.watch(interfaceSetupProvider).state().theme) {
        case AppInterfaceTheme::light:
            return AppThemeMode::light;
        case AppInterfaceTheme::dark:
            return AppThemeMode::dark;
        // Leaves the switch for the shared return below, so a value outside the enum would also
        // give the system mode.
        case AppInterfaceTheme::system:
            break;
        }
        return AppThemeMode::system;
    },
    {.name = "themeMode"});

const NotifierProvider<DisplaySettingNotifier> displaySettingProvider(
    [] { return std::make_unique<DisplaySettingNotifier>(SharedPrefUtils::instance()); },
    {.name = "displaySetting"});

// Follows the committed size, so selecting a draft leaves the application's text scale unchanged
// until update() succeeds.
const Provider<double> appTextScalerProvider(
    [](Ref& ref) {
        return app_setting_options::textScaleFactor(
            ref.watch(displaySettingProvider).state().committedSize);
    },
    {.name = "appTextScaler"});

// Disposed when nothing watches it, unlike the theme and display notifiers above, whose state has
// to outlast any one sheet.
const NotifierProvider<LanguageNotifier> languageProvider({.name = "language",
                                                           .autoDispose = true});
