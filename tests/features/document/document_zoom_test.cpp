/*
 * Exercises document zooming at two levels: the notifier that holds the zoom level, focal point
 * and pinch flags, and the input widget that turns wheel, trackpad, touch and key events into
 * calls on it. The state tests drive the notifier directly and pin down its steps, limits and
 * change reports. The input tests send synthetic Qt events to a real scroll area, then read both
 * the widget's preview and the notifier's state. During a page pinch the scale lives in the
 * preview alone, and it reaches the stored zoom once, at the end of the gesture.
 */
#include "features/document/presentation/providers/document_zoom_notifier.h"
#include "features/document/presentation/widgets/document_zoom_input.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTouchEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A container whose zoom provider stays alive while the test looks at it.
class ZoomStateTest : public ::testing::Test {
protected:
    ZoomStateTest() : keepAlive_(container_.listen(documentZoomProvider, [] {})) {}

    DocumentZoomNotifier& zoom() { return container_.read(documentZoomProvider); }
    const DocumentZoomState& state() { return zoom().state(); }

    // Must stay above keepAlive_: members are built in this order and destroyed in reverse, and
    // the subscription needs a live container at both ends.
    ProviderContainer container_;
    ProviderSubscription keepAlive_;
};

TEST_F(ZoomStateTest, StepsGoToTheNextPowerOfOnePointTwoFiveAndStopAtTheLimits) {
    struct Case {
        double from;
        double up;
        double down;
    };
    // Levels come from powers of 1.25, not from multiplying the current one. 1.1 lies between
    // 1.25^0 and 1.25^1, so it steps to 1.25 or 1.0; 1.9 lies between 1.5625 and 1.953125. The
    // limits 0.5 and 2.0 are no powers themselves, so stepping down from 2.0 gives 1.25^3 =
    // 1.953125.
    const Case cases[] = {
        {0.5, 0.512, 0.5},       {1.0, 1.25, 0.8},     {1.1, 1.25, 1.0},
        {1.9, 1.953125, 1.5625}, {2.0, 2.0, 1.953125},
    };
    for (const Case& c : cases) {
        zoom().zoomTo(std::nullopt, c.from);
        zoom().zoomIn();
        EXPECT_DOUBLE_EQ(state().zoom, c.up) << "up from " << c.from;
        // zoomIn moved the level, so the starting point is put back before stepping the other way.
        zoom().zoomTo(std::nullopt, c.from);
        zoom().zoomOut();
        EXPECT_DOUBLE_EQ(state().zoom, c.down) << "down from " << c.from;
    }

    zoom().reset();
    std::vector<double> ups;
    for (int i = 0; i < 5; ++i) {
        zoom().zoomIn();
        ups.push_back(state().zoom);
    }
    // Powers of 1.25 have exact binary forms (5/4, 25/16, 125/64), so these can be compared
    // without a tolerance.
    EXPECT_EQ(ups, (std::vector<double>{1.25, 1.5625, 1.953125, 2.0, 2.0}));
    zoom().reset();
    std::vector<double> downs;
    for (int i = 0; i < 5; ++i) {
        zoom().zoomOut();
        downs.push_back(state().zoom);
    }
    EXPECT_EQ(downs.size(), 5u);
    const double expectedDowns[] = {0.8, 0.64, 0.512, 0.5, 0.5};
    for (int i = 0; i < 5; ++i) {
        // 0.8 has no exact binary form, hence the small tolerance on the way down.
        EXPECT_NEAR(downs[i], expectedDowns[i], 1e-12) << i;
    }
}

TEST_F(ZoomStateTest, ARequestNearOneLandsOnOneAndOthersAreClamped) {
    struct Case {
        double requested;
        double stored;
    };
    // Requests close to 1 are pulled onto it, and 1.02 is already far enough away to be kept.
    // Beyond the limits the nearest limit is stored: 3.0 becomes 2.0 and 0.1 becomes 0.5.
    const Case cases[] = {{0.985, 1.0},   {1.015, 1.0}, {1.02, 1.02},
                          {1.021, 1.021}, {3.0, 2.0},   {0.1, 0.5}};
    for (const Case& c : cases) {
        // Starts away from every expected result, so that each request is a real change. From a
        // fresh 1.0, asking for 0.985 would end at 1.0 again and the focal point would not be
        // stored.
        zoom().zoomTo(std::nullopt, 1.5);
        zoom().zoomTo(QPointF(10, 20), c.requested);
        EXPECT_DOUBLE_EQ(state().zoom, c.stored) << c.requested;
        EXPECT_EQ(state().focalPoint, QPointF(10, 20)) << c.requested;
    }
}

TEST_F(ZoomStateTest, ARequestEndingAtTheCurrentLevelKeepsEvenTheFocalPoint) {
    zoom().zoomTo(QPointF(5, 5), 1.5);
    // The point differs but the level does not, and the request is dropped whole rather than
    // stored in part.
    zoom().zoomTo(QPointF(9, 9), 1.5);
    EXPECT_EQ(state().focalPoint, QPointF(5, 5));
    zoom().zoomTo(std::nullopt, 2.0);
    zoom().zoomIn(); // already at the top: nothing changes
    EXPECT_EQ(state().zoom, 2.0);
    zoom().zoomOut();
    EXPECT_FALSE(state().focalPoint.has_value()) << "buttons and keys clear the focal point";
}

TEST_F(ZoomStateTest, SettersAndCopyWithClearFlags) {
    zoom().setContentPinchScale(1.4);
    EXPECT_EQ(state().contentPinchScale, 1.4);
    zoom().setContentPinchScale(std::nullopt);
    EXPECT_FALSE(state().contentPinchScale.has_value());

    const DocumentZoomState base{1.25, QPointF(1, 2), true, true, 0.9};
    // A field left out of copyWith keeps its old value, so unsetting an optional one takes a flag.
    // Here both a value and its flag are given, and the flag wins; zoom and isPinching were left
    // out and carry over.
    const DocumentZoomState cleared = base.copyWith({.focalPoint = QPointF(3, 3),
                                                     .contentPinchScale = 2.0,
                                                     .clearFocalPoint = true,
                                                     .clearContentPinchScale = true});
    EXPECT_FALSE(cleared.focalPoint.has_value());
    EXPECT_FALSE(cleared.contentPinchScale.has_value());
    EXPECT_TRUE(cleared.isPinching);
    EXPECT_EQ(cleared.zoom, 1.25);
}

TEST_F(ZoomStateTest, TheListenerHearsZoomChangesAfterTheFirstValueOnly) {
    struct Call {
        double previous;
        double next;
        std::optional<QPointF> focal;
    };
    std::vector<Call> calls;
    QObject context;
    // Moved off the default first, so the first report's `previous` proves that the listener
    // starts from the level at registration and not from 1.0.
    zoom().zoomTo(std::nullopt, 1.25);
    listenDocumentZoom(container_, &context,
                       [&](double previous, double next, std::optional<QPointF> focal) {
                           calls.push_back({previous, next, focal});
                       });
    EXPECT_TRUE(calls.empty());
    zoom().setPinching(true); // not a zoom change
    zoom().zoomTo(QPointF(40, 50), 1.5);
    zoom().zoomTo(QPointF(1, 1), 1.5); // nothing changes
    zoom().reset();
    // Four actions give two reports: the pinch flag leaves the zoom alone, and the second request
    // for 1.5 changes nothing. The reset is reported without a focal point because it clears the
    // one at (40, 50).
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].previous, 1.25);
    EXPECT_EQ(calls[0].next, 1.5);
    EXPECT_EQ(calls[0].focal, QPointF(40, 50));
    EXPECT_EQ(calls[1].previous, 1.5);
    EXPECT_EQ(calls[1].next, 1.0);
    EXPECT_FALSE(calls[1].focal.has_value());
}

TEST(DocumentZoomProvider, EveryOpeningStartsAtOne) {
    ProviderContainer container;
    {
        // The inner scope stands for one opened viewer; its end drops the only subscription.
        ProviderSubscription viewer = container.listen(documentZoomProvider, [] {});
        container.read(documentZoomProvider).zoomIn();
        EXPECT_EQ(container.read(documentZoomProvider).state().zoom, 1.25);
    }
    // Gives the event loop a turn so that a pending disposal can run. Listening again then has to
    // find a fresh state, not the 1.25 left behind.
    QCoreApplication::processEvents();
    ProviderSubscription again = container.listen(documentZoomProvider, [] {});
    EXPECT_EQ(container.read(documentZoomProvider).state().zoom, 1.0);
}

// The control over a tall scrolling area, shown in a window of its own.
class ZoomInputTest : public ::testing::Test {
protected:
    ZoomInputTest()
        : keepAlive_(container_.listen(documentZoomProvider, [&](const auto& state) {
              // Sticky: once a pinch has been flagged it stays true, so a test can tell that not
              // even a brief one happened.
              pinchingSeen_ = pinchingSeen_ || state.isPinching;
              // The listener also hears focal point and pinch changes, so the level is compared to
              // count real zoom changes.
              if (state.zoom != lastZoom_) {
                  lastZoom_ = state.zoom;
                  ++zoomChanges_;
              }
          })) {
        window_.resize(600, 400);
        area_ = new QScrollArea;
        auto* page = new QWidget;
        page->setFixedSize(560, 4000);
        area_->setWidget(page);
        input_ = new DocumentZoomInput(container_, area_, &window_);
        // Covers the window from its origin, so points in the control's coordinates are window
        // coordinates as well.
        input_->setGeometry(0, 0, 600, 400);
        window_.show();
        QCoreApplication::processEvents();
        // Set after the events above have been processed, since a scroll bar clamps its value to
        // the range it has at that moment. Starting at 1000 leaves room to scroll both ways.
        area_->verticalScrollBar()->setValue(1000);
    }

    DocumentZoomNotifier& zoom() { return container_.read(documentZoomProvider); }
    QWidget* viewport() const { return area_->viewport(); }
    QPointF global(QPointF local) const { return input_->mapToGlobal(local); }

    // `at` is in the control's coordinates and is mapped for the viewport, which receives the
    // event as the widget under a real pointer would. An angle of 120 is one notch of an ordinary
    // wheel, and positive means away from the user.
    void wheel(int angleY, Qt::KeyboardModifiers modifiers, QPointF at = QPointF(300, 200)) {
        const QPointF local = viewport()->mapFrom(input_, at);
        QWheelEvent event(local, global(at), QPoint(), QPoint(0, angleY), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &event);
    }
    // For a zoom gesture `value` is the increment since the last event, so 0.2 means "1.2 times as
    // large".
    void gesture(Qt::NativeGestureType type, double value, QPointF at = QPointF(100, 120)) {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                  global(at), value, QPointF());
        QApplication::sendEvent(viewport(), &event);
    }
    struct Finger {
        int id;
        QEventPoint::State state;
        QPointF at;
    };
    // As with real touch input, a finger that rests is still listed, as Stationary, and its id
    // ties it to the earlier events.
    void touch(QEvent::Type type, const std::vector<Finger>& fingers) {
        QList<QEventPoint> points;
        for (const Finger& finger : fingers) {
            points.append(QEventPoint(finger.id, finger.state, finger.at, global(finger.at)));
        }
        QTouchEvent event(type, touchScreen_, Qt::NoModifier, points);
        // Where Qt delivers a sequence: the widget that took its first touch.
        QApplication::sendEvent(input_, &event);
    }
    // Goes straight to the control, so it does not depend on the window being active.
    void key(QEvent::Type type, int keyCode, Qt::KeyboardModifiers modifiers,
             bool autoRepeat = false) {
        QKeyEvent event(type, keyCode, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(input_, &event);
    }

    // The order of these members matters. The subscription's callback writes to the three fields
    // above it, which must exist first and outlive it; the window comes last so that its widgets
    // go before the container they use.
    ProviderContainer container_;
    double lastZoom_ = 1.0;
    int zoomChanges_ = 0;
    bool pinchingSeen_ = false;
    ProviderSubscription keepAlive_;
    QWidget window_;
    QScrollArea* area_ = nullptr;
    DocumentZoomInput* input_ = nullptr;
    static inline QPointingDevice* touchScreen_ = QTest::createTouchDevice();
};

TEST_F(ZoomInputTest, AWheelZoomsWithControlAboutThePointerAndScrollsWithout) {
    struct Case {
        int angleY;
        Qt::KeyboardModifiers modifiers;
        double zoom;
        int scrolled; // the sign of the scroll
    };
    // One notch is an exponent of 120/100, so the factor is 1.25^1.2, about 1.307, and its
    // inverse, about 0.765, the other way. Unlike the buttons, the wheel does not land on whole
    // powers.
    const double notch = std::pow(1.25, 1.2);
    const Case cases[] = {
        {120, Qt::ControlModifier, notch, 0},
        {-120, Qt::ControlModifier, 1 / notch, 0},
        {120, Qt::NoModifier, 1.0, -1},
        {-120, Qt::NoModifier, 1.0, 1},
    };
    for (const Case& c : cases) {
        zoom().reset();
        area_->verticalScrollBar()->setValue(1000);
        wheel(c.angleY, c.modifiers, QPointF(250, 180));
        EXPECT_NEAR(zoom().state().zoom, c.zoom, 1e-9) << c.angleY;
        const int moved = area_->verticalScrollBar()->value() - 1000;
        // Reduced to -1, 0 or 1, because the distance per notch depends on the system's scroll
        // settings.
        EXPECT_EQ((moved > 0) - (moved < 0), c.scrolled) << c.angleY << " " << c.modifiers;
        if (c.modifiers) {
            // The same point as passed to wheel(), although the event carried viewport
            // coordinates: the focal point is kept in the control's own.
            EXPECT_EQ(zoom().state().focalPoint, QPointF(250, 180));
        }
    }
}

TEST_F(ZoomInputTest, HoldingControlPausesScrolling) {
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(input_->isZoomModifierHeld());
    EXPECT_TRUE(input_->isScrollPaused());
    // A wheel event that somehow comes without the modifier is swallowed meanwhile.
    wheel(-120, Qt::NoModifier);
    // Still the position set by the fixture's constructor.
    EXPECT_EQ(area_->verticalScrollBar()->value(), 1000);
    key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_FALSE(input_->isScrollPaused());
    // The same event as before the release, and now it scrolls: the pause depended on the key
    // alone.
    wheel(-120, Qt::NoModifier);
    EXPECT_GT(area_->verticalScrollBar()->value(), 1000);
}

TEST_F(ZoomInputTest, ATrackpadPinchPreviewsAndCommitsOnceAtItsEnd) {
    gesture(Qt::BeginNativeGesture, 0, QPointF(100, 120));
    gesture(Qt::ZoomNativeGesture, 0.01); // 1.01: still a pan
    EXPECT_FALSE(zoom().state().isPinching);
    EXPECT_EQ(input_->previewScale(), 1.0);
    gesture(Qt::ZoomNativeGesture, 0.2); // 1.01 × 1.2
    // Increments multiply up from the start of the gesture. 1.01 was too close to 1 to count as a
    // pinch, but it is not lost: once 1.01 × 1.2 = 1.212 passes the threshold, the preview shows
    // the full product.
    EXPECT_TRUE(zoom().state().isPinching);
    EXPECT_NEAR(input_->previewScale(), 1.212, 1e-9);
    EXPECT_EQ(input_->pinchFocalPoint(), QPointF(100, 120)) << "where the gesture began";
    EXPECT_TRUE(input_->isScrollPaused());
    EXPECT_EQ(zoom().state().zoom, 1.0) << "nothing is laid out again while pinching";
    gesture(Qt::ZoomNativeGesture, 0.1);
    EXPECT_EQ(zoomChanges_, 0);
    gesture(Qt::EndNativeGesture, 0);
    // Three zoom increments make one change of level, the product 1.3332.
    EXPECT_EQ(zoomChanges_, 1);
    EXPECT_NEAR(zoom().state().zoom, 1.01 * 1.2 * 1.1, 1e-9);
    EXPECT_EQ(zoom().state().focalPoint, QPointF(100, 120));
    // Back to 1.0 with the commit, since the stored level now holds the whole factor.
    EXPECT_EQ(input_->previewScale(), 1.0);
    EXPECT_FALSE(zoom().state().isPinching);
}

TEST_F(ZoomInputTest, ATwoFingerTrackpadPanNearScaleOneIsNoPinch) {
    gesture(Qt::BeginNativeGesture, 0);
    gesture(Qt::ZoomNativeGesture, 0.015);
    // 1.015 × 0.98 is about 0.995, so the running scale stays near 1 throughout.
    gesture(Qt::ZoomNativeGesture, -0.02);
    gesture(Qt::EndNativeGesture, 0);
    // Checked through the sticky flag, since the state after the gesture would not show a pinch
    // that came and went.
    EXPECT_FALSE(pinchingSeen_);
    EXPECT_EQ(zoomChanges_, 0);
}

TEST_F(ZoomInputTest, ATouchPinchCommitsWhenAFingerLiftsAndNotWhenCancelled) {
    for (const bool cancelled : {false, true}) {
        zoom().reset();
        // Cleared after reset(), which counts as a change itself when the previous round ended at
        // 2.0.
        zoomChanges_ = 0;
        touch(QEvent::TouchBegin, {{0, QEventPoint::Pressed, QPointF(100, 100)}});
        touch(QEvent::TouchUpdate, {{0, QEventPoint::Stationary, QPointF(100, 100)},
                                    {1, QEventPoint::Pressed, QPointF(200, 100)}});
        EXPECT_TRUE(zoom().state().isPinching);
        // Fixed when the second finger lands. The finger later moves to x = 500, where the
        // midpoint would be 300, yet the commit still uses (150, 100).
        EXPECT_EQ(input_->pinchFocalPoint(), QPointF(150, 100)) << "the fingers' midpoint";
        touch(QEvent::TouchUpdate, {{0, QEventPoint::Stationary, QPointF(100, 100)},
                                    {1, QEventPoint::Updated, QPointF(250, 100)}});
        // The scale is the fingers' distance over their distance at the start: 150 / 100 = 1.5,
        // and 400 / 100 = 4 in the next step, cut to 2.0 because the level starts at 1.0.
        EXPECT_DOUBLE_EQ(input_->previewScale(), 1.5);
        touch(QEvent::TouchUpdate, {{0, QEventPoint::Stationary, QPointF(100, 100)},
                                    {1, QEventPoint::Updated, QPointF(500, 100)}});
        EXPECT_DOUBLE_EQ(input_->previewScale(), 2.0) << "4× asked, clamped to the top";
        if (cancelled) {
            // A cancel carries no points, and the preview is thrown away instead of stored.
            touch(QEvent::TouchCancel, {});
            EXPECT_EQ(zoom().state().zoom, 1.0);
            EXPECT_EQ(zoomChanges_, 0);
        } else {
            touch(QEvent::TouchEnd, {{0, QEventPoint::Stationary, QPointF(100, 100)},
                                     {1, QEventPoint::Released, QPointF(500, 100)}});
            EXPECT_EQ(zoom().state().zoom, 2.0);
            EXPECT_EQ(zoom().state().focalPoint, QPointF(150, 100));
            EXPECT_EQ(zoomChanges_, 1);
            touch(QEvent::TouchEnd, {{0, QEventPoint::Released, QPointF(100, 100)}});
        }
        EXPECT_EQ(input_->previewScale(), 1.0) << cancelled;
        EXPECT_FALSE(zoom().state().isPinching) << cancelled;
        EXPECT_FALSE(input_->isScrollPaused()) << cancelled;
    }
}

TEST_F(ZoomInputTest, TwoFingersOnOnePointNeverChangeThePreview) {
    touch(QEvent::TouchBegin,
          {{0, QEventPoint::Pressed, QPointF(80, 80)}, {1, QEventPoint::Pressed, QPointF(80, 80)}});
    touch(QEvent::TouchUpdate, {{0, QEventPoint::Updated, QPointF(10, 10)},
                                {1, QEventPoint::Updated, QPointF(300, 300)}});
    // The starting distance is zero, so there is no ratio to form. The preview stays at 1.0
    // however far the fingers part, and lifting them commits nothing.
    EXPECT_EQ(input_->previewScale(), 1.0);
    touch(QEvent::TouchEnd, {{0, QEventPoint::Released, QPointF(10, 10)},
                             {1, QEventPoint::Released, QPointF(300, 300)}});
    EXPECT_EQ(zoom().state().zoom, 1.0);
}

TEST_F(ZoomInputTest, ASecondFingerOnHeldContentPinchesTheContentNotThePage) {
    touch(QEvent::TouchBegin, {{0, QEventPoint::Pressed, QPointF(100, 100)}});
    // The test plays the content's part here. The flag has to be set before the second finger
    // lands, since that is when the pinch is assigned to the content or the page.
    zoom().setContentHeld(true); // the signature under the finger took it
    EXPECT_TRUE(input_->isScrollPaused());
    touch(QEvent::TouchUpdate, {{0, QEventPoint::Stationary, QPointF(100, 100)},
                                {1, QEventPoint::Pressed, QPointF(200, 100)}});
    EXPECT_EQ(zoom().state().contentPinchScale, 1.0);
    touch(QEvent::TouchUpdate, {{0, QEventPoint::Stationary, QPointF(100, 100)},
                                {1, QEventPoint::Updated, QPointF(300, 100)}});
    // The fingers went from 100 to 200 apart, and the factor goes to contentPinchScale while the
    // page's preview stays at 1.0.
    EXPECT_EQ(zoom().state().contentPinchScale, 2.0);
    EXPECT_EQ(input_->previewScale(), 1.0);
    // An update, not an end, because one finger stays down. It ends the content pinch but not the
    // hold.
    touch(QEvent::TouchUpdate, {{0, QEventPoint::Released, QPointF(100, 100)},
                                {1, QEventPoint::Stationary, QPointF(300, 100)}});
    EXPECT_FALSE(zoom().state().contentPinchScale.has_value());
    EXPECT_FALSE(zoom().state().isPinching);
    EXPECT_TRUE(zoom().state().isContentHeld) << "one finger still holds it";
    touch(QEvent::TouchEnd, {{1, QEventPoint::Released, QPointF(300, 100)}});
    // Cleared by the control when the last finger lifts; the test never takes the flag back
    // itself.
    EXPECT_FALSE(zoom().state().isContentHeld);
    EXPECT_EQ(zoom().state().zoom, 1.0);
}

TEST_F(ZoomInputTest, KeysZoomOnlyWithControl) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        double from;
        double to;
    };
    // Equal counts as plus, so zooming in needs no Shift, and Shift or the keypad flag beside
    // Control makes no difference.
    const Case cases[] = {
        {Qt::Key_Equal, Qt::ControlModifier, 1.0, 1.25},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 1.0, 1.25},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 1.0, 1.25},
        {Qt::Key_Minus, Qt::ControlModifier, 1.0, 0.8},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 1.0, 0.8},
        {Qt::Key_0, Qt::ControlModifier, 1.5625, 1.0},
        {Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier, 1.5625, 1.0},
        {Qt::Key_Equal, Qt::NoModifier, 1.0, 1.0},
        {Qt::Key_Minus, Qt::ShiftModifier, 1.0, 1.0},
        // Command is Control to Qt on macOS; Meta elsewhere is no zoom key.
        {Qt::Key_Equal, Qt::MetaModifier, 1.0, 1.0},
        {Qt::Key_0, Qt::MetaModifier, 1.5625, 1.5625},
    };
    for (const Case& c : cases) {
        zoom().zoomTo(std::nullopt, c.from);
        // Built here instead of through key(), because the event is inspected after delivery.
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(input_, &event);
        EXPECT_DOUBLE_EQ(zoom().state().zoom, c.to) << c.key << " " << c.modifiers;
        // Uses a changed level as the sign of a handled key. That works because the handled rows
        // all move the level; a row with a handled key and equal `from` and `to` would not fit
        // this check.
        EXPECT_EQ(event.isAccepted(), c.from != c.to) << "a handled key is consumed";
    }
    zoom().reset();
    key(QEvent::KeyRelease, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(zoom().state().zoom, 1.0) << "key-up does nothing";
    key(QEvent::KeyPress, Qt::Key_Equal, Qt::ControlModifier);
    key(QEvent::KeyPress, Qt::Key_Equal, Qt::ControlModifier, true);
    // Two steps from 1.0: 1.25 × 1.25.
    EXPECT_EQ(zoom().state().zoom, 1.5625) << "a repeat zooms again";
}

TEST_F(ZoomInputTest, ControlKeysWinOverAWindowShortcut) {
    // Qt sends this event before it looks for a matching shortcut. Accepting it makes the key
    // arrive as an ordinary press, so a window shortcut on the same keys does not fire.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Equal, Qt::ControlModifier);
    QApplication::sendEvent(input_, &override);
    EXPECT_TRUE(override.isAccepted());
    QKeyEvent plain(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier);
    // Events start out accepted; without this the check below could not tell an untouched event
    // from a claimed one.
    plain.ignore();
    QApplication::sendEvent(input_, &plain);
    EXPECT_FALSE(plain.isAccepted());
}

TEST_F(ZoomInputTest, ItTakesTheFocusWhenShown) {
    EXPECT_EQ(input_->focusPolicy(), Qt::StrongFocus);
    // Asks for the focus within the window, which holds even when the window is not the active
    // one. Zoom keys reach the control through this focus.
    EXPECT_EQ(window_.focusWidget(), input_);
}

} // namespace
