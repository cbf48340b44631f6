#pragma once

#include "features/photo_geotag/domain/geo_stamp.h"

#include <QCoroTask>
#include <QWidget>

class ProviderContainer;
class QLabel;
class CompassGlyph;
class SlippyMapView;

// Where a photo was taken: a map centred on its stamp, the place the camera recorded and the
// coordinates beside a compass. The capture time is not shown.
class PhotoLocationSheet : public QWidget {
    Q_OBJECT
public:
    PhotoLocationSheet(ProviderContainer& container, GeoStamp stamp, bool desktop,
                       QWidget* parent = nullptr);

    // The sheet from the right edge on desktop size, from the bottom otherwise; completes
    // when it closes.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container, GeoStamp stamp);

    SlippyMapView* map() const { return map_; }
    // "16.80528,  96.15612"
    static QString coordinatesText(const GeoStamp& stamp);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    GeoStamp stamp_;
    SlippyMapView* map_ = nullptr;
    QWidget* placeTile_ = nullptr;
    QLabel* placeName_ = nullptr;
    QLabel* placeDetail_ = nullptr;
    QWidget* placeCard_ = nullptr;
    CompassGlyph* compass_ = nullptr;
    QLabel* coordinates_ = nullptr;
};
