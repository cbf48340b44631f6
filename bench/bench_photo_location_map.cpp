// The photo location sheet's map: one frame of a drag over tiles already decoded and
// cached (goal < 4 ms a frame), a 640 x 480 view at zoom 16 (offscreen).
// Run: taskset -c 3 bench_photo_location_map.
#include "features/photo_geotag/data/map_tile_client.h"
#include "features/photo_geotag/presentation/widgets/slippy_map_view.h"
#include "framework/async/real_time_source.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No tile service: nothing is fetched, every tile drawn comes from the cache.
    auto tiles = std::make_shared<MapTileClient>(QString(), RealTimeSource::instance());
    constexpr double kLatitude = 16.805277;
    constexpr double kLongitude = 96.156117;
    const QPointF centre = web_mercator::project(kLatitude, kLongitude, 16);
    const int cx = int(centre.x()) / web_mercator::kTileSize;
    const int cy = int(centre.y()) / web_mercator::kTileSize;
    for (int y = cy - 6; y <= cy + 6; ++y) {
        for (int x = cx - 8; x <= cx + 8; ++x) {
            QImage tile(256, 256, QImage::Format_ARGB32_Premultiplied);
            tile.fill(QColor::fromHsv((x * 37 + y * 11) % 360, 40, 235));
            QPainter painter(&tile);
            painter.setPen(QPen(Qt::white, 8));
            painter.drawLine(0, 128, 256, 128);
            painter.drawLine(128, 0, 128, 256);
            painter.end();
            tiles->cache().insert({16, x, y}, tile);
        }
    }
    SlippyMapView map(tiles, kLatitude, kLongitude, 16);
    map.resize(640, 480);
    QImage frame(640, 480, QImage::Format_ARGB32_Premultiplied);
    const int frames = 400;
    std::vector<double> times;
    times.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        // Back and forth across two tiles, as a drag does.
        const double step = (i / 100) % 2 == 0 ? 5 : -5;
        QElapsedTimer timer;
        timer.start();
        map.panBy(QPointF(step, step / 2));
        map.render(&frame);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double p95 = times[times.size() * 95 / 100];
    std::printf("map drag frame over cached tiles (640 x 480, zoom 16): median %.3f ms, p95 %.3f "
                "ms (goal < 4) [tiles asked %d]\n",
                median, p95, map.pendingTiles());
    return p95 < 4 ? 0 : 1;
}
