/*
 * Checks the view of the business canvas: pan, zoom, fit, animation, cursor and the zoom panel.
 * The canvas holds a live transform that moves with each frame and publishes a view to a provider
 * once an animation or gesture ends, so the tests compare the two at different moments. Time is
 * virtual, and nothing moves until a test advances it. New canvases need one frame before their
 * view is published, which the fixture's open() provides.
 */
#include "common_widget/buttons/ink_icon_button.h"
#include "features/business_infra/presentation/providers/business_infra_providers.h"
#include "features/business_infra/presentation/widgets/business_infra_canvas.h"
#include "features/business_infra/presentation/widgets/business_infra_zoom_panel.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

class BusinessInfraCanvasTest : public ::testing::Test {
protected:
    // A canvas of `size` whose first frame has gone by.
    BusinessInfraCanvas& open(QSize size = QSize(960, 640)) {
        // A second call replaces the canvas and destroys the one before, so a reference from an
        // earlier call must not be used afterwards. The cards live in the container and stay.
        canvas_ = std::make_unique<BusinessInfraCanvas>(container_, time_);
        canvas_->resize(size);
        canvas_->show();
        // Advancing by zero runs the pending first frame, which publishes the default view.
        time_.advance(0);
        return *canvas_;
    }
    // The view in the provider, which lags behind canvas_->viewTransform() while something is
    // moving.
    BusinessInfraCanvasTransform published() {
        return container_.read(businessInfraViewTransformProvider).state();
    }
    // Goes straight to the model without a form. The tests rely on the ids being "n1", "n2" in
    // order of insertion.
    void placeCard(QPointF at) {
        BusinessCard card;
        card.name = QStringLiteral("card");
        card.position = at;
        container_.read(businessInfraProvider).insertCard(card);
    }
    // Lets a running animation finish.
    void settle() { time_.advance(BusinessInfraCanvas::kAnimationMs + 50); }
    // Compares the published view. The pan gets a wider tolerance than the scale because its
    // values are far larger.
    void expectView(const BusinessInfraCanvasTransform& view, const char* what) {
        const BusinessInfraCanvasTransform now = published();
        EXPECT_NEAR(now.scale, view.scale, 1e-9) << what;
        EXPECT_NEAR(now.panX, view.panX, 1e-6) << what;
        EXPECT_NEAR(now.panY, view.panY, 1e-6) << what;
    }
    // `button` is the one that changed and `buttons` those held down now. A move therefore passes
    // NoButton with LeftButton held, and a release the reverse.
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, canvas_->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas_.get(), &event);
    }

    // Declared before the container and the canvas that use it, so it is destroyed after both.
    VirtualTimeSource time_;
    ProviderContainer container_{&time_};
    std::unique_ptr<BusinessInfraCanvas> canvas_;
};

} // namespace

TEST_F(BusinessInfraCanvasTest, ANewCanvasPublishesTheDefaultViewAfterItsFirstFrame) {
    // Starts from values unlike the default, so the later publication can be seen.
    container_.read(businessInfraViewTransformProvider).set({3.0, 5, 6});
    canvas_ = std::make_unique<BusinessInfraCanvas>(container_, time_);
    EXPECT_EQ(published().scale, 3.0) << "nothing before the first frame";
    time_.advance(0);
    EXPECT_EQ(published(), (BusinessInfraCanvasTransform{1.0, 120.0, 120.0}));
    // The canvas adds 100000 to model coordinates before mapping them, so the shift is 120 −
    // 100000 × 1.0 = −99880.
    EXPECT_EQ(canvas_->viewTransform().dx(), -99880);
    EXPECT_EQ(canvas_->zoomPanel()->percentText(), "100%");
    // The model origin sits 120 px right of and below the top-left corner.
    EXPECT_EQ(canvas_->viewTransform().map(QPointF(100000, 100000)), QPointF(120, 120));
}

TEST_F(BusinessInfraCanvasTest, ZoomStaysWithinItsLimits) {
    BusinessInfraCanvas& canvas = open();
    // At a limit the zoom has nowhere to go, and no animation may start. The same holds for 100 %
    // when the scale is already 1.0.
    canvas.applyTransform({4.0, 0, 0});
    canvas.zoomBy(BusinessInfraCanvas::kZoomStep);
    EXPECT_FALSE(canvas.isAnimating()) << "zoom in at 4.0";
    canvas.applyTransform({0.1, 0, 0});
    canvas.zoomBy(1 / BusinessInfraCanvas::kZoomStep);
    EXPECT_FALSE(canvas.isAnimating()) << "zoom out at 0.1";
    canvas.applyTransform({1.0, 0, 0});
    canvas.zoomTo100();
    EXPECT_FALSE(canvas.isAnimating()) << "100 % at 1.0";

    // About the viewport centre (480, 320): new pan = c + (pan − c)·s′/s.
    canvas.applyTransform({3.6, 80, 20});
    canvas.zoomBy(BusinessInfraCanvas::kZoomStep);
    EXPECT_TRUE(canvas.isAnimating());
    EXPECT_EQ(published().scale, 3.6) << "published when the animation completes";
    settle();
    expectView({4.0, 480 + (80 - 480) * 4.0 / 3.6, 320 + (20 - 320) * 4.0 / 3.6}, "3.6 → 4.0");
    EXPECT_EQ(canvas.zoomPanel()->percentText(), "400%");

    canvas.zoomTo100();
    settle();
    EXPECT_NEAR(published().scale, 1.0, 1e-12);
}

TEST_F(BusinessInfraCanvasTest, FitPlacesTheCardsInsideTheMargins) {
    BusinessInfraCanvas& canvas = open();
    canvas.fitView();
    settle();
    expectView({1.0, 120, 120}, "no cards: the default view");

    // The cards are measured as they are laid out: the fit uses their real height.
    placeCard(QPointF(0, 0));
    const double h = canvas.cardSizes().value("n1").height();
    ASSERT_GT(h, 0);
    EXPECT_EQ(canvas.cardSizes().value("n1").width(), 320);
    // Moves away from the default first, so the result has to come from the fit.
    canvas.applyTransform({0.5, 3, 4});
    canvas.fitView();
    settle();
    // A margin of 80 px on each side leaves 800 × 480. The smaller ratio wins and the rest is
    // split evenly. For a card 240 high the scale would be 2, its width 640 and the x pan 80 + 160
    // / 2 = 160.
    const double one = std::min(800 / 320.0, 480 / h);
    expectView({one, 80 + (800 - 320 * one) / 2, 80 + (480 - h * one) / 2},
               "one measured card in 960 × 640");

    // Ten times wider than the 800 px available: the scale stops at 0.1, still centred.
    placeCard(QPointF(8000, 0));
    canvas.fitView();
    settle();
    expectView({0.1, 80 + (800 - 832) / 2.0, 80 + (480 - h * 0.1) / 2.0}, "a board too wide");

    canvas.setCardSizes({{"n1", QSizeF(640, 480)}, {"n2", QSizeF(10, 10)}});
    canvas.fitView();
    settle();
    EXPECT_NEAR(published().scale, 800.0 / 8010, 1e-3) << "measured sizes count";

    // Two margins of 80 px use up the whole width. No room is left to fit into, so the default
    // view is used even though there are cards.
    BusinessInfraCanvas& narrow = open(QSize(160, 640));
    narrow.applyTransform({2.0, 0, 0});
    narrow.fitView();
    settle();
    expectView({1.0, 120, 120}, "a side of 160 px resets");
}

TEST_F(BusinessInfraCanvasTest, AStoredViewIsClampedWithItsPanKept) {
    BusinessInfraCanvas& canvas = open();
    // Unlike a zoom, setting a view keeps the given pan when the scale is cut, and it takes effect
    // without an animation.
    canvas.applyTransform({5.0, 10, 20});
    expectView({4.0, 10, 20}, "published at once");
    EXPECT_EQ(canvas.viewTransform().map(QPointF(100000, 100000)), QPointF(10, 20));
    EXPECT_FALSE(canvas.isAnimating());
}

TEST_F(BusinessInfraCanvasTest, ASecondZoomStartsFromTheIntermediateView) {
    BusinessInfraCanvas& canvas = open();
    canvas.zoomBy(BusinessInfraCanvas::kZoomStep);
    // Stops the first zoom partway, so the live scale lies between 1.0 and 1.2 while the published
    // one is still 1.0.
    time_.advance(48);
    const double between = canvas.viewTransform().m11();
    EXPECT_GT(between, 1.0);
    EXPECT_LT(between, 1.2);
    EXPECT_EQ(published().scale, 1.0);
    canvas.zoomBy(BusinessInfraCanvas::kZoomStep);
    time_.advance(100);
    EXPECT_TRUE(canvas.isAnimating()) << "the second runs its own 150 ms";
    settle();
    // The target is 1.2 times the scale at the moment of the second call, not 1.44.
    EXPECT_NEAR(published().scale, between * 1.2, 1e-9);

    canvas.resetView();
    settle();
    expectView({1.0, 120, 120}, "reset");
}

TEST_F(BusinessInfraCanvasTest, GesturesPanAndZoomAboutThePointer) {
    BusinessInfraCanvas& canvas = open();
    EXPECT_EQ(canvas.cursor().shape(), Qt::OpenHandCursor);
    send(QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(canvas.isInteracting());
    EXPECT_EQ(canvas.cursor().shape(), Qt::ClosedHandCursor);
    send(QEvent::MouseMove, {230, 240}, Qt::NoButton, Qt::LeftButton);
    // The pointer has gone from x 200 to −99000, a shift of −99200, and from y 200 to 240. The
    // expected view adds both to the starting 120.
    send(QEvent::MouseMove, {-99000, 240}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(published().panX, 120) << "published only at the gesture's end";
    send(QEvent::MouseButtonRelease, {-99000, 240}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(canvas.isInteracting());
    expectView({1.0, 120 - 99200, 160}, "a pan without bounds");

    canvas.applyTransform({1.0, 120, 120});
    canvas.zoomBy(BusinessInfraCanvas::kZoomStep);
    const QPointF pointer(100, 100);
    // An angle delta of 120 is one notch. No frame has run since zoomBy, so the wheel starts from
    // scale 1.0 and pan 120. The pan becomes 100 + (120 − 100) × 1.2 = 124.
    QWheelEvent wheel(pointer, canvas.mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &wheel);
    EXPECT_FALSE(canvas.isAnimating()) << "the wheel stops a running zoom";
    // The world point under the pointer stays there.
    expectView({1.2, 100 + 20 * 1.2, 100 + 20 * 1.2}, "one wheel notch");

    container_.read(businessConnectModeProvider).set(true);
    EXPECT_EQ(canvas.cursor().shape(), Qt::CrossCursor);
    container_.read(businessConnectModeProvider).set(false);
    container_.read(businessLinkSourceProvider).set(QStringLiteral("n1"));
    EXPECT_EQ(canvas.cursor().shape(), Qt::CrossCursor) << "a pending link source";
    container_.read(businessLinkSourceProvider).set(std::nullopt);
    EXPECT_EQ(canvas.cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(BusinessInfraCanvasTest, ZoomPanelFloatsInTheCornerAndDrivesTheView) {
    BusinessInfraCanvas& canvas = open();
    BusinessInfraZoomPanel* panel = canvas.zoomPanel();
    // On the canvas, also where the panel sits inside its tour step.
    const QRect placed(panel->mapTo(&canvas, QPoint(0, 0)), panel->size());
    // QRect::right() is one less than left plus width, hence the + 1. The panel keeps 14 px from
    // both edges.
    EXPECT_EQ(placed.right() + 1, 960 - 14);
    EXPECT_EQ(placed.bottom() + 1, 640 - 14);

    const auto button = [panel](const char* name) {
        return panel->findChild<InkIconButton*>(QString::fromLatin1(name));
    };
    struct Control {
        const char* name;
        const char* tooltip;
    };
    for (const Control& c :
         {Control{"businessInfraZoomIn", "Zoom in"}, Control{"businessInfraZoomOut", "Zoom out"},
          Control{"businessInfraFitView", "Fit to view"},
          Control{"businessInfraResetView", "Reset view"}}) {
        ASSERT_NE(button(c.name), nullptr) << c.name;
        EXPECT_EQ(button(c.name)->toolTip(), c.tooltip);
    }
    QTest::mouseClick(button("businessInfraZoomIn"), Qt::LeftButton);
    // Partway through, the label has to come from the live scale, since the published one has not
    // changed yet.
    time_.advance(48);
    EXPECT_NE(panel->percentText(), "100%") << "the label follows the animation";
    settle();
    EXPECT_EQ(panel->percentText(), "120%");
    QTest::mouseClick(button("businessInfraResetView"), Qt::LeftButton);
    settle();
    EXPECT_EQ(panel->percentText(), "100%");

    // 0.125 is 12.5 percent and rounds up to 13.
    EXPECT_EQ(BusinessInfraZoomPanel::percentFor(0.125), "13%") << "halves away from zero";
    EXPECT_EQ(BusinessInfraZoomPanel::percentFor(0.1), "10%");
    EXPECT_EQ(BusinessInfraZoomPanel::percentFor(4.0), "400%");
}

TEST_F(BusinessInfraCanvasTest, DashPhaseRepeatsEverySecond) {
    BusinessInfraCanvas& canvas = open();
    const double start = canvas.dashPhase();
    time_.advance(250);
    // The phase is a fraction of one second. fmod covers the wrap: from 0.9, a quarter second
    // later gives 0.15. A further 1000 ms is a full turn and changes nothing.
    EXPECT_NEAR(canvas.dashPhase(), std::fmod(start + 0.25, 1.0), 1e-9);
    time_.advance(1000);
    EXPECT_NEAR(canvas.dashPhase(), std::fmod(start + 0.25, 1.0), 1e-9);
    const auto rects = canvas.rects({});
    EXPECT_TRUE(rects->isEmpty());
}
