/*
 * Takes the Cloud PBX page through its states and saves a still of each one, using canned answers
 * from the backend in place of a PBX. The answers are registered first and the data source
 * providers invalidated; after that, each combination of theme and language opens a new page per
 * still, waits for its connection state, saves it and closes it. The `pbx` notifier and the
 * `/wazo-config` answer are shared by all passes, so both have to be set before a page opens. A
 * failed still turns the result false without ending the run.
 */
#include "pbx_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/fields/common_text_field.h"
#include "core/session/app_keys.h"
#include "features/api_integration/presentation/pages/api_integration_page.h"
#include "features/api_integration/presentation/providers/api_integration_providers.h"
#include "features/api_integration/presentation/widgets/cloud_pbx_setup_side_sheet.h"
#include "features/api_integration/presentation/widgets/pbx_server_config_step.h"
#include "features/api_integration/presentation/widgets/pbx_setup_stepper.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace {

// Only `status` differs between the answers: with "active" the page is expected to show itself
// connected, with "disabled" not connected.
QJsonObject pbxStillConnection(const char* status) {
    return QJsonObject{{"data", QJsonObject{{"id", "wazo-1"},
                                            {"host", "pbx.shwepyitrading.com.mm"},
                                            {"status", status},
                                            {"last_error", QJsonValue::Null}}}};
}

// Gives the tail of a still's name: dark with Myanmar yields `_dark_my`, so the routing tab is
// saved as `pbx_call_routing_dark_my`. The four combinations have four different tails, which
// keeps one pass from reusing another's names.
QString pbxLookName(AppThemeMode mode, bool myanmar) {
    return (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
           (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
}

// A small WAV the audio step lists as pending.
QString pbxStillRecording() {
    const QString path = QDir::temp().filePath(QStringLiteral("Main Menu Greeting.wav"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // Writes 48 * 1024 = 49,152 zero bytes without a WAV header: the list gets a name and a
        // size, but there is no sound to play.
        file.write(QByteArray(48 * 1024, '\0'));
    }
    // The QFile destructor closes and flushes the file on return, so the bytes are written before
    // the caller uses the path.
    return path;
}

} // namespace

// Returns true only if each page reached the state expected of it and each save succeeded. Without
// a navigator it returns false before anything is served or changed.
bool savePbxShots(QWidget& window, MyApp& app, ProviderContainer& container, StillBackend& backend,
                  const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    backend.serveJson("/wazo-config/test", pbxStillConnection("active"));
    backend.serveJson("/wazo-config/subscribe", pbxStillConnection("active"));
    // `welcome_tone` and `sales_menu` are referred to by name in the number below, so renaming one
    // means changing both places.
    backend.serveJson(
        "/call-sounds",
        QJsonObject{{"data", QJsonArray{QJsonObject{{"name", "welcome_tone"}, {"in_use", true}},
                                        QJsonObject{{"name", "hold_tone"}, {"in_use", false}},
                                        QJsonObject{{"name", "sales_menu"}, {"in_use", false}}}}});
    // One number with two routes covers both cases of a route: digit 1 has an announcement, digit
    // 2 has none.
    backend.serveJson(
        "/call-numbers",
        QJsonObject{
            {"data", QJsonArray{QJsonObject{
                         {"id", "cn-1"},
                         {"did_number", "09450001111"},
                         {"ivr", QJsonObject{{"greeting_sound", "welcome_tone"}}},
                         {"routes", QJsonArray{QJsonObject{{"digit", "1"},
                                                           {"announcement_sound", "sales_menu"},
                                                           {"members", QJsonArray{}}},
                                               QJsonObject{{"digit", "2"},
                                                           {"announcement_sound", QJsonValue::Null},
                                                           {"members", QJsonArray{}}}}},
                         {"last_error", QJsonValue::Null}}}}});
    // The clients were built against the address the tool starts with.
    container.invalidate(wazoConfigDatasourceProvider);
    container.invalidate(callSoundDatasourceProvider);
    container.invalidate(callNumberDatasourceProvider);
    const QString recording = pbxStillRecording();

    // The pages are collected before the pop, because afterwards their routes can no longer be
    // found on the navigator. Each QPointer turns null when its page is destroyed, which is what
    // the wait tests.
    const auto close = [&] {
        QList<QPointer<QObject>> pages;
        for (Route* route : navigator->routes()) {
            // The first route stays on the navigator, so waiting for its page to vanish would use
            // up the whole limit.
            if (auto* shown = qobject_cast<PageRoute*>(route);
                shown && route != navigator->routes().first()) {
                pages.append(shown->page());
            }
        }
        navigator->popUntilFirst();
        // Carries out pending deleteLater() calls now; pumping events by hand can leave them
        // waiting for the outer event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settleUntil(
            [&pages] {
                return std::all_of(pages.begin(), pages.end(),
                                   [](const QPointer<QObject>& page) { return page.isNull(); });
            },
            3000);
        settleFor(50);
    };
    // Waits for any value, true or false, so it serves both kinds of page. If none arrives the
    // page is returned all the same, and an empty optional equals neither true nor false, so the
    // caller's comparison fails. The pointer is good until `close` runs.
    const auto openPage = [&]() -> ApiIntegrationPage* {
        auto* page = new ApiIntegrationPage(container, false);
        navigator->push(new PageRoute(page));
        settleUntil([page] { return page->shownConnected().has_value(); }, 3000);
        settleFor(300);
        return page;
    };

    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    CloudPbxNotifier& pbx = container.read(cloudPbxProvider);
    for (const auto& [mode, myanmar] : looks) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        const QString look = pbxLookName(mode, myanmar);

        // Needed in each pass, because the one before left this path answering "disabled".
        backend.serveJson("/wazo-config", pbxStillConnection("active"));
        const std::pair<PbxConnectedTab, const char*> tabs[] = {
            {PbxConnectedTab::audioLibrary, "pbx_audio_library"},
            {PbxConnectedTab::callRouting, "pbx_call_routing"},
            {PbxConnectedTab::apiDisconnected, "pbx_disconnect_tab"}};
        for (const auto& [tab, name] : tabs) {
            // The tab is held by the notifier and not by the page, so it can be chosen before the
            // page exists.
            pbx.selectTab(tab);
            ApiIntegrationPage* page = openPage();
            // The state check comes before `save`, so a page in the wrong state is not saved. `ok`
            // comes last, so an earlier failure does not skip this still.
            ok = page->shownConnected() == true && save(window, QLatin1String(name) + look) && ok;
            close();
        }
        // The loop above ends on the disconnect tab.
        pbx.selectTab(PbxConnectedTab::audioLibrary);

        backend.serveJson("/wazo-config", pbxStillConnection("disabled"));
        ApiIntegrationPage* page = openPage();
        ok = page->shownConnected() == false &&
             save(window, QStringLiteral("pbx_not_connected") + look) && ok;

        // The task is held, not awaited: the lines below need the sheet while it is open.
        QCoro::Task<void> opening = CloudPbxSetupSideSheet::show(page, container);
        Q_UNUSED(opening);
        settleFor(400);
        // Typed as a person would, so the fields show what the state holds.
        const auto typeInto = [navigator](PbxServerConfigStep::Field which, const QString& text) {
            if (auto* step = navigator->findChild<PbxServerConfigStep*>()) {
                // insert() adds at the cursor and, unlike setText(), does not replace the whole
                // text.
                step->field(which)->lineEdit()->insert(text);
            }
        };
        typeInto(PbxServerConfigStep::Field::host,
                 QStringLiteral("https://pbx.shwepyitrading.com.mm"));
        typeInto(PbxServerConfigStep::Field::adminUsername, QStringLiteral("velmora-admin"));
        typeInto(PbxServerConfigStep::Field::adminPassword, QStringLiteral("secret"));
        typeInto(PbxServerConfigStep::Field::dialPrefix, QStringLiteral("9"));
        settleFor(100);
        ok = save(window, QStringLiteral("pbx_setup_server") + look) && ok;
        // Typed after the still, which therefore shows the form without this entry.
        typeInto(PbxServerConfigStep::Field::tenantUuid,
                 QStringLiteral("5f0e8c3a-2b7d-4f61-9a1e-0c4d7b2e9f13"));
        QCoro::Task<void> saving = pbx.saveConfiguration();
        Q_UNUSED(saving);
        // The result of the wait is not needed, since the step is compared again before the still
        // is saved.
        settleUntil([&pbx] { return pbx.state().step == PbxSetupStep::audioUpload; }, 3000);
        QCoro::Task<void> adding = pbx.addAudioFiles({recording});
        Q_UNUSED(adding);
        settleFor(400);
        ok = pbx.state().step == PbxSetupStep::audioUpload &&
             save(window, QStringLiteral("pbx_setup_audio") + look) && ok;
        pbx.skipAudio();
        settleFor(500);
        ok = save(window, QStringLiteral("pbx_setup_routing") + look) && ok;
        close();
    }
    // The last pass leaves dark Myanmar behind, and the app and container belong to the caller, so
    // the look and the setup are put back.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    pbx.startSetup();
    settleFor(100);
    return ok;
}
