#pragma once

#include "features/photo_geotag/data/map_tile_client.h"

#include <QPoint>
#include <QPointF>
#include <QSet>
#include <QWidget>

#include <memory>

namespace web_mercator {
inline constexpr int kTileSize = 256;
inline constexpr int kMinZoom = 2;
inline constexpr int kMaxZoom = 19;
// Pixels across the whole world at a zoom level.
double worldSize(int zoom);
// Latitude and longitude in degrees as a world pixel at the zoom level.
QPointF project(double latitude, double longitude, int zoom);
// A world pixel back to (latitude, longitude).
QPointF unproject(QPointF pixel, int zoom);
} // namespace web_mercator

// A small slippy map: raster tiles in the Web Mercator projection from a MapTileClient,
// plain grey where no tile is drawn yet, one pin on a position and the tile credit at the
// bottom right. Drag pans; the wheel and a double click zoom about the pointer. A tile that
// failed stays grey until the next pan.
class SlippyMapView : public QWidget {
    Q_OBJECT
public:
    SlippyMapView(std::shared_ptr<MapTileClient> tiles, double latitude, double longitude,
                  int zoom = 16, QWidget* parent = nullptr);
    ~SlippyMapView() override;

    int zoom() const { return zoom_; }
    // The world pixel in the middle of the view.
    QPointF centre() const { return centre_; }
    // Where the pin's position is in the view.
    QPointF pinPoint() const;
    // Moves the view by a drag of `delta` pixels.
    void panBy(QPointF delta);
    // One level in (positive steps) or out, keeping the world point under `anchor` in place.
    void zoomAbout(QPointF anchor, int steps);
    // Tiles asked for and not answered yet.
    int pendingTiles() const { return int(pending_.size()); }

    static QColor emptyColor() { return QColor(0xDD, 0xDD, 0xDD); }
    static QString attribution();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void request(const MapTileKey& key);

    std::shared_ptr<MapTileClient> tiles_;
    double latitude_;
    double longitude_;
    int zoom_;
    QPointF centre_;
    QSet<MapTileKey> pending_;
    QSet<MapTileKey> failed_;
    std::optional<QPoint> dragFrom_;
};
