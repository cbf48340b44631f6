/*
 * Puts two provider keys into the still backend, then pushes the AI API page in four theme and
 * language looks and saves a picture of each, followed by the connect and disconnect sheets in
 * light English. The configs have to be served before the providers are invalidated, because the
 * page takes its state from the shared container. Each scene runs in the same order: push, wait
 * for the data, let the animation finish, save, pop. A failed save turns the result false, but the
 * later scenes still run.
 */
#include "ai_api_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/offered/ai_provider_bottom_sheet.h"
#include "features/ai_api/presentation/offered/api_disconnect_side_sheet.h"
#include "features/ai_api/presentation/pages/ai_api_page.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Both configs are set up, enabled and able to take images; they differ just in provider, id and
// key.
QJsonObject stillAiConfig(const char* provider, const char* id, const char* key) {
    return QJsonObject{{"id", id},         {"provider", provider}, {"api_key", key},
                       {"is_setup", true}, {"enabled", true},      {"supports_vision", true}};
}

} // namespace

bool saveAiApiShots(QWidget& window, MyApp& app, ProviderContainer& container,
                    StillBackend& backend,
                    const std::function<bool(QWidget&, const QString&)>& save) {
    // Without a navigator there is nowhere to push the page, so the run fails before any backend
    // or container state has changed.
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    backend.serveJson(
        "/llm/configs",
        QJsonObject{
            {"data", QJsonArray{stillAiConfig("chatgpt", "cfg-1", "sk-shwepyi-9f3KqL2mX7vT4wZ8"),
                                stillAiConfig("claude", "cfg-2", "sk-123")}}});
    // The AI client was built against the address the tool starts with.
    container.invalidate(aiApiServiceProvider);
    // Dropped along with the service, so the next read builds the list from the configs served
    // above and not from an earlier answer.
    container.invalidate(aiProvidersProvider);
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    // Tests the first provider alone, once the loading flag is down. The list must have at least
    // one entry, since first() may not be called on an empty QList.
    const auto loaded = [&container] {
        const QList<AiProvider>& providers = container.read(aiProvidersProvider).state();
        return !container.read(aiConfigsLoadingProvider).state() && providers.first().isConnected();
    };
    bool ok = true;
    for (const auto& [mode, myanmar] : looks) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        container.read(checkHasInternetProvider).set(true);
        navigator->push(new PageRoute(new AiApiPage(container, false)));
        settleUntil(loaded, 3000);
        // The margin is added to the page's own fade length, so the wait still covers the fade if
        // kFadeMs changes.
        settleFor(AiApiPage::kFadeMs + 200);
        const QString shot =
            QStringLiteral("ai_api_page") +
            (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
            (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
        // loaded() is asked again because the wait may have run out, and then nothing is saved. ok
        // stands last so that an earlier failure does not skip this save.
        ok = loaded() && save(window, shot) && ok;
        navigator->popUntilFirst();
        settleFor(100);
    }
    // The loop ends in dark Myanmar, while the names of the sheet pictures below promise light
    // English.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());

    auto* page = new AiApiPage(container, false);
    navigator->push(new PageRoute(page));
    settleUntil(loaded, 3000);
    settleFor(AiApiPage::kFadeMs + 200);
    // This function is not a coroutine and cannot await the sheet, so the task is held in a local
    // while the settle calls give the sheet time to appear.
    QCoro::Task<void> connecting = page->openConnectSheet(QStringLiteral("chatgpt"));
    Q_UNUSED(connecting);
    settleUntil([&window] { return window.findChild<AiProviderBottomSheet*>() != nullptr; }, 2000);
    settleFor(600);
    ok = save(window, QStringLiteral("ai_api_connect_sheet_light_en")) && ok;
    // Closes the connect sheet alone; the page stays, as the disconnect sheet opens on it next.
    navigator->pop();
    settleFor(400);
    // A copy, so it does not depend on the list in the container staying unchanged. It is the same
    // entry that loaded() saw connected.
    AiProvider chatgpt = container.read(aiProvidersProvider).state().first();
    QCoro::Task<void> disconnecting = page->openDisconnectSheet(chatgpt);
    Q_UNUSED(disconnecting);
    settleUntil([&window] { return window.findChild<ApiDisconnectSideSheet*>() != nullptr; }, 2000);
    settleFor(600);
    ok = save(window, QStringLiteral("ai_api_disconnect_sheet_light_en")) && ok;
    navigator->popUntilFirst();
    settleFor(200);
    return ok;
}
