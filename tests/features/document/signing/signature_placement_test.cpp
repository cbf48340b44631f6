/*
 * Places a signature picture on a page and checks its size, position, state flags and on-screen
 * overlay. Positions and widths are fractions of the page, so the tests multiply by the page size
 * to compare with points or pixels. The geometry and state tests call the notifier directly; the
 * overlay tests send mouse and touch events, which pass through the overlay to the notifier and
 * come back through a listener that lays the overlay out again. A placement must have succeeded
 * before moves, resizes or placed() make sense.
 */
#include "hand_pdf.h"

#include "dev_log_capture.h"
#include "features/document/presentation/providers/document_zoom_notifier.h"
#include "features/document/presentation/providers/signature_notifier.h"
#include "features/document/presentation/widgets/signature_overlay.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A4 in PDF points, which gives a width to height ratio of about 0.707.
constexpr QSizeF kA4(595, 842);

// The signature notifier kept alive by a listener, as the viewer keeps it.
class Placement {
public:
    // The container is declared above keep_, so it exists when the subscription is taken and is
    // still there when it is released.
    Placement() : keep_(container.listen(signatureProvider, [](const SignatureState&) {})) {}
    SignatureNotifier& notifier() { return container.read(signatureProvider); }
    const SignatureState& state() { return notifier().state(); }
    // Requires a placed signature, since the optional is dereferenced without a check. Tests that
    // compare with an earlier state copy the result.
    const SignatureAnnotation& placed() { return *state().placed; }
    void place(const QImage& image, QSizeF page = kA4, int pageIndex = 0,
               const QString& id = QStringLiteral("s1")) {
        const QByteArray png = pngOf(image);
        // Runs the coroutine to its end, so the state is final when place returns, whether the
        // picture decoded or not.
        runTask(notifier().placeTemplate(
            pageIndex, page,
            [png]() -> QCoro::Task<Result<QByteArray>> { co_return Success<QByteArray>{png}; },
            id));
    }

    ProviderContainer container;

private:
    ProviderSubscription keep_;
};

QImage imageOf(int width, int height) {
    // At least one pixel high, so that fill works on a real image. For height 0 a null image is
    // returned instead, which stands for a picture that cannot be encoded.
    QImage image(width, std::max(height, 1), QImage::Format_ARGB32);
    image.fill(Qt::black);
    return height == 0 ? QImage(width, 0, QImage::Format_ARGB32) : image;
}

} // namespace

TEST(SignatureGeometryTest, WidthLimitsForEveryPageShape) {
    // A signature may cover at most 0.9 of the page height, so its width is limited to aspect *
    // 0.9 / (W / H), and to 1. On A4, aspect 3 would give 3.8 and is cut to 1. The fitted width is
    // the smaller of that limit and 0.3: in the last case the limit is about 0.318, so 0.3 stands.
    // A page with a zero side skips the height rule.
    const struct {
        double aspect;
        QSizeF page;
        double largest;
        double fitted;
    } cases[] = {
        {3, kA4, 1, 0.3},
        {0.2, kA4, 0.2 * 0.9 / (595.0 / 842.0), 0.2 * 0.9 / (595.0 / 842.0)},
        {3, QSizeF(0, 842), 1, 0.3},
        {3, QSizeF(595, 0), 1, 0.3},
        {0.5, QSizeF(842, 595), 0.5 * 0.9 / (842.0 / 595.0), 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aspect);
        EXPECT_NEAR(SignatureNotifier::maxWidthFraction(c.aspect, c.page), c.largest, 1e-9);
        EXPECT_NEAR(SignatureNotifier::fittedWidthFraction(c.aspect, c.page), c.fitted, 1e-9);
    }
    // The table repeats the formula; this literal checks its result independently: 0.2 * 0.9 /
    // 0.7067.
    EXPECT_NEAR(SignatureNotifier::maxWidthFraction(0.2, kA4), 0.2547, 1e-4);
}

TEST(SignatureGeometryTest, PlacingSizesAndKeepsTheSignatureOnThePage) {
    // The starting corner is (0.55, 0.7), moved up if the signature would pass the bottom. At
    // aspect 0.2 the height is 0.9 of the page, so y becomes 0.1.
    const struct {
        const char* name;
        QImage image;
        double width;
        QPointF position;
        double aspect;
    } cases[] = {
        {"300 × 100", imageOf(300, 100), 0.3, {0.55, 0.7}, 3},
        {"aspect 0.2: 90 % of the page high", imageOf(100, 500), 0.2547, {0.55, 0.1}, 0.2},
        {"zero height: aspect 3", imageOf(300, 0), 0.3, {0.55, 0.7}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Placement p;
        if (c.image.height() == 0) {
            // A PNG of no height does not decode: the placement fails, nothing is placed.
            p.place(c.image);
            EXPECT_TRUE(p.state().placementFailed);
            EXPECT_FALSE(p.state().placed);
            continue;
        }
        p.place(c.image);
        ASSERT_TRUE(p.state().placed);
        EXPECT_NEAR(p.placed().widthFraction, c.width, 1e-4);
        EXPECT_NEAR(p.placed().position.x(), c.position.x(), 1e-4);
        EXPECT_NEAR(p.placed().position.y(), c.position.y(), 1e-4);
        EXPECT_NEAR(p.placed().aspectRatio, c.aspect, 1e-9);
        // The template is no longer marked as being prepared once its placement has finished.
        EXPECT_FALSE(p.state().preparingTemplateId);
    }
    Placement p;
    p.place(imageOf(300, 100));
    // On A4 the width is 0.3 * 595 = 178.5 points, the height a third of that, 59.5, and 59.5 /
    // 842 is 0.0707.
    EXPECT_NEAR(p.placed().heightFractionOn(kA4), 0.3 * 595 / 3 / 842, 1e-9);
    EXPECT_NEAR(p.placed().heightFractionOn(kA4), 0.0707, 1e-4);
    // An aspect of 0, like a page height of 0 below, must give a height of 0 and not a division by
    // zero.
    const SignatureAnnotation zero{0, {}, 0.3, 0, {}};
    EXPECT_EQ(zero.sizeOn(kA4).height(), 0);
    EXPECT_EQ(zero.heightFractionOn(kA4), 0);
    EXPECT_EQ(p.placed().heightFractionOn(QSizeF(595, 0)), 0);
}

TEST(SignatureGeometryTest, CornerDragsResizeWithTheOppositeCornerFixed) {
    const QSizeF page(600, 800);
    // On a page 600 wide, 60 points are 0.1, added to or taken from the starting 0.3. Only the
    // horizontal part of the drag counts: {60, 35} gives 0.4. For the left corners, dragging left
    // widens.
    const struct {
        const char* name;
        SignatureCorner corner;
        QPointF delta;
        double width;
        bool leftFixed;
    } cases[] = {
        {"bottom-right 60 right", SignatureCorner::bottomRight, {60, 35}, 0.4, true},
        {"top-left 60 left", SignatureCorner::topLeft, {-60, -5}, 0.4, false},
        {"top-right 60 left", SignatureCorner::topRight, {-60, 0}, 0.2, true},
        {"bottom-left 60 right", SignatureCorner::bottomLeft, {60, 0}, 0.2, false},
        {"floor at 0.08", SignatureCorner::bottomRight, {-1000, 0}, 0.08, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Placement p;
        p.place(imageOf(300, 100), page);
        // Away from the page edges, so that clamping does not shift the corner that should stay
        // fixed.
        p.notifier().moveTo({0.3, 0.4}, page);
        // A copy, because the resize changes the placed signature that the reference shows.
        const SignatureAnnotation before = p.placed();
        p.notifier().resizeFrom(c.corner, c.delta, page);
        const SignatureAnnotation& after = p.placed();
        EXPECT_NEAR(after.widthFraction, c.width, 1e-9);
        const double right = before.position.x() + before.widthFraction;
        const double bottom = before.position.y() + before.heightFractionOn(page);
        if (c.leftFixed) {
            EXPECT_NEAR(after.position.x(), before.position.x(), 1e-9);
        } else {
            EXPECT_NEAR(after.position.x() + after.widthFraction, right, 1e-9);
        }
        // A drag at a top corner keeps the bottom edge, and one at a bottom corner keeps the top
        // edge, although the height changes with the width.
        if (isTop(c.corner)) {
            EXPECT_NEAR(after.position.y() + after.heightFractionOn(page), bottom, 1e-9);
        } else {
            EXPECT_NEAR(after.position.y(), before.position.y(), 1e-9);
        }
    }
}

TEST(SignatureGeometryTest, MovesResizesAndPinchesNeverLeaveThePage) {
    const QSizeF page(600, 800);
    Placement p;
    p.place(imageOf(300, 100), page);
    // The signature is 0.3 wide and 0.3 * 600 / 3 / 800 = 0.075 high, so its corner can go no
    // further than (0.7, 0.925). The last move leaves it at the bottom edge for the resize that
    // follows.
    const struct {
        QPointF to;
        QPointF clamped;
    } moves[] = {
        {{-1, -1}, {0, 0}},
        {{2, 2}, {0.7, 1 - 0.3 * 600 / 3 / 800}},
        {{-0.5, 0.5}, {0, 0.5}},
        {{0.5, 5}, {0.5, 1 - 0.3 * 600 / 3 / 800}},
    };
    for (const auto& m : moves) {
        p.notifier().moveTo(m.to, page);
        EXPECT_NEAR(p.placed().position.x(), m.clamped.x(), 1e-9);
        EXPECT_NEAR(p.placed().position.y(), m.clamped.y(), 1e-9);
    }
    // Widening from the bottom-right at the bottom-right edge pushes it back on the page.
    p.notifier().resizeFrom(SignatureCorner::bottomRight, {600, 0}, page);
    const SignatureAnnotation& wide = p.placed();
    EXPECT_NEAR(wide.widthFraction, 1, 1e-9);
    EXPECT_GE(wide.position.x(), 0);
    EXPECT_LE(wide.position.x() + wide.widthFraction, 1 + 1e-9);
    EXPECT_LE(wide.position.y() + wide.heightFractionOn(page), 1 + 1e-9);
    // A pinch keeps the centre and stops at the floor.
    p.notifier().moveTo({0.3, 0.3}, page);
    // The last argument is the width the pinch began with, so the result is 0.4 * 0.5 = 0.2,
    // whatever the current width is.
    p.notifier().scaleAboutCentre(page, 0.4, 0.5);
    EXPECT_NEAR(p.placed().widthFraction, 0.2, 1e-9);
    // 0.1 is half the width of 0.2. The next pinch asks for 0.005 and gets 0.08, so 0.04 is the
    // half width used further down.
    const QPointF centre =
        p.placed().position + QPointF(0.1, p.placed().heightFractionOn(page) / 2);
    p.notifier().scaleAboutCentre(page, 0.01, 0.5);
    EXPECT_NEAR(p.placed().widthFraction, 0.08, 1e-9);
    EXPECT_NEAR(p.placed().position.x() + 0.04, centre.x(), 1e-9);
    EXPECT_NEAR(p.placed().position.y() + p.placed().heightFractionOn(page) / 2, centre.y(), 1e-9);
    // Zero page sizes change nothing.
    const SignatureAnnotation kept = p.placed();
    p.notifier().resizeFrom(SignatureCorner::bottomRight, {50, 0}, QSizeF(0, 800));
    p.notifier().scaleAboutCentre(QSizeF(600, 0), 2, 0.2);
    EXPECT_EQ(p.placed(), kept);
}

TEST(SignatureGeometryTest, CrossedLimitsOfAVeryNarrowImageStayOnThePage) {
    // Aspect below 0.08 × (W / H) / 0.9: the largest width is under the smallest.
    const QSizeF page(600, 800);
    const double aspect = 0.05;
    // Checks the premise: the limit is 0.05 * 0.9 / 0.75 = 0.06. At the usual floor of 0.08 the
    // signature would be 1.2 page heights tall, so the floor has to give way.
    ASSERT_LT(SignatureNotifier::maxWidthFraction(aspect, page), 0.08);
    Placement p;
    p.place(imageOf(10, 200), page);
    // Far out, far in and a small step, applied one after another to the same signature, so each
    // drag starts from where the last one left it.
    for (const QPointF delta : {QPointF(300, 0), QPointF(-300, 0), QPointF(5, 0)}) {
        for (SignatureCorner corner : {SignatureCorner::topLeft, SignatureCorner::bottomRight}) {
            p.notifier().resizeFrom(corner, delta, page);
            const SignatureAnnotation& a = p.placed();
            EXPECT_GE(a.position.x(), 0);
            EXPECT_GE(a.position.y(), 0);
            EXPECT_LE(a.position.x() + a.widthFraction, 1 + 1e-9);
            EXPECT_LE(a.position.y() + a.heightFractionOn(page), 1 + 1e-9);
        }
    }
    p.notifier().scaleAboutCentre(page, 3, p.placed().widthFraction);
    EXPECT_LE(p.placed().position.y() + p.placed().heightFractionOn(page), 1 + 1e-9);
}

TEST(SignatureStateTest, OnePlacementAtATimeAndEveryChangeUnexports) {
    Placement p;
    DevLogCapture log;
    // A render held open: a second placement meanwhile does nothing.
    bool release = false;
    const QByteArray png = pngOf(imageOf(300, 100));
    // The task starts running at once and stops inside the render. It is kept in a variable
    // instead of being awaited, so that the second placement can be tried meanwhile.
    QCoro::Task<void> first = p.notifier().placeTemplate(
        2, kA4,
        [&]() -> QCoro::Task<Result<QByteArray>> {
            // Waiting on a timer gives control back to the event loop; a plain loop would block
            // the second placement and the test itself.
            while (!release) {
                co_await briefly();
            }
            co_return Success<QByteArray>{png};
        },
        QStringLiteral("slow"));
    EXPECT_EQ(p.state().preparingTemplateId, QStringLiteral("slow"));
    bool secondRan = false;
    runTask(p.notifier().placeTemplate(
        0, kA4,
        [&]() -> QCoro::Task<Result<QByteArray>> {
            secondRan = true;
            co_return Success<QByteArray>{png};
        },
        QStringLiteral("other")));
    // The refused placement does not even call its render function.
    EXPECT_FALSE(secondRan);
    // Set before waiting for the first task, which would otherwise not end.
    release = true;
    runTask(std::move(first));
    ASSERT_TRUE(p.state().placed);
    EXPECT_EQ(p.placed().pageIndex, 2);
    // The log gives the page index as it was passed, counted from zero.
    EXPECT_TRUE(
        log.lines.contains(QStringLiteral("SignatureNotifier: template slow placed on page 2")));

    // A failed render: logged, nothing placed, the old placement kept.
    runTask(p.notifier().placeTemplate(
        0, kA4,
        []() -> QCoro::Task<Result<QByteArray>> { co_return Failure{QStringLiteral("blank")}; },
        QStringLiteral("bad")));
    EXPECT_TRUE(p.state().placementFailed);
    EXPECT_EQ(p.placed().pageIndex, 2);
    EXPECT_TRUE(
        log.lines.contains(QStringLiteral("SignatureNotifier: template render failed: blank")));

    // A new template on another page moves the one signature there.
    p.place(imageOf(200, 100), kA4, 0, QStringLiteral("s2"));
    // A successful placement also clears the failure flag left by the one before.
    EXPECT_EQ(p.placed().pageIndex, 0);
    EXPECT_FALSE(p.state().placementFailed);

    // Removal comes last, because the other changes need a placed signature to act on.
    const struct {
        const char* name;
        std::function<void(SignatureNotifier&)> change;
    } changes[] = {
        {"move",
         [](SignatureNotifier& n) {
             n.moveTo({0.1, 0.1}, kA4);
         }},
        {"resize",
         [](SignatureNotifier& n) {
             n.resizeFrom(SignatureCorner::bottomRight, {20, 0}, kA4);
         }},
        {"pinch", [](SignatureNotifier& n) { n.scaleAboutCentre(kA4, 1.2, 0.2); }},
        {"remove", [](SignatureNotifier& n) { n.remove(); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // Marked again before each change, so that every entry has to clear the flag by itself.
        p.notifier().markExported(0);
        EXPECT_TRUE(p.state().isExported);
        c.change(p.notifier());
        EXPECT_FALSE(p.state().isExported);
    }
    EXPECT_FALSE(p.state().placed);
}

TEST(SignatureStateTest, CopyWithClearFlagsWinOverValues) {
    // Each optional field is filled, so a field that was not cleared would still hold a value
    // below.
    SignatureState full;
    full.placed = SignatureAnnotation{1, {0.1, 0.2}, 0.3, 3, {}};
    full.preparingTemplateId = QStringLiteral("t");
    full.exportingPageIndex = 4;
    full.saveError = QStringLiteral("e");
    // Passes a new value and a clear flag for the same field. The flag has to win, leaving neither
    // the old value nor the new one.
    const SignatureState cleared = full.copyWith({.placed = full.placed,
                                                  .preparingTemplateId = QStringLiteral("u"),
                                                  .exportingPageIndex = 5,
                                                  .saveError = QStringLiteral("f"),
                                                  .clearPlaced = true,
                                                  .clearPreparing = true,
                                                  .clearExportingPage = true,
                                                  .clearSaveError = true});
    EXPECT_FALSE(cleared.placed);
    EXPECT_FALSE(cleared.preparingTemplateId);
    EXPECT_FALSE(cleared.exportingPageIndex);
    EXPECT_FALSE(cleared.saveError);
    // Fields left out keep their value. An empty optional therefore means "unchanged", which is
    // why clearing needs flags of its own.
    const SignatureState kept = full.copyWith({.isSigning = true});
    EXPECT_EQ(kept.placed, full.placed);
    EXPECT_EQ(kept.preparingTemplateId, full.preparingTemplateId);
    EXPECT_TRUE(kept.isSigning);
}

TEST(SignatureOverlayTest, CornerHitsPreferTheNearestAndTiesGoToTheLater) {
    const QSizeF box(40, 40);
    // A corner is hit within 24 pixels in a straight line. The middle (20, 20) is 28.3 from each
    // corner and hits none, while (20, 5) is 20.6 from both top corners. Ties follow the order
    // top-left, top-right, bottom-left, bottom-right.
    const struct {
        QPointF at;
        std::optional<SignatureCorner> corner;
    } cases[] = {
        {{0, 0}, SignatureCorner::topLeft},
        {{40, 40}, SignatureCorner::bottomRight},
        {{38, 3}, SignatureCorner::topRight},
        {{2, 39}, SignatureCorner::bottomLeft},
        // Equal to the two top corners only: the later of them.
        {{20, 5}, SignatureCorner::topRight},
        // Equal to the two left corners.
        {{3, 20}, SignatureCorner::bottomLeft},
        {{20, 20}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SignatureOverlay::cornerAt(c.at, box), c.corner) << c.at.x() << "," << c.at.y();
    }
    // A small box: every corner within reach of its middle, all at one distance.
    EXPECT_EQ(SignatureOverlay::cornerAt({15, 15}, QSizeF(30, 30)), SignatureCorner::bottomRight);
    // A tenth of a pixel higher, the two top corners are nearer than the bottom ones, and the
    // later of the two is taken.
    EXPECT_EQ(SignatureOverlay::cornerAt({15, 14.9}, QSizeF(30, 30)), SignatureCorner::topRight);
    EXPECT_EQ(SignatureOverlay::cornerAt({100, 100}, QSizeF(300, 200)), std::nullopt);
    // The reach includes 24 itself and ends before 24.5.
    EXPECT_EQ(SignatureOverlay::cornerAt({24, 0}, QSizeF(300, 200)), SignatureCorner::topLeft);
    EXPECT_EQ(SignatureOverlay::cornerAt({24.5, 0}, QSizeF(300, 200)), std::nullopt);
}

namespace {

// An overlay over a 600 × 800 sheet at (50, 60) of a host, kept in place as the viewer does.
class OverlayHost {
public:
    OverlayHost()
        : keep_(
              p.container.listen(signatureProvider, [this](const SignatureState& s) { sync(s); })) {
        // The subscription in the initialiser list comes first, so the placement calls below
        // already reach sync.
        host.resize(800, 1000);
        // The host is the parent and deletes the overlay.
        overlay = new SignatureOverlay(p.container, &host);
        p.place(imageOf(300, 100), kSheet.size());
        p.notifier().moveTo({0.3, 0.4}, kSheet.size());
        // Lays the overlay out from the final state before the host is shown.
        sync(p.state());
        host.show();
    }
    void sync(const SignatureState& s) {
        // The overlay pointer is null until the constructor body has created it, and a
        // notification that comes earlier must do nothing.
        if (overlay && s.placed) {
            overlay->place(*s.placed, kSheet);
            overlay->show();
        } else if (overlay) {
            overlay->hide();
        }
    }
    // A point inside the signature box, in the overlay's coordinates.
    QPoint middle() const { return overlay->signatureBox().center().toPoint(); }

    // Not at the origin, so that mixing up sheet and host coordinates would change the results.
    static constexpr QRectF kSheet{50, 60, 600, 800};
    // The order matters: the container outlives the host and its overlay, and keep_ below goes
    // first, so no notification reaches a deleted overlay.
    Placement p;
    QWidget host;
    SignatureOverlay* overlay = nullptr;

private:
    ProviderSubscription keep_;
};

} // namespace

TEST(SignatureOverlayTest, LayoutReachesAboveAndRightForTheDisc) {
    OverlayHost h;
    const QSizeF size = h.p.placed().sizeOn(OverlayHost::kSheet.size());
    // In numbers: x is 50 + 180 = 230 and y is 60 + 320 - 36 = 344, with a tolerance of 1 for
    // rounding to whole pixels.
    EXPECT_NEAR(h.overlay->x(), 50 + 0.3 * 600, 1);
    EXPECT_NEAR(h.overlay->y(), 60 + 0.4 * 800 - 36, 1);
    EXPECT_NEAR(h.overlay->width(), size.width() + 36, 1);
    EXPECT_NEAR(h.overlay->height(), size.height() + 36, 1);
    // The signature is 180 wide, so the overlay is 216 and the disc spans 172 to 216. It overlaps
    // the signature's top right corner by 8 pixels each way.
    EXPECT_EQ(h.overlay->removeDisc()->geometry(), QRect(h.overlay->width() - 44, 0, 44, 44));
    EXPECT_EQ(h.overlay->removeDisc()->accessibleName(), QStringLiteral("Remove signature"));
}

// The pointer's path in the host's coordinates, each event sent where the overlay is then.
void dragOn(SignatureOverlay* overlay, QPoint hostStart, const QList<QPoint>& steps) {
    QTest::mousePress(overlay, Qt::LeftButton, {}, hostStart - overlay->pos());
    QPoint at = hostStart;
    for (const QPoint& step : steps) {
        at += step;
        // The overlay moves along with the drag, so its position is read again for each event.
        // With a fixed offset the movement would be counted wrongly.
        QTest::mouseMove(overlay, at - overlay->pos());
    }
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, at - overlay->pos());
}

TEST(SignatureOverlayTest, MouseDragsMoveOnlyPastTheThreshold) {
    // Distance is measured from the press, not per event: 2 and then (1, 1) makes 3.2 and does not
    // move, while 2 and then 3 makes 5 and does. Once past the threshold the whole distance
    // counts, so a drag of 5 moves by 5.
    const struct {
        QList<QPoint> steps;
        QPointF moved;
    } cases[] = {
        {{{3, 0}}, {0, 0}},         {{{2, 0}, {1, 1}}, {0, 0}},         {{{5, 0}}, {5, 0}},
        {{{2, 0}, {3, 0}}, {5, 0}}, {{{20, 10}, {20, -30}}, {40, -20}},
    };
    for (const auto& c : cases) {
        OverlayHost h;
        const QPointF before = h.p.placed().position;
        dragOn(h.overlay, h.overlay->pos() + h.middle(), c.steps);
        // Fractions are multiplied by the sheet's 600 and 800 to get back to pixels.
        EXPECT_NEAR((h.p.placed().position.x() - before.x()) * 600, c.moved.x(), 1e-6);
        EXPECT_NEAR((h.p.placed().position.y() - before.y()) * 800, c.moved.y(), 1e-6);
        EXPECT_FALSE(h.overlay->isFollowing());
    }
}

TEST(SignatureOverlayTest, ACornerDragResizesAndThePageKeepsPressesOutsideTheSignature) {
    OverlayHost h;
    const double before = h.p.placed().widthFraction;
    const QRectF box = h.overlay->signatureBox();
    // Starts 2 pixels inside the corner, which is on the signature and within the corner's reach.
    // 60 of 600 pixels widen it by 0.1.
    dragOn(h.overlay, h.overlay->pos() + box.bottomRight().toPoint() - QPoint(2, 2), {{60, 0}});
    EXPECT_NEAR(h.p.placed().widthFraction, before + 0.1, 1e-6);
    // The strip above the signature is not the signature's.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2),
                      h.overlay->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::LeftButton, {});
    // Sent by hand, because QTest::mousePress would not give back the event whose accepted flag is
    // checked. An ignored press goes on to the widget underneath.
    QApplication::sendEvent(h.overlay, &press);
    EXPECT_FALSE(press.isAccepted());
    EXPECT_FALSE(h.overlay->isFollowing());
}

TEST(SignatureOverlayTest, APinchInProgressIgnoresDragsAndTheDiscRemoves) {
    OverlayHost h;
    const QPointF before = h.p.placed().position;
    h.p.container.read(documentZoomProvider).setPinching(true);
    dragOn(h.overlay, h.overlay->pos() + h.middle(), {{30, 0}});
    EXPECT_EQ(h.p.placed().position, before);
    // Ended before the click, so that the removal is tested without a pinch in progress.
    h.p.container.read(documentZoomProvider).setPinching(false);
    QTest::mouseClick(h.overlay->removeDisc(), Qt::LeftButton);
    EXPECT_FALSE(h.p.state().placed);
    // Nothing hides the overlay directly here; the removal empties the state, and the listener
    // then calls hide.
    EXPECT_FALSE(h.overlay->isVisible());
}

TEST(SignatureOverlayTest, ATouchHoldsTheContentFollowsOneFingerAndPinchesScale) {
    OverlayHost h;
    QPointingDevice* screen = QTest::createTouchDevice();
    DocumentZoomNotifier& zoom = h.p.container.read(documentZoomProvider);
    const QPointF before = h.p.placed().position;
    // Kept in host coordinates, as the overlay moves during the test while the finger's path is
    // planned from here.
    const QPoint host0 = h.overlay->pos() + h.middle();
    // Each touchEvent statement sends one event when its temporary object is destroyed, so every
    // line is a separate step of the gesture.
    QTest::touchEvent(h.overlay, screen).press(0, h.middle());
    EXPECT_TRUE(zoom.state().isContentHeld);
    EXPECT_TRUE(h.overlay->isFollowing());
    // A second finger on the signature is not followed.
    QTest::touchEvent(h.overlay, screen).stationary(0).press(1, h.middle() + QPoint(10, 0));
    QTest::touchEvent(h.overlay, screen).stationary(0).move(1, h.middle() + QPoint(60, 0));
    EXPECT_EQ(h.p.placed().position, before);
    QTest::touchEvent(h.overlay, screen).stationary(0).release(1, h.middle() + QPoint(60, 0));
    // The first finger is still the one followed after the second has come and gone, and its 10
    // pixels move the signature by 10.
    QTest::touchEvent(h.overlay, screen).move(0, host0 + QPoint(10, 0) - h.overlay->pos());
    EXPECT_NEAR((h.p.placed().position.x() - before.x()) * 600, 10, 1e-6);
    // The zoom input's content pinch scales about the centre from the width it began with.
    const double width = h.p.placed().widthFraction;
    zoom.setContentPinchScale(1.5);
    EXPECT_NEAR(h.p.placed().widthFraction, width * 1.5, 1e-9);
    // The scale applies to the width at the start, not to the last result: 0.3 becomes 0.45 and
    // then 0.6, not 0.9.
    zoom.setContentPinchScale(2.0);
    EXPECT_NEAR(h.p.placed().widthFraction, width * 2.0, 1e-9);
    // An empty scale ends the pinch; the finger itself is still down until the release below.
    zoom.setContentPinchScale(std::nullopt);
    QTest::touchEvent(h.overlay, screen).release(0, host0 + QPoint(10, 0) - h.overlay->pos());
    // Lifting the last finger gives the content back, so that the page can be moved again.
    EXPECT_FALSE(zoom.state().isContentHeld);
    EXPECT_FALSE(h.overlay->isFollowing());
}
