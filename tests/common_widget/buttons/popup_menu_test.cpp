/*
 * Drives a popup menu button with mouse and key events and checks what opens, how its rows look
 * and which action reaches the callback. The fixture puts the button between two labels of fixed
 * width in a shown window, so a change in the button's width moves the right label. Choices
 * collect in one list that the tests compare at the end. A menu that has closed may be gone at
 * once or after a deferred delete, so tests watch it through a QPointer or deliver those deletes
 * before asking for the open menu again.
 */
#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_button.h"
#include "common_widget/buttons/common_popup_menu_item.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

enum class RowAction { copy, rename, remove };
using Entry = CommonPopupMenuEntry<RowAction>;

// The third entry alone brings a colour; the other two leave it out and are expected to take the
// theme's onSurface.
QList<Entry> rowEntries() {
    return {
        Entry{RowAction::copy, QStringLiteral("Copy"), QStringLiteral("assets/svgs/copy_icon.svg")},
        Entry{RowAction::rename, QStringLiteral("Rename"),
              QStringLiteral("assets/icons/lucide/pencil.svg")},
        Entry{RowAction::remove, QStringLiteral("Delete"),
              QStringLiteral("assets/icons/lucide/trash-2.svg"), QColor::fromRgba(0xFFEF4444)},
    };
}

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QHBoxLayout(&window_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        left_ = new QLabel(QStringLiteral("left"));
        left_->setFixedWidth(100);
        layout->addWidget(left_);
        button_ = new CommonPopupMenuButton<RowAction>(
            rowEntries(), [this](const RowAction& a) { chosen_.append(a); }, 12);
        layout->addWidget(button_);
        right_ = new QLabel(QStringLiteral("right"));
        right_->setFixedWidth(100);
        layout->addWidget(right_);
        // Takes up the rest of the 400 wide window, so the labels and the button stay packed to
        // the left at their own widths.
        layout->addStretch(1);
        window_.resize(400, 60);
        window_.show();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no click is sent to a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    void TearDown() override {
        // A test that stops at a failed ASSERT can leave its menu open.
        if (CommonPopupMenu* menu = button_->openMenu()) {
            menu->close();
        }
        // No event loop runs between tests, so deferred deletes wait until they are delivered by
        // hand. Doing it here clears them before window_ is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget window_;
    QLabel* left_ = nullptr;
    QLabel* right_ = nullptr;
    CommonPopupMenuButton<RowAction>* button_ = nullptr;
    QList<RowAction> chosen_;
};

TEST_F(PopupMenuTest, WithoutEntriesTheButtonTakesNoSpaceAndOpensNothing) {
    button_->setEntries({});
    // Lets events posted by the change run before the layout is applied and measured.
    QTest::qWait(0);
    window_.layout()->activate();
    EXPECT_EQ(button_->width(), 0);
    // QRect::right() is x + width - 1, here 99, so the right label has to start at 100, directly
    // after the left one.
    EXPECT_EQ(right_->x(), left_->geometry().right() + 1);
    button_->open();
    EXPECT_EQ(button_->openMenu(), nullptr);
    // An empty button must not be a stop for the Tab key either.
    EXPECT_EQ(button_->focusPolicy(), Qt::NoFocus);

    button_->setEntries(rowEntries());
    window_.layout()->activate();
    EXPECT_EQ(button_->size(), QSize(36, 36));
}

TEST_F(PopupMenuTest, TapOpensTheEntriesInOrderWithTheirColours) {
    QTest::mouseClick(button_, Qt::LeftButton);
    CommonPopupMenu* menu = button_->openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    const auto items = menu->items();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->label(), QStringLiteral("Copy"));
    EXPECT_EQ(items[1]->label(), QStringLiteral("Rename"));
    EXPECT_EQ(items[2]->label(), QStringLiteral("Delete"));
    const QColor onSurface = ThemeController::themeOf(button_).colorScheme.onSurface;
    EXPECT_EQ(items[0]->textColor(), onSurface);
    EXPECT_EQ(items[0]->iconColor(), onSurface);
    EXPECT_EQ(items[2]->textColor().rgba(), 0xFFEF4444u);
    EXPECT_EQ(items[2]->iconColor().rgba(), 0xFFEF4444u);
    for (const auto* item : items) {
        EXPECT_EQ(item->height(), 48);
    }
    // A 1-high divider between neighbouring items, none above the first.
    EXPECT_EQ(items[1]->y() - items[0]->geometry().bottom() - 1, 1);
    EXPECT_EQ(items[2]->y() - items[1]->geometry().bottom() - 1, 1);
    EXPECT_EQ(items[0]->y(), 8);

    // The click below can close and delete the menu, so the raw pointer must not be used after it;
    // the QPointer turns null in that case.
    QPointer<CommonPopupMenu> guard(menu);
    QTest::mouseClick(items[2], Qt::LeftButton);
    EXPECT_EQ(chosen_, (QList<RowAction>{RowAction::remove}));
    EXPECT_TRUE(!guard || !guard->isVisible());
}

TEST_F(PopupMenuTest, KeyboardChoosesAndEscapeClosesWithoutChoosing) {
    button_->open();
    CommonPopupMenu* menu = button_->openMenu();
    ASSERT_NE(menu, nullptr);
    // Nothing is highlighted when the menu opens: the first Down goes to index 0 and the second to
    // index 1.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_TRUE(menu->items()[1]->isHighlighted());
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(chosen_, (QList<RowAction>{RowAction::rename}));
    // The closed menu has to be really deleted before openMenu() is expected to return null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(button_->openMenu(), nullptr);

    button_->open();
    menu = button_->openMenu();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Up); // wraps to the last
    EXPECT_TRUE(menu->items()[2]->isHighlighted());
    QPointer<CommonPopupMenu> guard(menu);
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(!guard || !guard->isVisible());
    // The one entry is the rename chosen with Return above; Escape added nothing.
    EXPECT_EQ(chosen_.size(), 1);
}

TEST_F(PopupMenuTest, ItemsCanBeUsedDirectlyAndReportTheirValue) {
    // An item works without a menu around it. Its value travels as a QVariant, so a plain string
    // does as well as an enum.
    CommonPopupMenuItem item(Qt::black, QStringLiteral("Regenerate"),
                             QStringLiteral("assets/svgs/copy_icon.svg"), QStringLiteral("regen"),
                             std::nullopt, 20);
    EXPECT_EQ(item.iconColor(), QColor(Qt::black));
    QVariant reported;
    QObject::connect(&item, &CommonPopupMenuItem::triggered,
                     [&](const QVariant& v) { reported = v; });
    // Without a parent or layout nothing else gives the item its size, and mouseClick aims at its
    // centre.
    item.resize(item.sizeHint());
    item.show();
    QTest::mouseClick(&item, Qt::LeftButton);
    EXPECT_EQ(reported.toString(), QStringLiteral("regen"));
}

} // namespace
