/*
 * Opens the full-screen image viewer in the fixture's window and checks how it lays out, pages,
 * zooms, rotates and closes. What the viewer shows depends on its inputs: without a slug it is a
 * single view, with a slug it becomes a pager over the conversation's gallery once a search has
 * located the image, and with an expiring message id it pages through that message's own images
 * without searching. Page animations and message clocks run on h.time, so a test has to advance
 * that clock before it reads the page reached. Layout and gallery changes are waited for with
 * settle() or settleUntil(), and searches() and routes() then tell how much was fetched and
 * whether the viewer is still open.
 */
#include "image_viewer_fixture.h"

#include "common_widget/photo_view/photo_view.h"
#include "common_widget/photo_view/photo_view_controller.h"
#include "common_widget/watermark/tiled_watermark.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/conversation_media_gallery_notifier.h"
#include "features/conversation/presentation/providers/message_expiry_notifier.h"
#include "features/conversation/presentation/widgets/image_viewer/gallery_image.h"
#include "features/conversation/presentation/widgets/image_viewer/gallery_pager.h"
#include "features/conversation/presentation/widgets/image_viewer/single_image_view.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_filmstrip.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_page_support.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_zoom.h"
#include "recording_toasts.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/navigator.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Keeps the order of the images, so comparing the result with a list of names checks both which
// images are there and how they are sorted.
QStringList ids(const QList<Attachment>& images) {
    QStringList result;
    for (const Attachment& a : images) {
        result << a.id;
    }
    return result;
}

// Counts in either direction with both ends included: range("g", 10, 1) gives g10, g9 down to g1,
// and range("g", 1, 10) the reverse. Equal ends give one entry. Search answers are written newest
// first with the falling form, and the pager's order is checked with the rising one.
QStringList range(const QString& prefix, int from, int to) {
    QStringList result;
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) {
        result << prefix + QString::number(i);
    }
    return result;
}

class FullScreenImageViewTest : public ImageViewerTest {
protected:
    // Builds a message with images own0, own1 and so on; localInputs(3, 1) has three of them and
    // opens on own1. The tapped index must be below the number of images, as at() does not accept
    // anything else. Because the expiring message id is set, the viewer pages these images from
    // the start, so tests using this need no search answer and can read pager() right after
    // opening.
    FullScreenImageView::Inputs localInputs(int images, int tapped) {
        FullScreenImageView::Inputs inputs;
        for (int i = 0; i < images; ++i) {
            inputs.messageImages << image(QStringLiteral("own%1").arg(i));
        }
        inputs.attachment = inputs.messageImages.at(tapped);
        inputs.slug = kSlug;
        inputs.expiringMessageId = QStringLiteral("m_own");
        inputs.expirySeconds = 30;
        return inputs;
    }
    // Sends the event synchronously and reports whether it was accepted. Qt offers an ignored key
    // event to the parent widgets in turn, so false means that neither the target nor an ancestor
    // used the key.
    static bool key(QWidget* target, int key, QEvent::Type type = QEvent::KeyPress,
                    bool repeat = false) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    }
};

TEST_F(FullScreenImageViewTest, WithoutASlugOneImageShowsAndNothingLoads) {
    FullScreenImageView::Inputs inputs;
    inputs.attachment = image(QStringLiteral("solo"), QSize(800, 400));
    FullScreenImageView* viewer = open(inputs);
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(viewer->singleView(), nullptr);
    EXPECT_EQ(viewer->pager(), nullptr);
    EXPECT_EQ(viewer->singleView()->galleryPill(), nullptr);
    EXPECT_EQ(viewer->geometry(), navigator->rect());
    EXPECT_TRUE(viewer->singleView()->image()->isLoaded());
    // The image area is the whole window without a countdown.
    EXPECT_EQ(viewer->singleView()->imageArea()->geometry(), QRect(0, 0, 1280, 800));
    // An 800x400 image in a 1280x800 area could grow by 1280/800 = 1.6 or 800/400 = 2; the smaller
    // factor is the fit.
    EXPECT_DOUBLE_EQ(viewer->singleView()->zoom()->baseScale().value_or(0), 1.6);
    EXPECT_EQ(searches(), 0);

    // The bar's buttons act on the image shown: rotate turns it, close closes the viewer.
    auto* rotate = viewer->findChild<QAbstractButton*>(QStringLiteral("rotateButton"));
    ASSERT_NE(rotate, nullptr);
    QTest::mouseClick(rotate, Qt::LeftButton);
    EXPECT_EQ(viewer->singleView()->zoom()->quarterTurns(), 1);
    // After a quarter turn the image counts as 400x800, so the factors are 1280/400 = 3.2 and
    // 800/800 = 1, and the fit drops to 1.0.
    EXPECT_DOUBLE_EQ(viewer->singleView()->image()->photoView()->fittedScale(), 1.0);
    auto* close = viewer->findChild<QAbstractButton*>(QStringLiteral("closeViewerButton"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    // Closing has to be worked off before the routes are counted; the one left is the route below
    // the viewer.
    settle();
    EXPECT_EQ(routes(), 1);
}

TEST_F(FullScreenImageViewTest, AConversationImageOpensThePagerAnchoredOnTheTappedImage) {
    // Ten images, newest first; the pager shows them oldest first.
    const QStringList newestFirst = range(QStringLiteral("g"), 10, 1);
    serveSearchPage(1, newestFirst, 1);
    struct Case {
        const char* name;
        QString tapped;
        int page;
    };
    // The expected page is the index in oldest-first order, g1 to g10: g1 is 0, g7 is 6 and g10 is
    // 9.
    const Case cases[] = {
        {"the newest", "g10", 9}, {"the oldest", "g1", 0}, {"in between", "g7", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FullScreenImageView::Inputs inputs;
        inputs.attachment = image(c.tapped);
        inputs.slug = kSlug;
        inputs.messageImages << inputs.attachment;
        // The route is opened without settling, so that the single view can still be seen before
        // the search answer replaces it with the pager.
        ModalRoute* route = openFullScreenImageView(navigator, *container, inputs);
        auto* viewer = qobject_cast<FullScreenImageView*>(route->content());
        // Until the gallery has located the image: the single view with the pill.
        ASSERT_NE(viewer->singleView(), nullptr);
        EXPECT_NE(viewer->singleView()->galleryPill(), nullptr);
        // The swap takes the single view away, so a pointer to it must not be kept past this
        // point.
        ASSERT_TRUE(settleUntil([&] { return viewer->pager() != nullptr; }));
        settle();
        GalleryPager* pager = viewer->pager();
        EXPECT_EQ(viewer->singleView(), nullptr);
        EXPECT_EQ(ids(pager->images()), range(QStringLiteral("g"), 1, 10));
        EXPECT_EQ(pager->displayPage(), c.page);
        EXPECT_EQ(pager->currentImage()->id, c.tapped);
        ASSERT_NE(pager->pageAt(c.page), nullptr);
        // The tapped page already sits at the left edge, so the pager starts there and does not
        // slide over from page 0.
        EXPECT_EQ(pager->pageAt(c.page)->geometry().topLeft(), QPoint(0, 0));
        // Two or more images leave room for the filmstrip.
        EXPECT_EQ(pager->imageArea()->geometry(), QRect(0, 0, 1280, 800 - 144));
        closeViewer();
    }
    // Each viewer starts a gallery of its own once the last one went; no older page exists.
    EXPECT_EQ(searches(), 3);
    EXPECT_FALSE(container->exists(conversationMediaGalleryProvider(kSlug)));
}

// Adding images at the front shifts the index of all those already there. The pager has to move
// its page by the same number, or the user would suddenly see another image.
TEST_F(FullScreenImageViewTest, OlderImagesArriveInFrontWhileTheSameImageStaysOnScreen) {
    // Oldest first this is n1 to n30, which puts the tapped n3 on page 2. The second answer adds
    // o1 to o5 in front, so n3 moves to page 2 + 5 = 7 of 35.
    serveSearchPage(1, range(QStringLiteral("n"), 30, 1), 3);
    serveSearchPage(2, range(QStringLiteral("o"), 5, 1), 3, -100);
    FullScreenImageView::Inputs inputs;
    inputs.attachment = image(QStringLiteral("n3"));
    inputs.slug = kSlug;
    FullScreenImageView* viewer = open(inputs);
    ASSERT_TRUE(settleUntil([&] { return viewer->pager() != nullptr; }));
    GalleryPager* pager = viewer->pager();
    // Page 2 of 30 is among the four oldest: the next page is fetched after the first frame.
    ASSERT_TRUE(settleUntil([&] { return pager->pageCount() == 35; }));
    settle();
    EXPECT_EQ(pager->displayPage(), 7);
    EXPECT_EQ(pager->currentImage()->id, QStringLiteral("n3"));
    // The position must be exactly 7, not merely near it: the correction is a jump, not an
    // animated slide, and the page's x of 0 below says the same of the widget.
    EXPECT_DOUBLE_EQ(pager->pagePosition(), 7);
    ASSERT_NE(pager->pageAt(7), nullptr);
    EXPECT_EQ(pager->pageAt(7)->attachment().id, QStringLiteral("n3"));
    EXPECT_EQ(pager->pageAt(7)->x(), 0);
    EXPECT_EQ(ids(pager->images()).mid(0, 6), (QStringList{"o1", "o2", "o3", "o4", "o5", "n1"}));
    // Far from the oldest, nothing more is fetched.
    const int asked = searches();
    pager->goToPage(20);
    h.time.advance(GalleryPager::kPageAnimationMs);
    settle();
    EXPECT_EQ(pager->displayPage(), 20);
    EXPECT_EQ(searches(), asked);
}

TEST_F(FullScreenImageViewTest, ArrowsPageWithinTheEndsAndZoomKeysActOnKeyDownOnly) {
    FullScreenImageView* viewer = open(localInputs(3, 0));
    GalleryPager* pager = viewer->pager();
    ASSERT_NE(pager, nullptr);
    ASSERT_EQ(pager->displayPage(), 0);
    // Kept until the end to show that zooming another page leaves this one at its fit.
    ViewerZoom* first = pager->currentZoom();

    // At the first page Left is not for paging; it is no zoom key either.
    EXPECT_FALSE(key(pager, Qt::Key_Left));
    EXPECT_FALSE(pager->isAnimating());
    EXPECT_EQ(first->scale(), 1.0);

    EXPECT_TRUE(key(pager, Qt::Key_Right));
    EXPECT_TRUE(pager->isAnimating());
    // Halfway through, the test asks only for a position between the two pages, so it does not
    // depend on the animation's curve. The second half then has to land on exactly 1.0.
    h.time.advance(GalleryPager::kPageAnimationMs / 2);
    EXPECT_GT(pager->pagePosition(), 0.0);
    EXPECT_LT(pager->pagePosition(), 1.0);
    h.time.advance(GalleryPager::kPageAnimationMs / 2);
    EXPECT_FALSE(pager->isAnimating());
    EXPECT_EQ(pager->pagePosition(), 1.0);
    EXPECT_TRUE(key(pager, Qt::Key_Right));
    h.time.advance(GalleryPager::kPageAnimationMs);
    ASSERT_EQ(pager->displayPage(), 2);
    EXPECT_FALSE(key(pager, Qt::Key_Right));
    EXPECT_FALSE(pager->isAnimating());
    EXPECT_EQ(pager->displayPage(), 2);

    ViewerZoom* zoom = pager->currentZoom();
    // The zoom belongs to the page, so the one fetched on page 2 must differ from the one of page
    // 0.
    ASSERT_NE(zoom, first);
    ASSERT_TRUE(zoom->baseScale().has_value());
    struct Step {
        const char* name;
        int key;
        QEvent::Type type;
        bool repeat;
        bool handled;
        double scale;
    };
    // The steps build on each other, so their order matters. The scale is relative to the fit: 1.0
    // goes to 1.25, then 1.25 x 1.25 = 1.5625, stays there for the release and the auto-repeat,
    // goes back to 1.25 with minus, and to 1.0 with 0.
    const Step steps[] = {
        {"=", Qt::Key_Equal, QEvent::KeyPress, false, true, 1.25},
        {"+", Qt::Key_Plus, QEvent::KeyPress, false, true, 1.5625},
        {"+ released", Qt::Key_Plus, QEvent::KeyRelease, false, false, 1.5625},
        {"+ held down", Qt::Key_Plus, QEvent::KeyPress, true, false, 1.5625},
        {"-", Qt::Key_Minus, QEvent::KeyPress, false, true, 1.25},
        {"0", Qt::Key_0, QEvent::KeyPress, false, true, 1.0},
        {"another key", Qt::Key_A, QEvent::KeyPress, false, false, 1.0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(key(pager, s.key, s.type, s.repeat), s.handled);
        EXPECT_NEAR(zoom->scale(), s.scale, 1e-9);
    }
    // Each image keeps its own zoom while the user pages away and back.
    zoom->zoomIn();
    pager->goToPage(0);
    h.time.advance(GalleryPager::kPageAnimationMs);
    pager->goToPage(2);
    h.time.advance(GalleryPager::kPageAnimationMs);
    // The same pointer is expected back, so the page's zoom has to survive two page changes, not
    // be made again with the old value.
    EXPECT_EQ(pager->currentZoom(), zoom);
    EXPECT_NEAR(zoom->scale(), 1.25, 1e-9);
    EXPECT_EQ(first->scale(), 1.0);
}

TEST_F(FullScreenImageViewTest,
       DragsAtTheFitAndTheFilmstripPageWhileTheWheelZoomsTheImageOnScreen) {
    // Starting on the middle image leaves a neighbour on both sides, so a page that stays put is
    // not just held by an end.
    FullScreenImageView* viewer = open(localInputs(3, 1));
    GalleryPager* pager = viewer->pager();
    ASSERT_NE(pager->filmstrip(), nullptr);
    // The pointer goes to the photo under it, at positions fixed on the screen while the
    // photo slides under it; each drag starts elsewhere, so two presses never make a double
    // click.
    int drags = 0;
    const auto drag = [&](int dx) {
        QWidget* photo = pager->pageAt(pager->displayPage())->photoView();
        // The start is fixed in global coordinates and mapped into the photo again for every
        // event. The photo moves during the drag, so a local point worked out at the press would
        // no longer match the pointer.
        const QPoint from = pager->imageArea()->mapToGlobal(QPoint(500 + 60 * drags++, 300));
        QTest::mousePress(photo, Qt::LeftButton, Qt::NoModifier, photo->mapFromGlobal(from));
        const QPoint to = from + QPoint(dx, 0);
        QTest::mouseMove(photo, photo->mapFromGlobal(to));
        QTest::mouseRelease(photo, Qt::LeftButton, Qt::NoModifier, photo->mapFromGlobal(to));
        // Lets the spring-back or the page change finish, so that the checks after a drag see a
        // page at rest.
        h.time.advance(GalleryPager::kPageAnimationMs);
    };
    // Less than a seventh of the width springs back; more moves to the neighbour.
    drag(-120);
    EXPECT_EQ(pager->displayPage(), 1);
    EXPECT_EQ(pager->pagePosition(), 1.0);
    drag(-300);
    EXPECT_EQ(pager->displayPage(), 2);
    EXPECT_EQ(pager->filmstrip()->currentIndex(), 2);

    // A thumbnail of the strip pages there.
    ViewerFilmstrip* strip = pager->filmstrip();
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->thumbRect(0).center());
    h.time.advance(GalleryPager::kPageAnimationMs);
    EXPECT_EQ(pager->displayPage(), 0);

    // The wheel zooms the image on screen; zoomed, a drag pans it instead of paging.
    const QPointF at(640, 300);
    // The 100 is given as the pixel delta and the angle delta stays empty. A zoom of exp(0.5) for
    // it means the scale grows by exp(delta / 200).
    QWheelEvent wheel(at, pager->imageArea()->mapToGlobal(at), QPoint(0, 100), QPoint(),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pager->imageArea(), &wheel);
    ViewerZoom* zoom = pager->currentZoom();
    EXPECT_NEAR(zoom->scale(), std::exp(0.5), 1e-9);
    // Twice: wider than the window, so there is room to pan sideways.
    QApplication::sendEvent(pager->imageArea(), &wheel);
    ASSERT_NEAR(zoom->scale(), std::exp(1.0), 1e-9);
    drag(-300);
    EXPECT_EQ(pager->displayPage(), 0);
    // The drag to the left went into the image's position, which is why the page above is still 0.
    EXPECT_LT(zoom->controller()->position().x(), 0);
}

TEST_F(FullScreenImageViewTest,
       ASelfDeletingMessagePagesOnlyItsOwnImagesAndClosesWhenItsClockFires) {
    // The answers have to be in place before the clock is started, since start() posts to the
    // first of them.
    h.backend.onJson("POST", "/message/m_own/auto-delete/start", 200,
                     QJsonObject{{"success", true}});
    h.backend.onJson("DELETE", "/message/m_own/auto-delete", 200, QJsonObject{{"success", true}});
    const ProviderSubscription clocks =
        container->listen(messageExpiryNotifierProvider(kSlug), [] {});
    // The clock runs before the viewer opens, under the same message id and the same 30 seconds
    // that localInputs() gives the viewer.
    finish(container->read(messageExpiryNotifierProvider(kSlug)).start("m_own", 30));

    FullScreenImageView* viewer = open(localInputs(3, 1));
    GalleryPager* pager = viewer->pager();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(ids(pager->images()), (QStringList{"own0", "own1", "own2"}));
    EXPECT_EQ(pager->displayPage(), 1);
    EXPECT_EQ(pager->currentExpiringId(), QStringLiteral("m_own"));
    // Room for the countdown row at the top, and the filmstrip at the bottom.
    EXPECT_EQ(pager->imageArea()->geometry(), QRect(0, 136, 1280, 800 - 136 - 144));
    EXPECT_EQ(pager->countdownRow()->geometry().left(), 148);
    EXPECT_NE(pager->countdownRow()->bar(), nullptr);
    EXPECT_EQ(routes(), 2);

    // The condition itself moves the clock one second per check, so the loop reaches the 30
    // seconds step by step and stops at the first check that finds the viewer gone.
    ASSERT_TRUE(until([&] {
        h.time.advance(1000);
        return routes() == 1;
    }));
    // Rules out that the viewer closed before the message's time was up.
    EXPECT_GE(h.time.elapsedMs(), 30'000);
    EXPECT_EQ(searches(), 0);
}

TEST_F(FullScreenImageViewTest, TheCountdownRowKeepsAtLeastSixteenFromTheSides) {
    struct Case {
        int width;
        int inset;
    };
    // The inset follows the width until it would fall below 16: 1280 gives 148 and half of that,
    // 640, gives 74. At 100 the same share would be about 11.6, so 16 applies. The result is
    // rounded because the share need not be a whole number.
    for (const Case& c : {Case{138, 16}, Case{100, 16}, Case{1280, 148}, Case{640, 74}}) {
        SCOPED_TRACE(c.width);
        EXPECT_DOUBLE_EQ(std::round(countdownRowInsetFor(c.width)), c.inset);
    }
    FullScreenImageView::Inputs inputs = localInputs(1, 0);
    FullScreenImageView* viewer = open(inputs);
    // With a width of 138 the row starts at 16 and is left 138 - 32 = 106 wide, the same margin on
    // both sides.
    viewer->resize(138, 600);
    GalleryPager* pager = viewer->pager();
    EXPECT_EQ(pager->countdownRow()->geometry(),
              QRect(16, 94, 138 - 32, pager->countdownRow()->height()));
    // A single image: no filmstrip room.
    EXPECT_EQ(pager->imageArea()->geometry(), QRect(0, 136, 138, 600 - 136));
}

// Zoom and rotation are treated differently on a resize: the zoom was chosen for the old window
// size and is dropped, while the turn does not depend on the size and stays.
TEST_F(FullScreenImageViewTest, AResizeReturnsEveryImageToItsFitButKeepsTheRotation) {
    FullScreenImageView* viewer = open(localInputs(2, 0));
    GalleryPager* pager = viewer->pager();
    ViewerZoom* zoom = pager->currentZoom();
    zoom->rotateClockwise();
    zoom->zoomIn();
    zoom->zoomIn();
    // Two steps in give 1.5625, so the 1.0 after the resize is a real reset and not the value the
    // zoom had all along.
    ASSERT_GT(zoom->scale(), 1.5);
    resizeWindow(900, 700);
    EXPECT_EQ(zoom->scale(), 1.0);
    EXPECT_EQ(zoom->quarterTurns(), 1);
    // The smaller window's fit is the new base: one step in is 1.25 of what is shown.
    const double fitted = pager->pageAt(0)->photoView()->fittedScale();
    EXPECT_DOUBLE_EQ(*zoom->baseScale(), fitted);
    zoom->zoomIn();
    // Two scales are in play: the zoom's is relative to the fit, the controller's is the one
    // applied to the image. If the fit were 0.8, one step in would read 1.25 on the first and 1.0
    // on the second.
    EXPECT_DOUBLE_EQ(*zoom->controller()->scale(), fitted * 1.25);
}

// Confidentiality is switched on while the viewer is open. The page pointer fetched before the
// switch is used again after it, so the change has to reach the existing page.
TEST_F(FullScreenImageViewTest, AConfidentialConversationIsStampedAndOffersNoCopy) {
    FullScreenImageView::Inputs inputs;
    inputs.attachment = image(QStringLiteral("secret"));
    inputs.slug = kSlug;
    inputs.messageImages << inputs.attachment;
    inputs.expiringMessageId = QStringLiteral("m_secret");
    inputs.expirySeconds = 30;
    FullScreenImageView* viewer = open(inputs);
    GalleryImage* page = viewer->pager()->pageAt(0);
    ASSERT_NE(page, nullptr);
    // The outer watermark() is the holder and is there in both states; the inner one is the stamp
    // itself, null until the conversation is confidential.
    EXPECT_EQ(viewer->pager()->watermark()->watermark(), nullptr);
    EXPECT_TRUE(page->canOfferCopy());
    // The menu is first shown to open here, so that the null returned for the same point further
    // down can be put down to the confidentiality.
    QWidget* menu = page->showImageContextMenu(page->mapToGlobal(QPoint(10, 10)));
    ASSERT_NE(menu, nullptr);
    menu->close();

    container->read(conversationConfidentialityProvider).activate(kSlug);
    settle();
    TiledWatermark* stamp = viewer->pager()->watermark()->watermark();
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->params().fontSize, 13);
    EXPECT_EQ(stamp->params().gap, 64);
    EXPECT_EQ(stamp->params().rowSpacing, 56);
    EXPECT_EQ(stamp->params().color, TiledWatermark::onPaper());
    EXPECT_FALSE(stamp->params().text.isEmpty());
    EXPECT_FALSE(page->canOfferCopy());
    EXPECT_EQ(page->showImageContextMenu(page->mapToGlobal(QPoint(10, 10))), nullptr);
}

TEST_F(FullScreenImageViewTest, ToastsMoveToTheTopLeftWhileTheViewerIsOpen) {
    RecordingToasts toasts;
    // Both setters get pointers to objects that live no longer than this test, the local recorder
    // and the fixture's clock, which is why they are taken back at the end.
    AppToast::setOverlayService(&toasts);
    AppToast::setTimeSource(&h.time);
    FullScreenImageView::Inputs inputs;
    inputs.attachment = image(QStringLiteral("solo"));
    open(inputs);
    AppToast::show(QStringLiteral("while open"));
    navigator->pop();
    settle();
    h.time.advance(5000);
    AppToast::show(QStringLiteral("after closing"));
    ASSERT_EQ(toasts.shown.size(), 2u);
    // The alignment is recorded when a toast is shown, so the first entry keeps the viewer's
    // corner although the viewer has closed by the time it is read.
    EXPECT_EQ(toasts.shown[0].alignment, Qt::AlignTop | Qt::AlignLeft);
    EXPECT_EQ(toasts.shown[1].alignment, Qt::AlignTop | Qt::AlignRight);
    AppToast::setOverlayService(nullptr);
    AppToast::setTimeSource(nullptr);
}

// The bar's round buttons are named Tab stops drawn with the focus ring; the viewer's keys
// (paging, zoom, rotate) go on working from a focused button, and Escape closes the viewer
// with the focus back where it was before it opened.
TEST_F(FullScreenImageViewTest, TheBarsButtonsAreNamedTabStopsAndEscapeReturnsTheFocus) {
    auto* home = new QWidget();
    auto* opener = new QPushButton(QStringLiteral("Open picture"), home);
    // A layout constructed with a widget installs itself there, so home->layout() on the next line
    // returns this one.
    new QVBoxLayout(home);
    home->layout()->addWidget(opener);
    navigator->setHome(home);
    window->activateWindow();
    // A widget has the focus only while its window is active, so without this wait the hasFocus()
    // checks on the opener could fail for reasons outside the viewer.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    opener->setFocus(Qt::OtherFocusReason);
    settle();
    ASSERT_TRUE(opener->hasFocus());

    FullScreenImageView* viewer = open(localInputs(3, 0));
    GalleryPager* pager = viewer->pager();
    ASSERT_NE(pager, nullptr);
    ViewerZoom* zoom = pager->currentZoom();
    zoom->zoomIn();
    settle();

    // Listed in the order in which Tab should reach them; the list of expected widgets and its
    // indexes 2 and 3 further down rely on it.
    const struct {
        const char* object;
        const char* name;
    } buttons[] = {{"zoomOutButton", "Zoom out"},
                   {"zoomInButton", "Zoom in"},
                   {"rotateButton", "Rotate"},
                   {"closeViewerButton", "Close"}};
    QList<QWidget*> expected;
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.object);
        auto* button = viewer->findChild<QAbstractButton*>(QString::fromLatin1(b.object));
        ASSERT_NE(button, nullptr);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_EQ(face->text(QAccessible::Name), QString::fromLatin1(b.name));
        expected << button;
    }

    // Tab walks the bar from the image in reading order and comes back round.
    pager->setFocus(Qt::OtherFocusReason);
    QList<QWidget*> reached;
    // Four buttons and the step back to the pager make five presses. The bound also ends the loop
    // if the focus never comes back; reached then holds a fifth entry and the comparison fails.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == pager) {
            break;
        }
        reached << QApplication::focusWidget();
    }
    EXPECT_EQ(reached, expected);

    // The focused button wears the ring in the theme's focus colour; an unfocused one not.
    QWidget* rotate = expected.at(2);
    QWidget* close = expected.at(3);
    rotate->setFocus(Qt::TabFocusReason);
    settle();
    const QColor ring = ThemeController::themeOf(rotate).input.focusedBorder;
    // Reads the pixel one unit in from the left edge at half height, where the ring of a round
    // button passes. grab() renders in device pixels, so both coordinates are scaled: at a ratio
    // of 2, a button 40 high is read at (2, 40).
    const auto leftEdge = [](QWidget* w) {
        const QImage shot = w->grab().toImage();
        return shot.pixelColor(int(1 * shot.devicePixelRatio()),
                               int(w->height() / 2 * shot.devicePixelRatio()));
    };
    EXPECT_EQ(leftEdge(rotate).rgb(), ring.rgb());
    EXPECT_NE(leftEdge(close).rgb(), ring.rgb());

    // From the focused button: R rotates, + and Ctrl+= zoom in, - and Ctrl+- zoom out, Right
    // and Left page. Paging makes the bar anew; its rotate button keeps the focus.
    const auto press = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
    };
    press(Qt::Key_R);
    settle();
    EXPECT_EQ(zoom->quarterTurns(), 1);
    // Taken after the rotation, so each pair of keys can be checked as one step up and back to
    // this same value.
    const double scale = zoom->scale();
    press(Qt::Key_Plus);
    EXPECT_GT(zoom->scale(), scale);
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_NEAR(zoom->scale(), scale, 1e-9);
    press(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_GT(zoom->scale(), scale);
    press(Qt::Key_Minus);
    EXPECT_NEAR(zoom->scale(), scale, 1e-9);
    // Compares by object name, as the rotate button after paging is a new widget and the pointer
    // fetched earlier no longer stands for it.
    const auto focusedName = [] {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    };
    press(Qt::Key_Right);
    h.time.advance(GalleryPager::kPageAnimationMs);
    settle();
    EXPECT_EQ(pager->displayPage(), 1);
    EXPECT_EQ(focusedName(), "rotateButton");
    press(Qt::Key_Left);
    h.time.advance(GalleryPager::kPageAnimationMs);
    settle();
    EXPECT_EQ(pager->displayPage(), 0);
    EXPECT_EQ(focusedName(), "rotateButton");

    press(Qt::Key_Escape);
    settle();
    h.time.advance(1000);
    settle();
    EXPECT_EQ(routes(), 1);
    // The focus has to return to the button itself, not just to the home page that holds it.
    EXPECT_TRUE(opener->hasFocus());
}

} // namespace
