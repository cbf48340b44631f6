/*
 * Chooses the allowed orientations from the window's current size through ScreenSizeUtil, so the
 * answer can change after a resize.
 */
#include "utils/layout/app_orientations.h"

#include "utils/layout/screen_size_util.h"

QList<Qt::ScreenOrientation> appOrientationsFor(const QWidget* context) {
    if (ScreenSizeUtil::isPhone(context)) {
        return {Qt::PortraitOrientation, Qt::InvertedPortraitOrientation};
    }
    return {Qt::PortraitOrientation, Qt::InvertedPortraitOrientation, Qt::LandscapeOrientation,
            Qt::InvertedLandscapeOrientation};
}
