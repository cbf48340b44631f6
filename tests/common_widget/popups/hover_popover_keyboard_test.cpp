/*
 * Checks that a hover card can be used without a mouse, by Tab and keys or by a screen reader's
 * press. The window holds a text field, a popover whose card has two buttons, and a popover whose
 * card is only a label. What the card contains decides the accessible role of its target, while
 * the tabStop option decides separately whether Tab stops there. Opening by key moves the focus
 * into the card, and the card closes when the focus moves away to the field.
 */
#include "common_widget/accessibility/accessible_controls.h"
#include "common_widget/overlays/hover_popover.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A card of two actions over a label, in a window after a field.
class HoverPopoverKeyboardTest : public ::testing::Test {
protected:
    // The field is created before the popovers, and Qt's default tab order follows creation, so
    // one Tab from the field reaches popover_. Keep this order when adding widgets.
    void SetUp() override {
        accessible_controls::install();
        auto* column = new QVBoxLayout(&window_);
        field_ = new QLineEdit(&window_);
        column->addWidget(field_);
        auto* actions = new QWidget;
        auto* row = new QVBoxLayout(actions);
        message_ = new QPushButton(QStringLiteral("Message"), actions);
        row->addWidget(message_);
        row->addWidget(new QPushButton(QStringLiteral("Call"), actions));
        HoverPopoverOptions stop;
        stop.tabStop = true;
        popover_ =
            new HoverPopover(new QLabel(QStringLiteral("Aung Aung")), actions, stop, &window_);
        column->addWidget(popover_);
        plain_ = new HoverPopover(new QLabel(QStringLiteral("info")),
                                  new QLabel(QStringLiteral("Only a hint")), {}, &window_);
        column->addWidget(plain_);
        window_.resize(400, 300);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    QWidget window_;
    QLineEdit* field_ = nullptr;
    QPushButton* message_ = nullptr;
    HoverPopover* popover_ = nullptr;
    HoverPopover* plain_ = nullptr;
};

TEST_F(HoverPopoverKeyboardTest, ACardWithActionsIsReachedByTabOpenedByEnterAndLeftByEscape) {
    field_->setFocus();
    QTest::keyClick(field_, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), popover_);
    QAccessibleInterface* target = QAccessible::queryAccessibleInterface(popover_);
    // The role comes from the buttons in the card. The same interface is kept through the test, as
    // its expanded state is read live.
    EXPECT_EQ(target->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(target->text(QAccessible::Name), QStringLiteral("Aung Aung"));
    EXPECT_FALSE(target->state().expanded);

    QTest::keyClick(popover_, Qt::Key_Return);
    ASSERT_TRUE(popover_->isShown());
    EXPECT_TRUE(target->state().expanded);
    EXPECT_EQ(QApplication::focusWidget(), message_) << "onto the card's first action";

    // The key goes to the button inside the card, and must still close the card and return the
    // focus to its target.
    QTest::keyClick(message_, Qt::Key_Escape);
    EXPECT_FALSE(popover_->isShown());
    EXPECT_EQ(QApplication::focusWidget(), popover_);

    QTest::keyClick(popover_, Qt::Key_Space);
    ASSERT_TRUE(popover_->isShown());
    ASSERT_EQ(QApplication::focusWidget(), message_);
    // Going back from the card to its own target does not count as leaving, so the card stays
    // open; the next Backtab moves on to the field and closes it.
    popover_->setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(popover_->isShown());
    QTest::keyClick(popover_, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), field_);
    EXPECT_FALSE(popover_->isShown()) << "the card goes with the focus";
}

TEST_F(HoverPopoverKeyboardTest, ACardWithActionsIsPressedOpenByScreenReadersWithoutATabStop) {
    auto* actions = new QPushButton(QStringLiteral("Message"));
    auto* row = new HoverPopover(new QLabel(QStringLiteral("Ko Ko")), actions, {}, &window_);
    window_.layout()->addWidget(row);
    // The window is already on screen, and a child added to it then is not visible at once without
    // this call.
    row->show();
    EXPECT_EQ(row->focusPolicy(), Qt::NoFocus) << "rows repeat it: no stop unless asked";
    QAccessibleInterface* target = QAccessible::queryAccessibleInterface(row);
    EXPECT_EQ(target->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(target->text(QAccessible::Name), QStringLiteral("Ko Ko"));
    ASSERT_NE(target->actionInterface(), nullptr);
    target->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(row->isShown());
    // A press pins the card, as there is no pointer over it to keep it open.
    EXPECT_TRUE(row->isPinned());
    EXPECT_TRUE(target->state().expanded);

    EXPECT_EQ(plain_->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(QAccessible::queryAccessibleInterface(plain_)->role(), QAccessible::ButtonMenu)
        << "a hint is no control";

    auto* painted =
        new HoverPopover(new QWidget, new QPushButton(QStringLiteral("Call")), {}, &window_);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(painted)->text(QAccessible::Name),
              QStringLiteral("View details"))
        << "a target that says nothing is named by what its press does";
}

} // namespace
