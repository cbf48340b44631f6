/*
 * Renders a sample chat into an asset image, then walks three settings pages and two of their
 * sheets through the looks in kShotLooks. The image is written before a page opens, so the info
 * sheet is shot after the new picture is on disk. Backend replies are registered next and the
 * voice providers invalidated, so that the pages load from them. Within a look each page is
 * pushed, given time to load, saved, and popped together with its sheet before the next one.
 */
#include "policy_shots.h"

#include "sample_chat_page.h"
#include "shot_settle.h"
#include "still_backend.h"

#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/ai_usage_policy/presentation/pages/ai_usage_policy_page.h"
#include "features/chatting_policy/presentation/chatting_policy_providers.h"
#include "features/chatting_policy/presentation/pages/chatting_policy_page.h"
#include "features/chatting_policy/presentation/widgets/transparency_mode_info_sheet.h"
#include "features/voice_ai_integration/presentation/pages/voice_ai_integration_page.h"
#include "features/voice_ai_integration/presentation/voice_ai_providers.h"
#include "features/voice_ai_integration/presentation/widgets/voice_provider_connect_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/assets/asset_resolver.h"
#include "shared/theme/theme_controller.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace {

// The preview's window is 465.5 × 303.625 of the 498-wide picture; twice that in pixels.
bool savePolicyPreviewShot() {
    // Without an assets folder there is nowhere to write, so this returns false before a page is
    // built.
    const QString dir = AssetResolver::assetsDir();
    if (dir.isEmpty()) {
        return false;
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    SampleChatPage page(false, false);
    page.resize(1240, 808);
    page.show();
    settleFor(300);
    // The target is 931 × 607 pixels, from 465.5 × 2 and 303.625 × 2 = 607.25. A 1240 × 808 page
    // scaled to 931 wide would be 606.65 high, so ignoring the aspect ratio bends it by less than
    // a pixel. It also fixes the pixel size whatever the screen's scale factor.
    const QImage shot =
        page.grab().toImage().scaled(931, 607, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    page.hide();
    const QString path =
        QDir(dir).filePath(QStringLiteral("images/transparency_policy_preview.png"));
    // QImage::save creates no folders, so "images" has to exist already.
    if (!shot.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

bool saveAiPolicyShots(QWidget& window, MyApp& app, ProviderContainer& container,
                       StillBackend& backend,
                       const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // A failed preview only turns the result false; the pages are still shot.
    bool ok = savePolicyPreviewShot();
    backend.serveJson(
        "/company/settings",
        QJsonObject{
            {"data",
             QJsonArray{QJsonObject{{"key", "chatting_policy"}, {"value", "restrict"}},
                        QJsonObject{{"key", "transparency_policy"}, {"value", "transparency"}}}}});
    // One provider is set up and the other carries nothing but its name, so the page has both
    // kinds to show.
    backend.serveJson(
        "/voices/configs",
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "vc-1"},
                                                    {"provider", "gemini"},
                                                    {"api_key", "AIzaSyD-goldenland-0421"},
                                                    {"is_setup", true}},
                                        QJsonObject{{"provider", "elevenlabs"}}}}});
    // The voice client was built against the address the tool starts with.
    container.invalidate(voiceAiServiceProvider);
    // Invalidated as well, so that a list loaded earlier does not end up in the pictures.
    container.invalidate(voiceProvidersProvider);

    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        container.read(checkHasInternetProvider).set(true);
        const QString suffix = look.suffix();

        auto* chatting = new ChattingPolicyPage(container, false);
        navigator->push(new PageRoute(chatting));
        // The outcome of the wait is ignored: a load that takes too long costs at most the limit,
        // and the picture is taken anyway.
        settleUntil(
            [&container] { return !container.read(chattingPolicyProvider).state().isFetching; },
            3000);
        settleFor(300);
        ok = save(window, QStringLiteral("chatting_policy_page") + suffix) && ok;
        // Started but not awaited, since this function has to go on and take the picture while the
        // sheet is open. The chatting pointer is used only up to here, before its page is popped.
        QCoro::Task<void> info = showTransparencyModeInfoSheet(chatting, true);
        Q_UNUSED(info);
        settleUntil([&window] { return window.findChild<TransparencyModeInfoSheet*>() != nullptr; },
                    2000);
        // The wait above ends as soon as the sheet exists; this gives it time to finish opening.
        settleFor(500);
        ok = save(window, QStringLiteral("chatting_policy_info_sheet") + suffix) && ok;
        navigator->popUntilFirst();
        settleFor(200);

        navigator->push(new PageRoute(new AiUsagePolicyPage(container, false)));
        settleFor(400);
        ok = save(window, QStringLiteral("ai_usage_policy_page") + suffix) && ok;
        navigator->popUntilFirst();
        settleFor(200);

        auto* voice = new VoiceAiIntegrationPage(container, false);
        navigator->push(new PageRoute(voice));
        settleUntil([&container] { return container.read(voiceProvidersProvider).state().hasData; },
                    3000);
        settleFor(300);
        ok = save(window, QStringLiteral("voice_ai_page") + suffix) && ok;
        // Opened through the page's own method, so the page must still be on the navigator. As
        // with the info sheet, the task is kept and not awaited.
        QCoro::Task<void> connecting = voice->openConnectSheet();
        Q_UNUSED(connecting);
        settleUntil(
            [&window] { return window.findChild<VoiceProviderConnectSideSheet*>() != nullptr; },
            2000);
        settleFor(500);
        ok = save(window, QStringLiteral("voice_ai_connect_sheet") + suffix) && ok;
        navigator->popUntilFirst();
        settleFor(200);
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
