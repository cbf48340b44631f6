/*
 * Checks the scale, position and rotation of a PhotoView steered by a ViewerZoom, with a
 * WheelZoomRegion around it. Scales come in two kinds: the controller's scale is view pixels per
 * picture pixel, while ViewerZoom::scale() is relative to the fitted size, so 1.0 means fitted.
 * Clicks, drags and pinches go to the photo view and the wheel goes to the region, and all of them
 * end up in the same controller that the tests read.
 */
#include "common_widget/photo_view/photo_view.h"
#include "common_widget/photo_view/photo_view_controller.h"
#include "features/conversation/presentation/widgets/image_viewer/rotated_photo.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_zoom.h"
#include "features/conversation/presentation/widgets/image_viewer/wheel_zoom_region.h"

#include <QApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// A photo view of an 800 × 400 picture in a 400 × 300 view, driven by a viewer zoom.
class PhotoViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        region = std::make_unique<WheelZoomRegion>(&zoom);
        view = new PhotoView;
        // The view and the zoom share these two controllers, so a change on either side is seen by
        // the other. They are set before the picture arrives, so the first fit already reaches the
        // zoom.
        view->setControllers(zoom.controller(), zoom.scaleStateController());
        new RotatedPhoto(&zoom, view);
        region->setChild(view);
        region->resize(400, 300);
        view->setImage(picture(800, 400));
        region->show();
        QApplication::processEvents();
    }

    // Sends one wheel step at the centre of the view, where zooming does not shift the picture.
    // The same event is then handed to the region directly, with its accepted flag set back after
    // the view has refused it.
    void wheel(QPoint angle, QPoint pixels = {}) {
        const QPointF at(200, 150);
        QWheelEvent event(at, view->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // The photo view leaves the wheel to the region around it.
        QApplication::sendEvent(view, &event);
        EXPECT_FALSE(event.isAccepted());
        event.setAccepted(true);
        QApplication::sendEvent(region.get(), &event);
    }

    // Declared before the region, which keeps a pointer to it: members are destroyed in reverse
    // order, so the region goes first.
    ViewerZoom zoom;
    std::unique_ptr<WheelZoomRegion> region;
    PhotoView* view = nullptr;
};

TEST_F(PhotoViewTest, TheFitIsTheBaseAndLimitsTheScaleToFiveTimesIt) {
    // The fit is the smaller of 400 / 800 and 300 / 400, so 0.5. The picture is then 400 × 200,
    // with (300 - 200) / 2 = 50 pixels free above and below.
    EXPECT_DOUBLE_EQ(view->fittedScale(), 0.5);
    EXPECT_EQ(zoom.controller()->scale(), 0.5);
    EXPECT_EQ(zoom.baseScale(), 0.5);
    EXPECT_EQ(view->contentRect(), QRectF(0, 50, 400, 200));

    // Set from outside beyond the limits, the view writes back the nearest allowed scale.
    zoom.scaleStateController()->setInvisibly(PhotoViewScaleState::zoomedIn);
    zoom.controller()->setScale(10);
    // The upper limit is five times the fit, 5 × 0.5 = 2.5, and the relative scale is 2.5 / 0.5 =
    // 5.0.
    EXPECT_DOUBLE_EQ(*zoom.controller()->scale(), 2.5);
    EXPECT_DOUBLE_EQ(zoom.scale(), 5.0);
    zoom.controller()->setScale(0.1);
    EXPECT_DOUBLE_EQ(*zoom.controller()->scale(), 0.5);

    // The picture never leaves a gap at the edges: at scale 1 it is 800 × 400 in 400 × 300.
    zoom.controller()->updateMultiple(QPointF(500, -500), 1.0);
    // The picture may move by half of what sticks out: (800 - 400) / 2 = 200 sideways and (400 -
    // 300) / 2 = 50 up or down. The requested 500 and -500 are cut to these.
    EXPECT_EQ(zoom.controller()->position(), QPointF(200, -50));

    // The initial state brings back the fit and the centre.
    zoom.scaleStateController()->setScaleState(PhotoViewScaleState::initial);
    EXPECT_EQ(zoom.controller()->position(), QPointF());
    EXPECT_DOUBLE_EQ(*zoom.controller()->scale(), 0.5);
}

TEST_F(PhotoViewTest, TurningAQuarterFitsThePictureUprightAndTheFitBecomesTheBase) {
    // The zoom before the turn matters: the turn must drop it, so that the relative scale is 1.0
    // afterwards.
    zoom.zoomIn();
    zoom.rotateClockwise();
    EXPECT_EQ(view->quarterTurns(), 1);
    // On its side the picture is 400 × 800, and 300 / 800 = 0.375 is the smaller ratio. That makes
    // it 150 × 300, with (400 - 150) / 2 = 125 pixels free on the left.
    EXPECT_DOUBLE_EQ(view->fittedScale(), 0.375);
    EXPECT_EQ(view->contentRect(), QRectF(125, 0, 150, 300));
    EXPECT_DOUBLE_EQ(*zoom.baseScale(), 0.375);
    EXPECT_EQ(zoom.scale(), 1.0);
    // Turned back to landscape the fit grows again; it is 1.0, not a zoom.
    zoom.rotateClockwise();
    EXPECT_EQ(view->quarterTurns(), 2);
    EXPECT_DOUBLE_EQ(*zoom.baseScale(), 0.5);
    EXPECT_EQ(zoom.scale(), 1.0);
    EXPECT_FALSE(zoom.canZoomOut());
}

TEST_F(PhotoViewTest, DoubleClickZoomsAboutThePointerAndBackAndDragsPanOnlyWhenZoomed) {
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 150));
    EXPECT_DOUBLE_EQ(*zoom.controller()->scale(), 1.0);
    EXPECT_DOUBLE_EQ(zoom.scale(), 2.0);
    // The picture point under the pointer stays there.
    EXPECT_EQ(zoom.controller()->position(), QPointF(-100, 0));

    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QTest::mouseMove(view, QPoint(260, 140));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(260, 140));
    // The drag is 60 right and 10 up, added to (-100, 0). Both results lie within the 200 and 50
    // allowed at this scale, so nothing is cut.
    EXPECT_EQ(zoom.controller()->position(), QPointF(-40, -10));

    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_DOUBLE_EQ(*zoom.controller()->scale(), 0.5);
    EXPECT_EQ(zoom.controller()->position(), QPointF());
}

TEST_F(PhotoViewTest, WheelAndPinchZoomThroughTheSameLimits) {
    // 100 pixels up: e^0.5.
    wheel(QPoint(), QPoint(0, 100));
    EXPECT_NEAR(zoom.scale(), std::exp(0.5), 1e-9);
    // Ten notches down, at 120 units each, go far below the fit and stop at 1.0; the twenty
    // notches up that follow stop at 5.0.
    wheel(QPoint(0, -120 * 10));
    EXPECT_EQ(zoom.scale(), 1.0);
    wheel(QPoint(0, 120 * 20));
    EXPECT_EQ(zoom.scale(), 5.0);
    // Back to the fit, so the pinch below starts from 1.0 and its value of 0.5 gives 1 + 0.5 =
    // 1.5.
    zoom.reset();

    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                              QPointF(200, 150), QPointF(200, 150),
                              view->mapToGlobal(QPointF(200, 150)), 0.5, QPointF());
    QApplication::sendEvent(view, &pinch);
    EXPECT_NEAR(zoom.scale(), 1.5, 1e-9);
    EXPECT_EQ(zoom.scaleStateController()->scaleState(), PhotoViewScaleState::zoomedIn);
    // A pinch inwards stops at the fit.
    QNativeGestureEvent pinchIn(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                                QPointF(200, 150), QPointF(200, 150),
                                view->mapToGlobal(QPointF(200, 150)), -0.9, QPointF());
    // By the same factor, 1 - 0.9 = 0.1, the scale would fall from 1.5 to 0.15, so the lower limit
    // has to hold it at 1.0.
    QApplication::sendEvent(view, &pinchIn);
    EXPECT_EQ(zoom.scale(), 1.0);
    EXPECT_DOUBLE_EQ(*zoom.controller()->scale(), 0.5);
}

} // namespace
