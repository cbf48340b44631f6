#pragma once

#include <QObject>
#include <QPointer>

class PhotoView;
class ViewerZoom;

// Keeps a photo view turned by its zoom's quarter turns (clockwise).
class RotatedPhoto : public QObject {
    Q_OBJECT

public:
    // Lives as long as `photo` (its parent).
    RotatedPhoto(ViewerZoom* zoom, PhotoView* photo);

private:
    QPointer<PhotoView> photo_;
};
