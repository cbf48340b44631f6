/*
 * Exercises the button family by building each control, sending it mouse clicks or keys, and
 * reading back callbacks, sizes, colours and grabbed pixels. The ButtonsTest fixture supplies a
 * window to place a control in and a tap helper, and sets the theme back to light after each test.
 * A thread through the tests is that the controls only report: the switch, check box and radio
 * leave their value to the caller, who sets it.
 */
#include "common_widget/brand_accent.h"
#include "common_widget/buttons/action_chip_button.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/common_color_picker.h"
#include "common_widget/buttons/common_floating_action_button.h"
#include "common_widget/buttons/common_radio.h"
#include "common_widget/buttons/common_split_outlined_button.h"
#include "common_widget/buttons/common_switch.h"
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/buttons/search_close_button.h"
#include "common_widget/common_svg.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The window is a member, so each test gets a fresh one. A widget handed to place() becomes its
// child and is deleted with it, so it has to come from new; tests that need no shared window build
// their controls on the stack.
class ButtonsTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a test that left the dark theme on cannot affect the
    // next.
    void TearDown() override { ThemeController::instance().setThemeMode(AppThemeMode::light); }

    // A shown window holding `w` at its natural size.
    template <typename W> W* place(W* w) {
        // A widget takes one layout only, so place() is to be called once per test.
        auto* layout = new QHBoxLayout(&window_);
        layout->setContentsMargins(10, 10, 10, 10);
        layout->addWidget(w, 0, Qt::AlignLeft | Qt::AlignTop);
        layout->addStretch(1);
        window_.resize(600, 200);
        window_.show();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns W*.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
        return w;
    }

    static void tap(QWidget* w, QPoint at = QPoint()) {
        // A null point is (0, 0), so that exact corner cannot be tapped through this helper; it
        // stands for the centre.
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
    }

    QWidget window_;
};

TEST_F(ButtonsTest, SwitchShowsTheLabelForItsValueWithEitherStandingInForTheOther) {
    struct Case {
        QString on;
        QString off;
        bool value;
        QString shown;
    };
    // An empty label borrows the other one: {"Yes", ""} shows "Yes" even when off. Only with both
    // empty is nothing shown, and then the label widget is hidden as well.
    const Case cases[] = {
        {"Yes", "No", true, "Yes"}, {"Yes", "No", false, "No"}, {"Yes", "", true, "Yes"},
        {"Yes", "", false, "Yes"},  {"", "No", true, "No"},     {"", "", true, ""},
        {"", "", false, ""},
    };
    for (const Case& c : cases) {
        CommonSwitch s(c.value, [](bool) {});
        s.setOnLabel(c.on);
        s.setOffLabel(c.off);
        EXPECT_EQ(s.shownLabel(), c.shown);
        EXPECT_EQ(s.labelWidget()->text(), c.shown);
        // The switch itself is never shown here, so isVisible() would be false throughout;
        // isVisibleTo() asks whether the label would show along with it.
        EXPECT_EQ(s.labelWidget()->isVisibleTo(&s), !c.shown.isEmpty());
    }
}

TEST_F(ButtonsTest, SwitchReportsTheOppositeValueAndIsInertWithoutACallback) {
    std::optional<bool> reported;
    auto* s = place(new CommonSwitch(false, [&](bool v) { reported = v; }));
    s->setOnLabel(QStringLiteral("Notifications"));
    const QSize before = s->track()->size();
    s->setScale(0.6);
    EXPECT_EQ(s->track()->size(), before); // scaled drawing, same layout size
    tap(s->track());
    ASSERT_TRUE(reported.has_value());
    EXPECT_TRUE(*reported);
    EXPECT_FALSE(s->value()); // the caller owns the value

    reported.reset();
    // The test plays the caller and stores the new value, so the next report, this time from the
    // space key, has to be false.
    s->setValue(true);
    s->track()->setFocus();
    QTest::keyClick(s->track(), Qt::Key_Space);
    ASSERT_TRUE(reported.has_value());
    EXPECT_FALSE(*reported);

    reported.reset();
    // An empty callback is what turns the switch off: there is no separate enabled flag in this
    // test.
    s->setOnChanged({});
    tap(s->track());
    EXPECT_FALSE(reported.has_value());
    EXPECT_FALSE(s->isInteractive());
}

TEST_F(ButtonsTest, CheckBoxReportsEveryTapOnItsRowAlsoWhenDimmed) {
    for (bool dimmed : {false, true}) {
        int taps = 0;
        CommonCheckBox box(
            false, [&] { ++taps; }, new QLabel(QStringLiteral("Allow uploads")));
        box.setDimmed(dimmed);
        box.resize(box.sizeHint());
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        tap(box.box());
        // The click goes to the label widget itself, so the label has to pass it on to the row for
        // the count to reach 2.
        tap(box.label());
        EXPECT_EQ(taps, 2) << "dimmed " << dimmed;
        EXPECT_FALSE(box.value()); // flipped by the caller only
    }
}

TEST_F(ButtonsTest, CheckBoxFillsWithItsActiveColourWhenTicked) {
    CommonCheckBox box(false, [] {});
    box.resize(box.sizeHint());
    // A corner of the square, away from the tick.
    auto cornerColour = [&] {
        // Maps a point of the square into the whole control, since the grab covers both. Grabbed
        // pixels are read at widget coordinates, which presumes a device pixel ratio of 1.
        return box.grab().toImage().pixelColor(box.box()->mapTo(&box, QPoint(4, 19))).rgb();
    };
    EXPECT_NE(cornerColour(), QColor::fromRgba(kBrandColor).rgb());
    box.setValue(true);
    // Grabbed right after setValue() with no event loop in between, so a fill that faded in would
    // fail here.
    EXPECT_EQ(cornerColour(), QColor::fromRgba(kBrandColor).rgb());
    box.setActiveColor(QColor::fromRgba(0xFF4CAF50));
    EXPECT_EQ(cornerColour(), QColor::fromRgba(0xFF4CAF50).rgb());
}

TEST_F(ButtonsTest, RadioReportsItsOwnValueFromAnywhereOnTheRow) {
    QList<QString> reported;
    auto* radio = place(new CommonRadio<QString>(
        QStringLiteral("weekly"), QStringLiteral("weekly"),
        [&](const QString& v) { reported.append(v); }, QStringLiteral("Weekly")));
    EXPECT_TRUE(radio->isSelected());
    tap(radio->labelWidget()); // already the group value: still reported
    tap(radio->indicator());
    EXPECT_EQ(reported, (QList<QString>{"weekly", "weekly"}));

    radio->setGroupValue(QStringLiteral("daily"));
    EXPECT_FALSE(radio->isSelected());
    // No value at all in the group: nothing is selected, yet the tap below still reports the
    // radio's own value.
    radio->setGroupValue(std::nullopt);
    EXPECT_FALSE(radio->isSelected());
    tap(radio->labelWidget());
    EXPECT_EQ(reported.size(), 3);
    EXPECT_EQ(reported.last(), QStringLiteral("weekly"));
}

TEST_F(ButtonsTest, ColorPickerReportsTapsOnlyWhenEnabledAndChecksOnlyAPaletteColour) {
    const QList<QColor> palette = CommonColorPicker::paletteColors();
    // Fatal because the lines below index into the palette and the swatches, up to swatch 9.
    ASSERT_EQ(palette.size(), 10);
    EXPECT_EQ(palette.first().rgba(), 0xFF2437E0u);
    EXPECT_EQ(palette.last().rgba(), 0xFF7C4DFFu);

    for (bool enabled : {true, false}) {
        QList<QRgb> reported;
        CommonColorPicker picker(
            palette, palette.at(3), [&](const QColor& c) { reported.append(c.rgba()); }, enabled);
        // At a width of 600 the ten swatches fit in one row: 10 * 28 + 9 * 8 = 352.
        picker.resize(600, picker.heightForWidth(600));
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        EXPECT_EQ(picker.checkedIndex(), 3);
        tap(&picker, picker.swatchRect(5).center());
        tap(&picker, picker.swatchRect(9).bottomRight() + QPoint(4, 0)); // between swatches
        if (enabled) {
            EXPECT_EQ(reported, (QList<QRgb>{palette.at(5).rgba()}));
        } else {
            EXPECT_TRUE(reported.isEmpty());
        }
        // The check is drawn in white on the selected swatch only.
        const QImage image = picker.grab().toImage();
        // Counts light pixels within 10 of a swatch's centre. A swatch is 28 wide, so this stays 4
        // short of its rim and leaves out smoothed edge pixels.
        auto whitePixels = [&](int index) {
            int count = 0;
            // Inside the circle only: the corners of its box show the window.
            const QPoint c = picker.swatchRect(index).center();
            for (int y = c.y() - 10; y <= c.y() + 10; ++y) {
                for (int x = c.x() - 10; x <= c.x() + 10; ++x) {
                    const bool inside =
                        (x - c.x()) * (x - c.x()) + (y - c.y()) * (y - c.y()) <= 100;
                    count += inside && image.pixelColor(x, y).lightness() > 200 ? 1 : 0;
                }
            }
            return count;
        };
        EXPECT_GT(whitePixels(3), 5);
        // The unselected neighbour shows that the palette colour itself is not counted as white.
        EXPECT_EQ(whitePixels(2), 0);
    }

    CommonColorPicker outside(palette, QColor::fromRgba(0xFF123456), [](const QColor&) {});
    // A valid colour that the palette lacks checks nothing, the same as the invalid colour below;
    // neither falls back to a nearest swatch.
    EXPECT_EQ(outside.checkedIndex(), -1);
    CommonColorPicker none(palette, QColor(), [](const QColor&) {});
    EXPECT_EQ(none.checkedIndex(), -1);
}

TEST_F(ButtonsTest, ColorPickerWrapsEightApart) {
    CommonColorPicker picker(CommonColorPicker::paletteColors(), QColor(), [](const QColor&) {});
    // 136 wide, exactly four swatches and three gaps with nothing to spare, so an off-by-one in
    // the wrapping would put three in a row.
    picker.resize(28 * 4 + 8 * 3, 100); // four to a row
    // 28 for the swatch plus 8 for the gap gives 36, across and down alike. Ten swatches make rows
    // of 4, 4 and 2, so the height is 3 * 28 + 2 * 8 = 100.
    EXPECT_EQ(picker.swatchRect(1).topLeft(), QPoint(36, 0));
    EXPECT_EQ(picker.swatchRect(4).topLeft(), QPoint(0, 36));
    EXPECT_EQ(picker.heightForWidth(picker.width()), 3 * 28 + 2 * 8);
}

TEST_F(ButtonsTest, SplitButtonRunsThePartThatWasTappedAndKeepsTheIconPartWhenDisabled) {
    int pressed = 0;
    int iconPressed = 0;
    auto* split = place(new CommonSplitOutlinedButton(
        QStringLiteral("Sub-report"),
        new CommonSvg(QStringLiteral("assets/svgs/plus_icon.svg"), 20, 20), [&] { ++pressed; },
        [&] { ++iconPressed; }));
    split->setFixedWidth(240);
    // Lets the layout apply the new width before the part rectangles are read; taps aimed at old
    // rectangles could land on the wrong part.
    QTest::qWait(0);
    EXPECT_EQ(split->height(), 48);
    tap(split, split->labelPartRect().center());
    tap(split, split->iconPartRect().center());
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(iconPressed, 1);
    EXPECT_EQ(split->foregroundColor().rgba(), kBrandColor);

    // Takes away the label's callback only. The button turns to the disabled colour, but the icon
    // part keeps its own callback and goes on counting.
    split->setOnPressed({});
    EXPECT_EQ(split->foregroundColor(), ThemeController::themeOf(split).disabledColor);
    tap(split, split->labelPartRect().center());
    tap(split, split->iconPartRect().center());
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(iconPressed, 2);

    // A press that ends on the other part runs neither.
    split->setOnPressed([&] { ++pressed; });
    // Press and release are sent apart, since a click helper sends both to one point.
    QTest::mousePress(split, Qt::LeftButton, {}, split->labelPartRect().center());
    QTest::mouseRelease(split, Qt::LeftButton, {}, split->iconPartRect().center());
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(iconPressed, 2);
}

TEST_F(ButtonsTest, BrandColouredButtonsTakeTheDarkFillOnlyForTheBrandColour) {
    CommonSplitOutlinedButton brand(
        QStringLiteral("A"), nullptr, [] {}, [] {});
    CommonSplitOutlinedButton red(
        QStringLiteral("B"), nullptr, [] {}, [] {});
    red.setColor(QColor::fromRgba(0xFFEF4444));
    CommonFloatingActionButton fab([] {});
    EXPECT_EQ(brand.foregroundColor().rgba(), kBrandColor);
    EXPECT_EQ(fab.backgroundColor().rgba(), kBrandColor);
    // Neither button is told of the change, so each has to pick up the dark fill from the theme by
    // itself.
    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    EXPECT_EQ(brand.foregroundColor().rgba(), kBrandColorDarkFill);
    EXPECT_EQ(fab.backgroundColor().rgba(), kBrandColorDarkFill);
    // A colour set by the caller is kept as it is in the dark theme; only the brand colour is
    // swapped.
    EXPECT_EQ(red.foregroundColor().rgba(), 0xFFEF4444u);
}

TEST_F(ButtonsTest, FloatingButtonShowsTheActiveIconThenTheIconThenThePlus) {
    int pressed = 0;
    auto* fab = place(new CommonFloatingActionButton([&] { ++pressed; }));
    QWidget* plus = fab->shownIcon();
    ASSERT_NE(plus, nullptr);
    // The cast relies on the default icon being a CommonSvg; it would not hold for an arbitrary
    // widget set as the icon.
    EXPECT_EQ(static_cast<CommonSvg*>(plus)->iconPath(),
              QStringLiteral("assets/svgs/plus_icon.svg"));
    auto* icon = new CommonSvg(QStringLiteral("assets/svgs/copy_icon.svg"), 24, 24);
    auto* active = new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 24, 24);
    fab->setIcon(icon);
    EXPECT_EQ(fab->shownIcon(), icon);
    fab->setIsActive(true);
    EXPECT_EQ(fab->shownIcon(), icon); // active without an active icon
    fab->setActiveIcon(active);
    EXPECT_EQ(fab->shownIcon(), active);
    // Visibility can be asked directly because place() has shown the window. Exactly one of the
    // three icons may show, or they would be drawn over one another.
    EXPECT_TRUE(active->isVisible());
    EXPECT_FALSE(icon->isVisible());
    EXPECT_FALSE(plus->isVisible());
    // The icon was made without a colour, so the white comes from the button.
    EXPECT_EQ(active->color(), QColor(Qt::white));
    tap(fab);
    EXPECT_EQ(pressed, 1);
}

TEST_F(ButtonsTest, SmallIconButtonsHaveTheirSizesTooltipsAndTaps) {
    int closes = 0;
    int copies = 0;
    int edits = 0;
    SearchCloseButton close([&] { ++closes; });
    EXPECT_EQ(close.sizeHint(), QSize(48, 48));
    EXPECT_EQ(close.toolTip(), QStringLiteral("Close"));

    ActionChipButton chip(
        QStringLiteral("assets/icons/lucide/pencil.svg"), QStringLiteral("Edit"), [&] { ++edits; },
        QColor::fromRgba(0xFF235BFF), QColor::fromRgba(0xFFE2EAFF));
    EXPECT_EQ(chip.sizeHint(), QSize(24, 24));
    EXPECT_EQ(chip.toolTip(), QStringLiteral("Edit"));
    EXPECT_EQ(chip.fillColor().rgba(), 0xFFE2EAFFu);

    // The copy icon is one 28 px box; its callers place it at the right end of a row.
    auto* copy = place(new CopyActionButton([&] { ++copies; }, QStringLiteral("Copy")));
    EXPECT_EQ(copy->sizeHint(), QSize(28, 28));
    EXPECT_EQ(copy->toolTip(), QStringLiteral("Copy"));
    EXPECT_EQ(copy->accessibleName(), QStringLiteral("Copy"));
    tap(copy);
    EXPECT_EQ(copies, 1);

    close.show();
    chip.show();
    tap(&close);
    tap(&chip);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(edits, 1);

    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    QColor dim = QColor::fromRgba(0xFF235BFF);
    // In the dark theme the light fill gives way to the first colour at 18 percent, an alpha of
    // about 46 of 255.
    dim.setAlphaF(0.18f);
    EXPECT_EQ(chip.fillColor().rgba(), dim.rgba());
}

TEST_F(ButtonsTest, AThemeTintedIconTakesTheTextColourOfEachThemeUnlessGivenAColour) {
    InkIconButton plain(QStringLiteral("assets/svgs/search.svg"));
    InkIconButton tinted(QStringLiteral("assets/svgs/search.svg"));
    tinted.setThemeTinted(true);
    InkIconButton coloured(QStringLiteral("assets/svgs/search.svg"));
    coloured.setThemeTinted(true);
    coloured.setIconColor(QColor::fromRgba(0xFFE53935));
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        ThemeController::instance().setThemeMode(mode);
        SCOPED_TRACE(mode == AppThemeMode::dark ? "dark" : "light");
        // Invalid: the picture's own colours.
        EXPECT_FALSE(plain.iconTint().isValid());
        // The expected colour is looked up anew in each pass, so a tint fixed when the button was
        // built would fail in one of the themes.
        EXPECT_EQ(tinted.iconTint(), ThemeController::themeOf(&tinted).colorScheme.onSurface);
        EXPECT_EQ(coloured.iconTint().rgba(), 0xFFE53935u);
    }
    // Runs after the loop, whose last pass leaves the dark theme on, so it is the dark tint that
    // is compared with black.
    EXPECT_NE(tinted.iconTint(), QColor(Qt::black)) << "readable on the dark surface";
}

} // namespace
