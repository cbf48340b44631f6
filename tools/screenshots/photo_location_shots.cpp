/*
 * Shoots one map sheet in four looks, drawing its tiles from the still backend. The first function
 * has to run before the second, because it registers the tiles and points the map at them through
 * the environment. Both take the same two coordinates, so the tiles surround the point the sheet
 * shows. Each look opens the sheet afresh, waits for its map, saves the window and pops back to
 * the first route.
 */
#include "photo_location_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/session/app_keys.h"
#include "dev_geotag.h"
#include "features/photo_geotag/presentation/offered/photo_location_sheet.h"
#include "features/photo_geotag/presentation/widgets/slippy_map_view.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>

#include <cstdio>

namespace {

constexpr double kLatitude = 16.805277;
constexpr double kLongitude = 96.156117;

} // namespace

void servePhotoLocationTiles(StillBackend& backend, const QString& url) {
    // The projected pixels divided by the tile size give the tile that holds the point. The loops
    // then serve three rows and four columns to each side of it, 9 by 7 or 63 tiles.
    const QPointF centre = web_mercator::project(kLatitude, kLongitude, 16);
    const int cx = int(centre.x()) / web_mercator::kTileSize;
    const int cy = int(centre.y()) / web_mercator::kTileSize;
    for (int y = cy - 3; y <= cy + 3; ++y) {
        for (int x = cx - 4; x <= cx + 4; ++x) {
            backend.serveFile(QStringLiteral("/tiles/16/%1/%2.png").arg(x).arg(y).toUtf8(),
                              devMapTile(16, x, y), "image/png");
        }
    }
    qputenv("MAP_TILE_URL", (url + QStringLiteral("/tiles")).toUtf8());
}

bool savePhotoLocationShots(QWidget& window, MyApp& app, ProviderContainer& container,
                            const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    GeoStamp stamp;
    stamp.latitude = kLatitude;
    stamp.longitude = kLongitude;
    stamp.place =
        GeoPlace{QStringLiteral("ရွှေပြည် Yard B"), QStringLiteral("Bahan Township, Yangon")};
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    for (const auto& [mode, myanmar] : looks) {
        ThemeController::instance().setThemeMode(mode);
        app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
        navigator->popUntilFirst();
        settleFor(100);
        // Held to the end of the loop body, so it outlives the pop that closes the sheet.
        TaskResult<void> shown(PhotoLocationSheet::show(navigator, container, stamp));
        PhotoLocationSheet* sheet = nullptr;
        // A count of no pending tiles would not by itself show that the map is laid out, so its
        // width is checked too. If the limit runs out, the picture is still saved but the function
        // returns false.
        const bool drawn = settleUntil(
            [&] {
                sheet = window.findChild<PhotoLocationSheet*>();
                return sheet && sheet->isVisible() && sheet->map()->width() > 0 &&
                       sheet->map()->pendingTiles() == 0;
            },
            5000);
        if (!drawn) {
            std::fprintf(stderr, "the photo location sheet did not draw its map\n");
            ok = false;
        }
        settleFor(500);
        const QString shot =
            QStringLiteral("photo_location_sheet") +
            (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
            (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
        // save comes first, so an earlier failure does not skip the remaining pictures.
        ok = save(window, shot) && ok;
        navigator->popUntilFirst();
        settleFor(400);
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
