#include "common_widget/photo_view/photo_view_controller.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_zoom.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A zoom whose photo view reported a fitted scale of 100 at rest, then sits at `relative`
// times it, zoomed in (as a pinch or the buttons leave it).
void zoomTo(ViewerZoom& zoom, double relative, QPointF position = {}) {
    zoom.controller()->setScale(100);
    if (relative != 1.0) {
        zoom.scaleStateController()->setInvisibly(PhotoViewScaleState::zoomedIn);
        zoom.controller()->updateMultiple(position, 100 * relative);
    }
}

TEST(ViewerZoomTest, StepsStayWithinOneAndFiveOfTheFittedScale) {
    struct Case {
        const char* name;
        double from;
        void (*op)(ViewerZoom&);
        double expected;
        bool backToFit;
    };
    const Case cases[] = {
        {"in from 4.5 stops at 5", 4.5, [](ViewerZoom& z) { z.zoomIn(); }, 5.0, false},
        {"in at 5 does nothing", 5.0, [](ViewerZoom& z) { z.zoomIn(); }, 5.0, false},
        {"in from 1 steps by 1.25", 1.0, [](ViewerZoom& z) { z.zoomIn(); }, 1.25, false},
        {"out from 1.2 returns to the fit", 1.2, [](ViewerZoom& z) { z.zoomOut(); }, 1.0, true},
        {"out from 2.5 steps by 1.25", 2.5, [](ViewerZoom& z) { z.zoomOut(); }, 2.0, false},
        {"wheel up 100 px", 2.0, [](ViewerZoom& z) { z.zoomBy(std::exp(0.5)); },
         2.0 * std::exp(0.5), false},
        {"wheel up past the limit", 4.0, [](ViewerZoom& z) { z.zoomBy(std::exp(0.5)); }, 5.0,
         false},
        {"wheel down past the fit", 1.3, [](ViewerZoom& z) { z.zoomBy(std::exp(-0.5)); }, 1.0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerZoom zoom;
        zoomTo(zoom, c.from);
        ASSERT_DOUBLE_EQ(zoom.scale(), c.from);
        QSignalSpy states(zoom.scaleStateController(),
                          &PhotoViewScaleStateController::scaleStateChanged);
        c.op(zoom);
        EXPECT_NEAR(zoom.scale(), c.expected, 1e-9);
        EXPECT_EQ(zoom.canZoomIn(), c.expected < 5.0);
        EXPECT_EQ(zoom.canZoomOut(), c.expected > 1.0);
        // Back to the fit goes through the view's initial state; any other step sets the
        // scale itself, without the view animating to a state of its own.
        EXPECT_EQ(states.count(), c.backToFit ? 1 : 0);
        if (!c.backToFit && c.expected != c.from) {
            EXPECT_NEAR(*zoom.controller()->scale(), 100 * c.expected, 1e-9);
            EXPECT_EQ(zoom.scaleStateController()->scaleState(), PhotoViewScaleState::zoomedIn);
        }
    }
}

TEST(ViewerZoomTest, ZoomingKeepsTheViewCentreAndOutAtTheFitDoesNothing) {
    ViewerZoom zoom;
    zoomTo(zoom, 2.0, QPointF(10, -20));
    zoom.zoomIn();
    EXPECT_EQ(zoom.controller()->position(), QPointF(12.5, -25));

    ViewerZoom fitted;
    zoomTo(fitted, 1.0);
    QSignalSpy states(fitted.scaleStateController(),
                      &PhotoViewScaleStateController::scaleStateChanged);
    QSignalSpy scales(&fitted, &ViewerZoom::scaleChanged);
    fitted.zoomOut();
    fitted.reset();
    EXPECT_EQ(states.count(), 0);
    EXPECT_EQ(scales.count(), 0);

    // Before the view reported a scale nothing can be zoomed.
    ViewerZoom unseen;
    unseen.zoomIn();
    EXPECT_EQ(unseen.scale(), 1.0);
    EXPECT_FALSE(unseen.controller()->scale().has_value());
}

TEST(ViewerZoomTest, FourRotationsComeBackToUprightEachResettingTheZoomFirst) {
    ViewerZoom zoom;
    QSignalSpy turns(&zoom, &ViewerZoom::quarterTurnsChanged);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        zoomTo(zoom, 2.0);
        ASSERT_EQ(zoom.scale(), 2.0);
        zoom.rotateClockwise();
        EXPECT_EQ(zoom.scale(), 1.0);
        EXPECT_EQ(zoom.scaleStateController()->scaleState(), PhotoViewScaleState::initial);
        EXPECT_EQ(zoom.quarterTurns(), i % 4);
    }
    EXPECT_EQ(turns.count(), 4);
}

TEST(ViewerZoomTest, APinchBelowTheBaseAtRestLowersTheBaseButNotWhenZoomed) {
    ViewerZoom zoom;
    zoom.controller()->setScale(100);
    zoom.controller()->setScale(80);
    EXPECT_EQ(zoom.baseScale(), 80);
    EXPECT_EQ(zoom.scale(), 1.0);

    zoom.scaleStateController()->setInvisibly(PhotoViewScaleState::zoomedIn);
    zoom.controller()->setScale(160);
    EXPECT_EQ(zoom.scale(), 2.0);
    // Zoomed, a smaller scale is a zoom out, limited to the fit; the base stays.
    zoom.controller()->setScale(40);
    EXPECT_EQ(zoom.baseScale(), 80);
    EXPECT_EQ(zoom.scale(), 1.0);
    // Values without a usable scale are ignored.
    zoom.controller()->setScale(0);
    EXPECT_EQ(zoom.baseScale(), 80);
}

TEST(ViewerZoomTest, ANewFitReplacesTheBaseAndAResizeReturnsToIt) {
    ViewerZoom zoom;
    zoomTo(zoom, 3.0);
    // The view fits the picture larger in a larger window: that is the new 1.0.
    zoom.controller()->setFittedScale(150);
    EXPECT_EQ(zoom.baseScale(), 150);
    EXPECT_EQ(zoom.scale(), 2.0);
    QSignalSpy states(zoom.scaleStateController(),
                      &PhotoViewScaleStateController::scaleStateChanged);
    zoom.refit();
    EXPECT_EQ(states.count(), 1);
    EXPECT_EQ(zoom.scaleStateController()->scaleState(), PhotoViewScaleState::initial);
    EXPECT_EQ(zoom.scale(), 1.0);
    zoom.controller()->setScale(150);
    EXPECT_EQ(zoom.scale(), 1.0);
    // At the fit already, a resize asks nothing of the view.
    zoom.refit();
    EXPECT_EQ(states.count(), 1);
}

} // namespace
