/*
 * Opens side, bottom, modal and adaptive sheets on a real Navigator of 1280 by 800 and checks
 * their place, size, result and label. Each sheet is a route on the navigator's stack and comes
 * with a task that finishes when the route is popped, so a test holds the task in a TaskResult and
 * looks at the route on top. Keyboard and safe area come from a fake source that the fixture puts
 * into the shared ViewInsets. Sheets that a test leaves open stay below the next one, which the
 * depth checks count on.
 */
#include "core/session/app_keys.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/side_sheet/sheet_insets.h"
#include "utils/layout/view_insets.h"

#include "framework/async/coro.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/side_sheet_route.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Insets a test sets by hand. Only set() tells the listeners, so a test that also changes the safe
// area writes that first and then calls set().
class FakeInsets final : public ViewInsetsSource {
public:
    double keyboard = 0;
    QMargins safe;
    double keyboardHeight() const override { return keyboard; }
    QMargins safeArea() const override { return safe; }
    void set(double height) {
        keyboard = height;
        ViewInsets::instance().notifyChanged();
    }
};

// A sheet body with a button that closes the sheet with `value`.
QPushButton* closer(const QVariant& value) {
    auto* button = new QPushButton(QStringLiteral("Done"));
    // The navigator is looked up at the click, not here, because the button is in no sheet yet
    // when it is made. The button is also the context object, so the connection ends with it.
    QObject::connect(button, &QPushButton::clicked, button,
                     [button, value] { Navigator::of(button)->pop(value); });
    return button;
}

class SideSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without animations a test can check geometry and routes right after a sheet opens or
        // closes, with no waiting.
        Navigator::setAnimationsEnabled(false);
        ViewInsets::instance().setSource(&insets_);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(1280, 800);
        home_ = new QLabel(QStringLiteral("home"));
        navigator_->setHome(home_);
        navigator_->show();
        navigatorKey.attach(navigator_.get());
    }

    // The navigator key and ViewInsets outlive the fixture. Both let go of its members here,
    // before those are destroyed.
    void TearDown() override {
        navigatorKey.attach(nullptr);
        ViewInsets::instance().setSource(nullptr);
    }

    // Null when the route on top is not a ModalRoute, so the tests use the result only while a
    // sheet is open.
    ModalRoute* topSheet() const { return qobject_cast<ModalRoute*>(navigator_->currentRoute()); }

    // The top left corner is clear of the sheets: one 400 px wide on the right starts at x = 880,
    // and a bottom one 680 px high starts at y = 120.
    void clickOutside() { QTest::mouseClick(topSheet()->view(), Qt::LeftButton, {}, QPoint(5, 5)); }

    FakeInsets insets_;
    std::unique_ptr<Navigator> navigator_;
    QLabel* home_ = nullptr;
};

TEST_F(SideSheetTest, ASheetCompletesWithTheValueItIsPoppedWith) {
    QPushButton* done = closer(QStringLiteral("blue"));
    TaskResult<QVariant> picked(AppSideSheet::right(home_, done, 420));
    ModalRoute* sheet = topSheet();
    ASSERT_TRUE(qobject_cast<SideSheetRoute*>(sheet));
    // QRect::right() is left + width - 1, so a sheet flush with the edge of a 1280 px navigator
    // ends at 1279.
    EXPECT_EQ(sheet->content()->geometry().right(), navigator_->width() - 1);
    EXPECT_EQ(sheet->content()->findChild<SheetInsets*>()->width(), 420);
    EXPECT_FALSE(picked.isDone());

    QTest::mouseClick(done, Qt::LeftButton);
    ASSERT_TRUE(picked.isDone());
    EXPECT_EQ(sheetResult<QString>(picked.get()), QStringLiteral("blue"));
    // Only the home route is left.
    EXPECT_EQ(navigator_->depth(), 1);

    TaskResult<QVariant> dismissed(AppSideSheet::bottom(home_, closer(QVariant())));
    QTest::mouseClick(topSheet()->content()->findChild<QPushButton*>(), Qt::LeftButton);
    ASSERT_TRUE(dismissed.isDone());
    // Popping with an invalid QVariant reads as no result, not as an empty string.
    EXPECT_FALSE(sheetResult<QString>(dismissed.get()).has_value());
}

// Escape closes every sheet (see the scaffold's sheet tests); a click beside one only a modal.
TEST_F(SideSheetTest, OnlyModalSheetsCloseOnAClickOutside) {
    TaskResult<QVariant> right(AppSideSheet::right(home_, new QLabel(QStringLiteral("r")), 400));
    clickOutside();
    EXPECT_FALSE(right.isDone());
    // Alpha 0x99 is 153 of 255, black at 60 %.
    EXPECT_EQ(topSheet()->barrierColor().rgba(), 0x99000000u);

    TaskResult<QVariant> bottom(AppSideSheet::bottom(home_, new QLabel(QStringLiteral("b"))));
    clickOutside();
    EXPECT_FALSE(bottom.isDone());
    // Home and the two sheets that ignored the click. The pinned and the last modal sheet raise
    // this to five, and the click that closes the modal brings it back to four.
    EXPECT_EQ(navigator_->depth(), 3);

    ModalSheetOptions fixed;
    fixed.isDismissible = false;
    TaskResult<QVariant> pinned(AppSideSheet::modal(
        home_, [](QWidget*) { return new QLabel(QStringLiteral("pinned")); }, fixed));
    clickOutside();
    EXPECT_FALSE(pinned.isDone());

    QWidget* builtIn = nullptr;
    TaskResult<QVariant> modal(AppSideSheet::modal(home_, [&](QWidget* sheet) {
        builtIn = sheet;
        return new QLabel(QStringLiteral("m"));
    }));
    EXPECT_EQ(builtIn, topSheet()->content()) << "the builder gets the sheet itself";
    clickOutside();
    ASSERT_TRUE(modal.isDone());
    // A sheet dismissed by a click completes with an invalid QVariant, the same as one popped
    // without a value.
    EXPECT_FALSE(modal.get().isValid());
    EXPECT_EQ(navigator_->depth(), 4);
}

TEST_F(SideSheetTest, AdaptiveOpensFromTheRightFromTheDesktopBreakpoint) {
    // 1024 is the narrowest width that opens from the right; one pixel less, below, opens from the
    // bottom. 60 % of 1024 is 614.4, which becomes 614.
    navigator_->resize(1024, 800);
    TaskResult<QVariant> wide(AppSideSheet::adaptive(home_, new QLabel(QStringLiteral("w"))));
    ASSERT_TRUE(qobject_cast<SideSheetRoute*>(topSheet()));
    EXPECT_EQ(topSheet()->content()->findChild<SheetInsets*>()->width(), 614) << "60 % of 1024";
    navigator_->pop();

    navigator_->resize(1023, 800);
    TaskResult<QVariant> narrow(AppSideSheet::adaptive(home_, new QLabel(QStringLiteral("n"))));
    ASSERT_FALSE(qobject_cast<SideSheetRoute*>(topSheet()));
    EXPECT_EQ(topSheet()->content()->objectName(), QStringLiteral("appBottomSheet"));
    const QWidget* box = topSheet()->content()->findChild<SheetInsets*>();
    EXPECT_EQ(box->height(), 736) << "0.92 of the height";
    EXPECT_EQ(box->geometry().bottom(), topSheet()->content()->height() - 1);
    EXPECT_EQ(topSheet()->content()->geometry().bottom(), navigator_->height() - 1);
}

TEST_F(SideSheetTest, ABottomSheetGrowsWithTheKeyboardUpToItsCapFromTheOpeningHeight) {
    auto* body = new QLabel(QStringLiteral("form"));
    TaskResult<QVariant> sheet(AppSideSheet::bottom(home_, body));
    // Looks the box up anew at each call, so it reads the height after the latest inset change.
    const auto boxHeight = [this] {
        return topSheet()->content()->findChild<SheetInsets*>()->height();
    };
    EXPECT_EQ(boxHeight(), 680) << "0.85 of 800";

    // The keyboard adds to the base height: 680 + 20 = 700. With 100 the sum is 780, above the cap
    // of 0.92 * 800 = 736.
    insets_.set(20);
    EXPECT_EQ(boxHeight(), 700);
    EXPECT_EQ(topSheet()->content()->findChild<SheetInsets*>()->keyboardPadding(), 20);
    insets_.set(100);
    EXPECT_EQ(boxHeight(), 736) << "capped at 0.92 of 800";

    // Heights taken from the new size would be 510 and at most 552. The sheet keeps 680 and 736
    // instead, and only its bottom edge follows the navigator.
    navigator_->resize(1280, 600);
    insets_.set(0);
    EXPECT_EQ(boxHeight(), 680) << "the base height stays the one read at opening";
    insets_.set(100);
    EXPECT_EQ(boxHeight(), 736);
    EXPECT_EQ(topSheet()->content()->geometry().bottom(), navigator_->height() - 1);
}

TEST_F(SideSheetTest, TheDimmedAreaIsLabelledInTheCurrentLanguage) {
    auto* scope = new AppLocalizationsScope(navigator_.get(), AppLocalizationsScope::Kind::Local);
    TaskResult<QVariant> english(AppSideSheet::right(home_, new QLabel(QStringLiteral("e")), 300));
    EXPECT_EQ(topSheet()->view()->accessibleName(), QStringLiteral("Dismiss"));
    // The locale changes between the two sheets, so this covers the label of a sheet opened after
    // the change.
    scope->setLocale(AppLocale::myanmar());
    TaskResult<QVariant> myanmar(AppSideSheet::bottom(home_, new QLabel(QStringLiteral("m"))));
    EXPECT_EQ(topSheet()->view()->accessibleName(), QStringLiteral("ပယ်ရန်"));
}

TEST_F(SideSheetTest, SheetInsetsKeepsTheTopSafeAreaOnlyWhenAsked) {
    insets_.safe = QMargins(4, 30, 6, 2);
    insets_.set(50);
    SheetInsets withTop(new QLabel(QStringLiteral("a")), true);
    SheetInsets withoutTop(new QLabel(QStringLiteral("b")), false);
    // The bottom margin is the safe area plus the keyboard, 2 + 50 = 52. The flag affects the top
    // margin alone.
    EXPECT_EQ(withTop.layout()->contentsMargins(), QMargins(4, 30, 6, 52));
    EXPECT_EQ(withoutTop.layout()->contentsMargins(), QMargins(4, 0, 6, 52));
    // The same widget takes up the new insets, so it need not be built again when the keyboard
    // closes.
    insets_.set(0);
    EXPECT_EQ(withTop.layout()->contentsMargins(), QMargins(4, 30, 6, 2));
}

} // namespace
