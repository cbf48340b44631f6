/*
 * Pins the animated loading widgets to exact points of their cycle and checks the colours, tilt
 * and pixels they give there. The pixel tests freeze a widget with setAnimationValue, paint it
 * through renderAlone and compare the result with the colours the widget itself reports, so they
 * need neither a window nor real time. One test shows and hides a parent window instead, to watch
 * the animations start and stop. The theme controller is shared by the whole process, so the
 * fixture puts light mode back after each test.
 */
#include "common_widget/brand_accent.h"
#include "common_widget/loading/ai_robot_loader.h"
#include "common_widget/loading/animated_dots.h"
#include "common_widget/loading/app_loading_text.h"
#include "common_widget/loading/app_skeleton.h"
#include "shared/theme/theme_controller.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class LoadingViewsTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early in dark mode, so the next test still starts in
    // light mode.
    void TearDown() override { ThemeController::instance().setThemeMode(AppThemeMode::light); }
};

// The widget alone on a transparent canvas, unpremultiplied.
QImage renderAlone(QWidget& widget) {
    // The widget is never shown here, so its style and font have to be applied by hand before
    // sizeHint is asked for.
    widget.ensurePolished();
    widget.resize(widget.sizeHint());
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the canvas transparent, so alpha above zero
    // marks what the widget painted itself.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Premultiplied storage scales the channels by alpha: a 200 at alpha 128 is held as about 100.
    // Converting back makes the channels comparable with a plain QColor.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The largest difference in one channel: (10, 20, 30) against (12, 20, 25) gives 5. Alpha is left
// out, so tests that care about it check it separately.
int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// f 0 gives a and f 1 gives b, each channel rounded on its own: from 142 to 10 at 2/3 is 142 - 88
// = 54.
QColor lerp(const QColor& a, const QColor& b, double f) {
    auto ch = [f](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * f)); };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()),
                  ch(a.alpha(), b.alpha()));
}

TEST_F(LoadingViewsTest, DotColoursFollowTheirPhase) {
    const QColor hint = QColor::fromRgba(0xFF8E8E8E);
    const QColor brand = QColor::fromRgba(kBrandColor);
    struct Case {
        int dot;
        double t;
        double towardsBrand;
    };
    // The expected shares follow a triangle wave. The phase is t less a third per dot, wrapped
    // into 0 to 1, and the share is 1 - |2 * phase - 1|. Dot 1 at t 0 has phase -1/3, wrapped to
    // 2/3, which gives 1 - 1/3 = 2/3.
    const Case cases[] = {
        {0, 0.0, 0.0},           // phase 0
        {1, 0.0, 2.0 / 3},       // phase 2/3
        {2, 0.0, 2.0 / 3},       // phase 1/3
        {0, 0.5, 1.0},           // mid-phase: brand
        {1, 1.0 / 3 + 0.5, 1.0}, // peaks a third of a period later
        {2, 2.0 / 3 + 0.5 - 1, 1.0},
        {0, 0.25, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnimatedDots::colorForDot(c.dot, hint, c.t).rgba(),
                  lerp(hint, brand, c.towardsBrand).rgba())
            << "dot " << c.dot << " t " << c.t;
    }

    // A live widget has to feed its theme's hint colour into the same rule, so dots 0 and 1 at t 0
    // repeat the first two rows of the table.
    AnimatedDots dots;
    dots.setAnimationValue(0);
    const QColor themeHint = ThemeController::themeOf(&dots).hintColor;
    EXPECT_EQ(dots.dotColor(0).rgba(), themeHint.rgba());
    EXPECT_EQ(dots.dotColor(1).rgba(), lerp(themeHint, brand, 2.0 / 3).rgba());
}

TEST_F(LoadingViewsTest, SkeletonShowsOnlyTheBaseColourAtBothEndsOfThePeriod) {
    for (AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        ThemeController::instance().setThemeMode(mode);
        AppSkeleton skeleton(120, 20);
        const QColor base = skeleton.baseColor();
        const QColor highlight = skeleton.highlightColor();
        // With equal colours the checks below would pass without showing anything.
        ASSERT_NE(base.rgba(), highlight.rgba());
        // 0.999 and 1.0 must look like 0.0, or the repeat of the animation would show as a jump.
        for (double t : {0.0, 0.999, 1.0}) {
            skeleton.setAnimationValue(t);
            const QImage image = renderAlone(skeleton);
            // Samples the row halfway down the 20 high bar at x 0, 7, up to 119. The tolerance of
            // 1 allows for rounding in the paint.
            for (int x = 0; x < image.width(); x += 7) {
                EXPECT_LE(channelDistance(image.pixel(x, 10), base.rgba()), 1)
                    << "t " << t << " x " << x;
            }
        }
        // Mid-period the highlight crosses the middle.
        skeleton.setAnimationValue(0.5);
        // x 60 is the middle of the 120 wide bar, while x 2 must still show the base: the
        // highlight is a band and not a flash of the whole bar.
        const QImage mid = renderAlone(skeleton);
        EXPECT_LE(channelDistance(mid.pixel(60, 10), highlight.rgba()), 2);
        EXPECT_LE(channelDistance(mid.pixel(2, 10), base.rgba()), 1);
    }
}

TEST_F(LoadingViewsTest, SkeletonCircleIsRoundAndSized) {
    std::unique_ptr<AppSkeleton> circle(AppSkeleton::circle());
    circle->setAnimationValue(0);
    const QImage image = renderAlone(*circle);
    EXPECT_EQ(image.size(), QSize(28, 28));
    // The corner is about 19.8 from the centre at (14, 14), well past the radius of 14.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0); // outside the circle
    EXPECT_EQ(qAlpha(image.pixel(14, 14)), 255);
}

TEST_F(LoadingViewsTest, LoadingTextIsWhollyBaseColouredAtTheEndsAndSweepsBetween) {
    AppLoadingText text(QStringLiteral("Thinking about it"), 16, 700);
    const QColor base = text.baseColor();
    const QColor highlight = text.highlightColor();
    for (double t : {0.0, 0.999}) {
        text.setAnimationValue(t);
        const QImage image = renderAlone(text);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb px = image.pixel(x, y);
                // Faint edge pixels carry too little colour to compare: at alpha 10 a
                // premultiplied channel has just 11 levels, about 25 apart once scaled back.
                if (qAlpha(px) < 24) {
                    continue;
                }
                ++inked;
                // Glyph coverage can lower the alpha of the base colour but not raise it; the 1 is
                // for rounding.
                EXPECT_LE(qAlpha(px), base.alpha() + 1) << x << "," << y;
                ASSERT_LE(channelDistance(px, base.rgba()), 8) << x << "," << y;
            }
        }
        // Guards the loop above, which would also pass on an image without any text.
        EXPECT_GT(inked, 20) << "t " << t;
    }
    text.setAnimationValue(0.5);
    const QImage mid = renderAlone(text);
    int maxAlpha = 0;
    for (int y = 0; y < mid.height(); ++y) {
        for (int x = 0; x < mid.width(); ++x) {
            maxAlpha = std::max(maxAlpha, qAlpha(mid.pixel(x, y)));
        }
    }
    // The highlight is the more opaque colour, so a clear rise in the strongest alpha shows that
    // the sweep has reached the glyphs, and the highlight's own alpha caps it.
    EXPECT_GT(maxAlpha, base.alpha() + 60);
    EXPECT_LE(maxAlpha, highlight.alpha() + 1);
}

TEST_F(LoadingViewsTest, AnimationsRunOnlyWhileShownAndFreezeWhenSet) {
    QWidget window;
    // The four widgets are children of the window, which deletes them when the test ends.
    auto* skeleton = new AppSkeleton(40, 10, std::nullopt, 1400, &window);
    auto* text = new AppLoadingText(QStringLiteral("Loading"), 14, 400, 1400, &window);
    auto* dots = new AnimatedDots(14, 2000, &window);
    auto* robot = new AiRobotLoader(40, &window);
    auto running = [&] {
        return std::array{skeleton->isAnimating(), text->isAnimating(), dots->isAnimating(),
                          robot->isAnimating()};
    };
    using Flags = std::array<bool, 4>;
    EXPECT_EQ(running(), (Flags{false, false, false, false}));
    window.show();
    EXPECT_EQ(running(), (Flags{true, true, true, true}));
    window.hide();
    EXPECT_EQ(running(), (Flags{false, false, false, false}));
    window.show();
    EXPECT_EQ(running(), (Flags{true, true, true, true}));
    // Setting a value by hand stops the running animation although the window is still visible,
    // and the value stays where it was put.
    robot->setAnimationValue(0.25);
    EXPECT_FALSE(robot->isAnimating());
    EXPECT_DOUBLE_EQ(robot->animationValue(), 0.25);
}

TEST_F(LoadingViewsTest, RobotRocksBetweenItsLimitsOverAnEaseInOutCurve) {
    EXPECT_NEAR(AiRobotLoader::tiltFor(0), -0.3, 1e-9);
    EXPECT_NEAR(AiRobotLoader::tiltFor(1), 0.3, 1e-9);
    EXPECT_NEAR(AiRobotLoader::tiltFor(0.5), 0.0, 1e-3);
    // Slow at the ends: a quarter of the time covers far less than a quarter of the way.
    EXPECT_LT(AiRobotLoader::tiltFor(0.25), -0.3 + 0.6 * 0.2);
    // The bounds are -0.18 and 0.18, where an even swing would stand at -0.15 and 0.15 at the same
    // times.
    EXPECT_GT(AiRobotLoader::tiltFor(0.75), 0.3 - 0.6 * 0.2);

    AiRobotLoader robot;
    robot.setAnimationValue(1);
    EXPECT_NEAR(robot.tilt(), 0.3, 1e-9);
    EXPECT_EQ(robot.sizeHint(), QSize(40, 40));
    // The picture is drawn.
    const QImage image = renderAlone(robot);
    // Counts pixels with any paint at all. More than 50 of 1600 shows that something was drawn,
    // not what it looks like.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 50);
}

} // namespace
