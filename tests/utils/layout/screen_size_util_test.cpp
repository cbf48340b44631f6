/*
 * Checks the layout helpers at the edges of their ranges: width breakpoints, phone and desktop
 * decisions, keyboard state, pixel rounding, window percentages and gap boxes. Most cases are
 * tables of input and expected value, with NaN, infinity, negative or missing sizes mixed in where
 * a helper takes plain numbers. Window-based helpers get bare widgets of a set size, and the
 * keyboard is faked through the shared ViewInsets source.
 */
#include "utils/layout/app_orientations.h"
#include "utils/layout/dimensions_extension.h"
#include "utils/layout/gap.h"
#include "utils/layout/responsive_breakpoints.h"
#include "utils/layout/screen_size_util.h"
#include "utils/layout/view_insets.h"

#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Lets a test set the keyboard height and safe area directly; ViewInsets reads them through the
// source interface.
class FakeInsets final : public ViewInsetsSource {
public:
    double keyboard = 0;
    QMargins safe;
    double keyboardHeight() const override { return keyboard; }
    QMargins safeArea() const override { return safe; }
};

// The window is resized but not shown, so the size helpers must work from the widget's own size.
std::unique_ptr<QWidget> windowOf(int width, int height) {
    auto window = std::make_unique<QWidget>();
    window->resize(width, height);
    return window;
}

TEST(ResponsiveBreakpointsTest, WidthsMapToTheFirstRangeHoldingThem) {
    // Ranges include both ends and leave gaps between whole numbers: 480 is MOBILE and 481 is
    // TABLET, but 480.5 belongs to neither and gives no name. NaN and negative widths match no
    // range either.
    const struct {
        double width;
        std::optional<QString> name;
    } cases[] = {
        {0, QStringLiteral("MOBILE")},
        {480, QStringLiteral("MOBILE")},
        {480.5, std::nullopt},
        {481, QStringLiteral("TABLET")},
        {1023, QStringLiteral("TABLET")},
        {1023.5, std::nullopt},
        {1024, QStringLiteral("DESKTOP")},
        {6000, QStringLiteral("DESKTOP")},
        {kNaN, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResponsiveBreakpoints::breakpointFor(c.width), c.name) << c.width;
    }
    EXPECT_TRUE(ScreenSizeUtil::isDesktopWidth(1024));
    // 1023.5 falls in the gap below DESKTOP, so it must not be rounded up to 1024.
    EXPECT_FALSE(ScreenSizeUtil::isDesktopWidth(1023.5));
}

TEST(ScreenSizeUtilTest, DesktopSizeStartsAtTheBreakpointOfTheWindowWidth) {
    const auto wide = windowOf(1024, 700);
    // The child is never resized, so a true answer can only come from the 1024 of its window.
    auto* child = new QWidget(wide.get());
    EXPECT_TRUE(ScreenSizeUtil::isDesktopSize(child)) << "a child asks for its window";
    EXPECT_TRUE(ScreenSizeUtil::hasHoverActions(child));
    EXPECT_FALSE(ScreenSizeUtil::isMobile(child));

    const auto narrow = windowOf(1023, 700);
    EXPECT_FALSE(ScreenSizeUtil::isDesktopSize(narrow.get()));
    EXPECT_TRUE(ScreenSizeUtil::isMobile(narrow.get()));
    EXPECT_FALSE(ScreenSizeUtil::hasHoverActions(narrow.get()));
    EXPECT_EQ(ScreenSizeUtil::getScreenWidth(narrow.get()), 1023);
    EXPECT_EQ(ScreenSizeUtil::getScreenHeight(narrow.get()), 700);
}

TEST(ScreenSizeUtilTest, PhoneByTheShorterSideAndItsOrientations) {
    // The shorter side decides: 800 here is no phone, while 900 x 599 below is one although it is
    // wide. Phones get the two portrait orientations, other sizes all four.
    const auto minimum = windowOf(1280, 800);
    EXPECT_TRUE(ScreenSizeUtil::isDesktopSize(minimum.get()));
    EXPECT_FALSE(ScreenSizeUtil::isPhone(minimum.get()));
    EXPECT_EQ(
        appOrientationsFor(minimum.get()),
        (QList<Qt::ScreenOrientation>{Qt::PortraitOrientation, Qt::InvertedPortraitOrientation,
                                      Qt::LandscapeOrientation, Qt::InvertedLandscapeOrientation}));

    const auto phone = windowOf(900, 599);
    EXPECT_TRUE(ScreenSizeUtil::isPhone(phone.get()));
    EXPECT_EQ(
        appOrientationsFor(phone.get()),
        (QList<Qt::ScreenOrientation>{Qt::PortraitOrientation, Qt::InvertedPortraitOrientation}));

    // NaN on one side rules out a phone even though the other side is short, and a shorter side of
    // exactly 600 is already too large.
    EXPECT_FALSE(ScreenSizeUtil::isPhoneSize(kNaN, 300));
    EXPECT_FALSE(ScreenSizeUtil::isPhoneSize(600, 2000));
}

TEST(ScreenSizeUtilTest, KeyboardIsOpeningWhenItsHeightIsNotZero) {
    FakeInsets insets;
    // ViewInsets is a shared instance and is handed a pointer to a local object, so the source
    // must be reset before this test ends or later readers would follow a dangling pointer.
    ViewInsets::instance().setSource(&insets);
    const struct {
        double height;
        bool opening;
    } cases[] = {{0, false}, {0.5, true}, {280, true}, {kNaN, true}};
    // NaN counts as opening because NaN compares unequal to zero.
    for (const auto& c : cases) {
        insets.keyboard = c.height;
        EXPECT_EQ(ScreenSizeUtil::isKeyboardOpening(nullptr), c.opening) << c.height;
    }
    ViewInsets::instance().setSource(nullptr);
    EXPECT_FALSE(ScreenSizeUtil::isKeyboardOpening(nullptr)) << "no keyboard on a desktop";
}

TEST(DimensionsExtensionTest, DecodePxCoversPresentFinitePositiveSizesOnly) {
    // The product of size and ratio is rounded to the nearest pixel, halves upwards: 10.25 x 2 =
    // 20.5 gives 21, 10.2 x 2 = 20.4 gives 20, and 1 x 1.5 gives 2.
    const struct {
        std::optional<double> size;
        double ratio;
        std::optional<int> pixels;
    } cases[] = {
        {10, 2, 20},
        {10.25, 2, 21},
        {10.2, 2, 20},
        {1, 1.5, 2},
        {0, 2, std::nullopt},
        {-3, 2, std::nullopt},
        {kInf, 2, std::nullopt},
        {kNaN, 2, std::nullopt},
        {std::nullopt, 2, std::nullopt},
    };
    for (const auto& c : cases) {
        // The ratio comes first in the call but second in the table; -999 only stands for a
        // missing size in the failure message.
        EXPECT_EQ(DimensionsExtension::decodePx(c.ratio, c.size), c.pixels)
            << c.size.value_or(-999) << " at " << c.ratio;
    }
}

TEST(DimensionsExtensionTest, PercentagesOfTheWindow) {
    const auto window = windowOf(1280, 800);
    // A quarter of 1280 is 320, and 12.5 percent of 800 is 100: percentages run to 100, not to 1.
    EXPECT_DOUBLE_EQ(DimensionsExtension::widthPercent(window.get(), 25), 320);
    EXPECT_DOUBLE_EQ(DimensionsExtension::heightPercent(window.get(), 12.5), 100);
}

TEST(GapTest, BoxesTakeTheirSizeInALayout) {
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    // Margins and spacing are removed so that only the gaps take up room.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* v = Gap::vGap(12);
    QWidget* h = Gap::hGap(8.4);
    layout->addWidget(v);
    layout->addWidget(h);
    column.resize(200, 100);
    column.show();
    layout->activate();
    EXPECT_EQ(v->height(), 12);
    EXPECT_EQ(h->width(), 8);
    // A negative gap is clamped to zero. The box is given `column` as parent, which also deletes
    // it.
    EXPECT_EQ(Gap::vGap(-5, &column)->height(), 0);
}

} // namespace
