/*
 * Copies the zoom's quarter turns to the photo view once at construction, then again whenever they
 * change, while the photo view still exists.
 */
#include "features/conversation/presentation/widgets/image_viewer/rotated_photo.h"

#include "common_widget/photo_view/photo_view.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_zoom.h"

RotatedPhoto::RotatedPhoto(ViewerZoom* zoom, PhotoView* photo) : QObject(photo), photo_(photo) {
    photo->setQuarterTurns(zoom->quarterTurns());
    connect(zoom, &ViewerZoom::quarterTurnsChanged, this, [this](int turns) {
        if (photo_)
            photo_->setQuarterTurns(turns);
    });
}
