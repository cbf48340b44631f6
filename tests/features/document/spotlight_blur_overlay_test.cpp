/*
 * Puts a SpotlightBlurOverlay on a page that is half black and half white, and judges it by the
 * pixels of the grabbed page and by the lens and pointer state it reports. Events are sent to the
 * page, never to the overlay, so the checks hold only while the overlay follows what its parent
 * receives. Lens changes are expected as soon as an event has been sent, but a new blurred picture
 * needs a turn of the event loop first. Each test gets its own page and overlay, while the touch
 * device is shared.
 */
#include "features/document/presentation/widgets/spotlight_blur_overlay.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTest>
#include <QTouchEvent>

#include <gtest/gtest.h>

namespace {

// Black on the left half, white on the right: the edge shows whether it is blurred.
class SplitPage : public QWidget {
public:
    // Stays 0 if an event filter on the page eats the press.
    int presses = 0;

    // Takes touches as the zoom control around the pages does.
    SplitPage() { setAttribute(Qt::WA_AcceptTouchEvents); }

protected:
    // QWidget::event would leave touch events ignored, so they are accepted here and end at the
    // page. Everything else must go on to the base, which calls paintEvent and mousePressEvent.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::TouchBegin || event->type() == QEvent::TouchUpdate ||
            event->type() == QEvent::TouchEnd) {
            event->accept();
            return true;
        }
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::black);
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::white);
    }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

class SpotlightTest : public ::testing::Test {
protected:
    SpotlightTest() {
        // At 400 wide the edge lies at x = 200, so the points 197 and 203 used below are 3 pixels
        // to either side of it.
        page_.resize(400, 300);
        overlay_ = new SpotlightBlurOverlay(&page_);
        page_.show();
        QCoreApplication::processEvents();
    }

    // The grab includes child widgets, so the pixel is what the overlay leaves visible. Events run
    // first so that a blur still due is taken before the look.
    int grey(QPoint at) {
        QCoreApplication::processEvents();
        const QImage picture = page_.grab().toImage();
        return qGray(picture.pixel(at));
    }
    void hover(QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, page_.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&page_, &move);
    }
    // Each event carries one point, so a second finger arrives as a TouchUpdate whose point is
    // Pressed, not as another TouchBegin.
    void touch(QEvent::Type type, int id, QEventPoint::State state, QPointF at) {
        QTouchEvent event(type, device_, Qt::NoModifier,
                          {QEventPoint(id, state, at, page_.mapToGlobal(at))});
        QApplication::sendEvent(&page_, &event);
    }

    SplitPage page_;
    SpotlightBlurOverlay* overlay_ = nullptr;
    static inline QPointingDevice* device_ = QTest::createTouchDevice();
};

TEST_F(SpotlightTest, UntouchedItBlursEverythingAndTheLensShowsThePageClear) {
    EXPECT_FALSE(overlay_->lensCenter().has_value());
    EXPECT_TRUE(overlay_->hasBlurredPicture());
    // Beside the edge the blur mixes black and white.
    const int nearEdge = grey(QPoint(197, 150));
    // Unblurred, this point would be exactly 0 and its partner at 203 exactly 255.
    EXPECT_GT(nearEdge, 20);
    EXPECT_LT(grey(QPoint(203, 150)), 235);

    // Both edge points are 3 pixels from this centre and show pure black and white; (197, 10) is
    // about 140 pixels away.
    hover(QPointF(200, 150));
    EXPECT_EQ(overlay_->lensCenter(), QPointF(200, 150));
    EXPECT_EQ(grey(QPoint(197, 150)), 0);
    EXPECT_EQ(grey(QPoint(203, 150)), 255);
    // Outside the lens's 72 pixels it stays blurred.
    EXPECT_GT(grey(QPoint(197, 10)), 20);

    // Leaving with the mouse removes the lens, unlike lifting a finger, which leaves it in place.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&page_, &leave);
    EXPECT_FALSE(overlay_->lensCenter().has_value());
    EXPECT_GT(grey(QPoint(197, 150)), 20);
}

TEST_F(SpotlightTest, ClicksGoThroughToThePage) {
    QTest::mouseClick(&page_, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(page_.presses, 1);
    EXPECT_TRUE(overlay_->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(SpotlightTest, OnlyTheFirstFingerDownMovesTheLens) {
    touch(QEvent::TouchBegin, 1, QEventPoint::Pressed, QPointF(50, 50));
    EXPECT_EQ(overlay_->latchedPointer(), 1);
    EXPECT_EQ(overlay_->lensCenter(), QPointF(50, 50));
    // Finger 2 neither takes over the latch nor moves the lens, whether it presses or moves.
    touch(QEvent::TouchUpdate, 2, QEventPoint::Pressed, QPointF(300, 200));
    touch(QEvent::TouchUpdate, 2, QEventPoint::Updated, QPointF(310, 210));
    EXPECT_EQ(overlay_->lensCenter(), QPointF(50, 50));
    touch(QEvent::TouchUpdate, 1, QEventPoint::Updated, QPointF(60, 70));
    EXPECT_EQ(overlay_->lensCenter(), QPointF(60, 70));
    touch(QEvent::TouchUpdate, 1, QEventPoint::Released, QPointF(60, 70));
    EXPECT_FALSE(overlay_->latchedPointer().has_value());
    // With the latch empty, a finger that was already down still cannot take it by moving; only a
    // new press latches.
    touch(QEvent::TouchUpdate, 2, QEventPoint::Updated, QPointF(320, 220));
    EXPECT_EQ(overlay_->lensCenter(), QPointF(60, 70)) << "the lens stays until the next press";
    touch(QEvent::TouchUpdate, 3, QEventPoint::Pressed, QPointF(120, 130));
    EXPECT_EQ(overlay_->latchedPointer(), 3);
    EXPECT_EQ(overlay_->lensCenter(), QPointF(120, 130));
}

TEST_F(SpotlightTest, AFingerNoWidgetTookMovesTheLensAsItsMouse) {
    const QPointF at(90, 40);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, page_.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier, device_);
    QApplication::sendEvent(&page_, &press);
    EXPECT_EQ(overlay_->latchedPointer(), SpotlightBlurOverlay::fingerMousePointer);
    const QPointF to(95, 60);
    // A move names no button of its own; that the finger is still down shows only in the held
    // buttons.
    QMouseEvent move(QEvent::MouseMove, to, to, page_.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier, device_);
    QApplication::sendEvent(&page_, &move);
    EXPECT_EQ(overlay_->lensCenter(), to);
    QMouseEvent release(QEvent::MouseButtonRelease, to, to, page_.mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier, device_);
    QApplication::sendEvent(&page_, &release);
    EXPECT_FALSE(overlay_->latchedPointer().has_value());
    EXPECT_EQ(overlay_->lensCenter(), to);
}

TEST_F(SpotlightTest, ScrollingOrAChangedPageTakesTheBlurAgain) {
    overlay_->markContentChanged();
    EXPECT_FALSE(overlay_->hasBlurredPicture());
    QCoreApplication::processEvents();
    EXPECT_TRUE(overlay_->hasBlurredPicture());
    page_.resize(500, 300);
    // Checked before events run: the overlay must take the page's new size during the resize
    // itself.
    EXPECT_EQ(overlay_->size(), QSize(500, 300));
    QCoreApplication::processEvents();
    EXPECT_TRUE(overlay_->hasBlurredPicture());
    // At 500 wide the edge moves to 250, so 247 is again 3 pixels into the black half.
    EXPECT_GT(grey(QPoint(247, 150)), 20) << "the new edge is blurred too";
}

} // namespace
