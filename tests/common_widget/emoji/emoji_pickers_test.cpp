/*
 * Drives the emoji pickers with synthetic mouse and context menu events inside a real navigator. A
 * tap on a grid cell ends in the callback the caller supplied and in the shared recents list; a
 * dialog also closes its route, while an embedded picker stays. The placement of the dialog is
 * checked first as plain arithmetic, then again on a shown window of the same size. The fixture
 * clears the recents around each test, since pickers open on that tab.
 */
#include "common_widget/emoji/common_emoji_picker.h"
#include "common_widget/emoji/composer_emoji_picker.h"
#include "common_widget/emoji/emoji_grid_view.h"
#include "common_widget/emoji/emoji_picker_view.h"
#include "common_widget/emoji/emoji_recents.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations_scope.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsEffect>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct PlacementCase {
    const char* what;
    QSize window;
    // In window coordinates; without a value the dialog is centred.
    std::optional<QPoint> anchor;
    QPoint topLeft;
};

// The dialog is 420 by 500 and keeps 8 from the anchor and from the window edges. Horizontally it
// is centred on the anchor and then clamped: 640 - 210 = 430, while 20 - 210 = -190 becomes 8, and
// 1275 - 210 = 1065 becomes 1280 - 420 - 8 = 852.
TEST(EmojiDialogPlacementTest, TheDialogSitsAboveTheAnchorElseBelowAndAlwaysInsideTheWindow) {
    const QSize desk(1280, 800);
    // Above means anchor y - 8 - 500, so 600 gives 92 and 516 gives exactly the margin of 8. At
    // 515 that would be 7, and below would end at 1023, so the dialog is aligned to the bottom:
    // 800 - 500 - 8 = 292. At 284 the place below starts at 292 and ends at 792, which just fits.
    // When the window is too small for both margins, the top and left ones win.
    const PlacementCase cases[] = {
        {"no anchor: centred", desk, std::nullopt, QPoint(430, 150)},
        {"room above: 8 above the point", desk, QPoint(640, 600), QPoint(430, 92)},
        {"exactly room above", desk, QPoint(640, 516), QPoint(430, 8)},
        {"one short of room above, no room below: bottom-aligned", desk, QPoint(640, 515),
         QPoint(430, 292)},
        {"below fits", desk, QPoint(640, 284), QPoint(430, 292)},
        {"near the top: below", desk, QPoint(640, 100), QPoint(430, 108)},
        {"near the bottom: above", desk, QPoint(640, 790), QPoint(430, 282)},
        {"neither fits: bottom-aligned", QSize(1280, 600), QPoint(640, 300), QPoint(430, 92)},
        {"too short: pinned 8 from the top", QSize(1280, 400), QPoint(640, 200), QPoint(430, 8)},
        {"left edge", desk, QPoint(20, 600), QPoint(8, 92)},
        {"right edge", desk, QPoint(1275, 600), QPoint(852, 92)},
        {"narrower than the dialog: 8 from the left", QSize(300, 800), QPoint(150, 600),
         QPoint(8, 92)},
    };
    for (const PlacementCase& c : cases) {
        const QRect rect = CommonEmojiPicker::dialogGeometry(c.window, c.anchor);
        EXPECT_EQ(rect.topLeft(), c.topLeft) << c.what;
        // The size stays the same even when the window is smaller than the dialog.
        EXPECT_EQ(rect.size(), QSize(420, 500)) << c.what;
    }
}

class EmojiPickersTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmojiRecents::reset();
        // With animations off, the tests can read route depth and dialog geometry straight after
        // opening or picking.
        Navigator::setAnimationsEnabled(false);
        navigator_ = std::make_unique<Navigator>();
        // The same size as the desk in the placement cases, so their expected positions hold for
        // the real dialog too.
        navigator_->resize(1280, 800);
        home_ = new QWidget;
        // The tests add their editors and pickers through home_->layout(), which is null without
        // this.
        new QVBoxLayout(home_);
        navigator_->setHome(home_);
        new AppLocalizationsScope(navigator_.get());
        navigator_->show();
        // Lets the pending show and layout events run before a test measures or clicks anything.
        QApplication::processEvents();
    }
    void TearDown() override { EmojiRecents::reset(); }

    // Scrolls the emoji into view and gives its cell's centre.
    static QPoint cellOf(EmojiGridView* grid, const QString& emoji) {
        for (int i = 0; i < grid->count(); ++i) {
            if (grid->emojiAt(i) == emoji) {
                // Cells run row by row: with 8 columns, index 20 is in row 2, so the bar is set to
                // two cell heights.
                const int row = i / grid->columns();
                grid->verticalScrollBar()->setValue(row * grid->cellSize());
                // Read after scrolling, because the rectangle is relative to the viewport. Near
                // the end the scroll bar clamps its value and the row does not reach the top, so
                // the position can't be assumed.
                return grid->cellRect(i).center();
            }
        }
        // An ASSERT can't be used in a function that returns a value. This marks the test as
        // failed and lets it run on.
        ADD_FAILURE() << "no " << emoji.toStdString() << " in the grid";
        return {};
    }
    static void tapEmoji(EmojiGridView* grid, const QString& emoji) {
        // The click goes to the viewport, whose coordinates cellOf returns, and not to the grid's
        // frame.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellOf(grid, emoji));
    }
    EmojiPickerView* dialogPicker() const {
        // Null when the top route is not a ModalRoute or holds no picker, so callers check before
        // using the view.
        auto* route = qobject_cast<ModalRoute*>(navigator_->currentRoute());
        if (!route) {
            return nullptr;
        }
        auto* picker = route->content()->findChild<CommonEmojiPicker*>();
        return picker ? picker->view() : nullptr;
    }

    std::unique_ptr<Navigator> navigator_;
    QWidget* home_ = nullptr;
};

TEST_F(EmojiPickersTest, AnEmojiGoesInAtTheCaretAndThePickerStaysOpenForTheNext) {
    auto* editor = new QTextEdit(home_);
    editor->setPlainText(QStringLiteral("Hello world"));
    auto* picker = new ComposerEmojiPicker(
        [editor](const QString& emoji) { editor->textCursor().insertText(emoji); }, home_);
    home_->layout()->addWidget(editor);
    home_->layout()->addWidget(picker);
    QApplication::processEvents();
    QTextCursor caret = editor->textCursor();
    // Position 5 is between "Hello" and the space.
    caret.setPosition(5);
    editor->setTextCursor(caret);

    EmojiPickerView* view = picker->view();
    EXPECT_EQ(view->currentTab(), EmojiPickerView::kRecentsTab); // opens on the recents
    EXPECT_EQ(view->grid()->count(), 0);
    EXPECT_EQ(view->grid()->emptyText(), QStringLiteral("No Recents"));

    // Tab 1 shows the group with the faces and the waving hand.
    QTest::mouseClick(view->tab(1), Qt::LeftButton);
    tapEmoji(view->grid(), QStringLiteral("😀"));
    tapEmoji(view->grid(), QStringLiteral("🥰"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Hello😀🥰 world"));
    // The caret follows the inserted emoji (two UTF-16 units each).
    EXPECT_EQ(editor->textCursor().position(), 9);
    EXPECT_TRUE(picker->isVisible());

    // A pick from the recents gives the same text as from its tab.
    QTest::mouseClick(view->tab(EmojiPickerView::kRecentsTab), Qt::LeftButton);
    // The recents show the newest pick first, so the second emoji tapped is at index 0.
    ASSERT_EQ(view->grid()->count(), 2);
    EXPECT_EQ(view->grid()->emojiAt(0), QStringLiteral("🥰"));
    tapEmoji(view->grid(), QStringLiteral("😀"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Hello😀🥰😀 world"));
}

TEST_F(EmojiPickersTest, ARightClickOffersTheSkinTonesAndThePickedToneIsDelivered) {
    QStringList picked;
    auto* picker = new CommonEmojiPicker([&picked](const QString& e) { picked << e; }, 350);
    home_->layout()->addWidget(picker);
    QApplication::processEvents();
    EmojiPickerView* view = picker->view();
    view->selectTab(1);
    EmojiGridView* grid = view->grid();
    const QPoint wave = cellOf(grid, QStringLiteral("👋"));
    // The event is built by hand with one point in both viewport and global coordinates. sendEvent
    // delivers it before returning, so the popup can be checked at once.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, wave, grid->viewport()->mapToGlobal(wave));
    QApplication::sendEvent(grid->viewport(), &menu);
    ASSERT_TRUE(view->skinTonePopup()->isVisible());
    ASSERT_EQ(view->skinTonePopup()->choices().size(), 6); // the plain one and five tones
    EXPECT_TRUE(view->rect().contains(view->skinTonePopup()->geometry()));

    // Choice 0 is the plain hand and 1 to 5 are its tones, so choice 3 is the third tone.
    QTest::mouseClick(view->skinTonePopup(), Qt::LeftButton, {},
                      view->skinTonePopup()->choiceRect(3).center());
    EXPECT_EQ(picked, QStringList{QStringLiteral("👋🏽")});
    EXPECT_FALSE(view->skinTonePopup()->isVisible());
    // The recents remember the tone that was picked, not the plain emoji behind it.
    EXPECT_EQ(EmojiRecents::list().value(0), QStringLiteral("👋🏽"));

    // Held for half a second, the press opens the tones and its release picks nothing.
    VirtualTimeSource clock;
    // From here a hold lasts as long as the test says. One millisecond short of the limit nothing
    // may open, and the next one opens the strip while the button is still down.
    grid->setTimeSource(&clock);
    const QPoint held = cellOf(grid, QStringLiteral("👋"));
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, held);
    clock.advance(EmojiGridView::kLongPressMs - 1);
    EXPECT_FALSE(view->skinTonePopup()->isVisible());
    clock.advance(1);
    EXPECT_TRUE(view->skinTonePopup()->isVisible());
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, held);
    // Still the one toned pick from before: the release that ends a long press is not a tap.
    EXPECT_EQ(picked.size(), 1);
    // A press on the grid closes the open strip without picking.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, held);
    EXPECT_FALSE(view->skinTonePopup()->isVisible());
    EXPECT_EQ(picked.size(), 1);
    // A quick tap still picks the plain emoji.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, held);
    EXPECT_EQ(picked.value(1), QStringLiteral("👋"));
    // The release of the quick tap must have cancelled the hold. Otherwise running the clock to
    // the limit would open the strip now.
    clock.advance(EmojiGridView::kLongPressMs);
    EXPECT_FALSE(view->skinTonePopup()->isVisible());

    // An emoji without tones offers none; a press on the grid closes an open strip.
    const QPoint grin = cellOf(grid, QStringLiteral("😀"));
    QContextMenuEvent plain(QContextMenuEvent::Mouse, grin, grid->viewport()->mapToGlobal(grin));
    QApplication::sendEvent(grid->viewport(), &plain);
    EXPECT_FALSE(view->skinTonePopup()->isVisible());
}

TEST_F(EmojiPickersTest, TheDialogPicksOnceThenClosesAndATapOutsideClosesWithoutAPick) {
    QStringList picked;
    // The anchor is passed in global coordinates. Inside the window it is (640, 100), which has no
    // room above, so the dialog starts at 100 + 8 = 108.
    const QPoint anchor = navigator_->mapToGlobal(QPoint(640, 100));
    CommonEmojiPicker::showAsDialog(
        home_, [&picked](const QString& e) { picked << e; }, anchor);
    // Depth 2 is the home page plus the dialog.
    ASSERT_EQ(navigator_->depth(), 2);
    auto* route = qobject_cast<ModalRoute*>(navigator_->currentRoute());
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->content()->geometry(), QRect(430, 108, 420, 500)); // below the point
    EXPECT_EQ(route->view()->accessibleName(), QStringLiteral("Emoji"));
    EXPECT_EQ(route->content()->graphicsEffect(), nullptr); // the fade is over
    EmojiPickerView* view = dialogPicker();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->grid()->columns(), 8);
    EXPECT_EQ(view->indicatorColor(), QColor(0x1D, 0x2A, 0xA6));

    view->selectTab(1);
    tapEmoji(view->grid(), QStringLiteral("😀"));
    EXPECT_EQ(picked, QStringList{QStringLiteral("😀")});
    // A single pick is enough to take the dialog's route off again.
    EXPECT_EQ(navigator_->depth(), 1);

    CommonEmojiPicker::showAsDialog(home_, [&picked](const QString& e) { picked << e; });
    ASSERT_EQ(navigator_->depth(), 2);
    EXPECT_EQ(qobject_cast<ModalRoute*>(navigator_->currentRoute())->content()->geometry(),
              QRect(430, 150, 420, 500));
    // The point (10, 10) is outside the centred dialog, which starts at (430, 150), so the click
    // lands on the area around it.
    QTest::mouseClick(navigator_->currentRoute()->view(), Qt::LeftButton, {}, QPoint(10, 10));
    QApplication::processEvents();
    EXPECT_EQ(navigator_->depth(), 1);
    EXPECT_EQ(picked.size(), 1);
}

TEST_F(EmojiPickersTest, ANarrowWindowGetsTheBottomSheet350HighAndTheComposerEightColumns) {
    // At this width the picker opens as a sheet, and the anchor given below does not turn it into
    // a floating dialog.
    navigator_->resize(800, 700);
    QApplication::processEvents();
    QStringList picked;
    CommonEmojiPicker::showAsDialog(
        home_, [&picked](const QString& e) { picked << e; },
        navigator_->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    ASSERT_EQ(navigator_->depth(), 2);
    // Searched from the route's view, since dialogPicker() gives null for a route that is not a
    // ModalRoute.
    auto* picker = navigator_->currentRoute()->view()->findChild<CommonEmojiPicker*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->height(), 350);
    picker->view()->selectTab(2);
    // Read before the tap, because the pick closes the sheet. It also keeps the test independent
    // of which emoji comes first.
    const QString first = picker->view()->grid()->emojiAt(0);
    tapEmoji(picker->view()->grid(), first);
    QApplication::processEvents();
    EXPECT_EQ(picked, QStringList{first});
    EXPECT_EQ(navigator_->depth(), 1);

    // The callback is empty because this picker is only measured, never tapped.
    auto* composer = new ComposerEmojiPicker({}, home_);
    home_->layout()->addWidget(composer);
    QApplication::processEvents();
    EXPECT_EQ(composer->view()->grid()->columns(), 8);
    EXPECT_EQ(composer->height(), 300);
    navigator_->resize(1280, 800);
    QApplication::processEvents();
    // The same picker goes from 8 to 16 columns when the window grows; it is not built again.
    EXPECT_EQ(composer->view()->grid()->columns(), 16);
    EXPECT_EQ(composer->view()->selectedIconColor(), QColor(0x21, 0x96, 0xF3));
}

} // namespace
