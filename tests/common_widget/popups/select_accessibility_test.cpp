/*
 * Checks a single-choice select and a multi-select with check boxes by the roles, names and states
 * of their accessible objects and by where the keyboard focus goes. Each fixture shows a window,
 * and its change callback records the choice and then writes it back to the control, as a host
 * would. The tests open the control by a press action or a key, read the option list from the
 * tree, choose, and then check what was reported. After Space the select is expected closed, while
 * the multi-select stays open until Enter or Escape.
 */
#include "common_widget/accessibility/accessible_controls.h"
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/dropdowns/common_select_menu.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/common_text_field.h"
#include "features/ticket_template/presentation/offered/audience_multi_select_dropdown.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The first object under `root` (itself included) with `role`, depth first.
QAccessibleInterface* findRole(QAccessibleInterface* root, QAccessible::Role role) {
    // Null is accepted, so query and child results can be passed straight in. A null result means
    // that no object has the role, which the tests use to show that a closed menu is out of the
    // tree.
    if (!root) {
        return nullptr;
    }
    if (root->role() == role) {
        return root;
    }
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface* found = findRole(root->child(i), role)) {
            return found;
        }
    }
    return nullptr;
}

QStringList childNames(QAccessibleInterface* parent, QAccessible::Role role) {
    QStringList names;
    // Direct children only, and a null parent gives an empty list. A child with another role is
    // left out, so comparing with the full list of names also checks the roles.
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        if (parent->child(i)->role() == role) {
            names << parent->child(i)->text(QAccessible::Name);
        }
    }
    return names;
}

void press(QAccessibleInterface* item) {
    // ASSERT leaves only this helper, not the calling test: the failure is recorded and the caller
    // goes on with its next line.
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->actionInterface(), nullptr);
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

class SelectAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        accessible_controls::install();
        window_.resize(600, 500);
        before_ = new QLineEdit(&window_);
        before_->setGeometry(20, 0, 100, 20);
        select_ = new CommonSelectDropdown(&window_);
        select_->setHint(QStringLiteral("Status"));
        // The ids run one ahead of the rows: row 0 has id "1" and row 2 has id "3".
        select_->setOptions({{"1", "Open", {}}, {"2", "In Progress", {}}, {"3", "Done", {}}});
        // The value is given as a label, not an id. "In Progress" is row 1, the one expected to be
        // checked.
        select_->setValue(QStringLiteral("In Progress"));
        // Tests compare ids, but the control is fed the label, so both are taken from the same
        // option here.
        select_->setOnChanged([this](const CommonSelectOption& o) {
            chosen_ << o.id;
            select_->setValue(o.label);
        });
        select_->setGeometry(20, 30, 240, 40);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QAccessibleInterface* optionList() const {
        // The cast is needed because Qt's query takes a non-const object while this helper is
        // const. It looks the list up anew on each call, so it gives null when the tree holds
        // none.
        return findRole(QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&window_)),
                        QAccessible::List);
    }

    QWidget window_;
    QLineEdit* before_ = nullptr;
    CommonSelectDropdown* select_ = nullptr;
    QStringList chosen_;
};

TEST_F(SelectAccessibilityTest, TheOpenMenuHoldsItsOptionsAsCheckableMenuItems) {
    QAccessibleInterface* trigger = QAccessible::queryAccessibleInterface(select_->trigger());
    EXPECT_EQ(trigger->role(), QAccessible::ComboBox);
    // The hint serves as the accessible name and the current label as the value, so a reader can
    // tell the field from its content.
    EXPECT_EQ(trigger->text(QAccessible::Name), QStringLiteral("Status"));
    EXPECT_EQ(trigger->text(QAccessible::Value), QStringLiteral("In Progress"));
    EXPECT_FALSE(trigger->state().expanded);
    EXPECT_EQ(optionList(), nullptr);

    press(trigger);
    ASSERT_TRUE(select_->dropdown()->isOpen());
    EXPECT_TRUE(trigger->state().expanded);
    QAccessibleInterface* popup =
        findRole(QAccessible::queryAccessibleInterface(&window_), QAccessible::PopupMenu);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->object(), select_->dropdown()->menuBox());
    QAccessibleInterface* list = optionList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(childNames(list, QAccessible::MenuItem),
              (QStringList{"Open", "In Progress", "Done"}));
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->indexOfChild(item), i);
        EXPECT_TRUE(item->state().checkable);
        // The state field is a one-bit integer; the cast makes it a bool like the right-hand side.
        // Only row 1 may be checked.
        EXPECT_EQ(bool(item->state().checked), i == 1) << i;
        EXPECT_FALSE(item->rect().isEmpty());
    }

    press(list->child(2));
    EXPECT_EQ(chosen_, QStringList{"3"});
    EXPECT_FALSE(select_->dropdown()->isOpen());
    // The closed state is read at once, but the tree is searched only after pending deletions have
    // run. The interfaces fetched above are not used past this point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(optionList(), nullptr) << "a closed menu leaves the tree";
}

TEST_F(SelectAccessibilityTest, ArrowsMoveAVisibleHighlightSpaceChoosesEscapeGivesTheFocusBack) {
    select_->trigger()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(select_->trigger(), Qt::Key_Down);
    ASSERT_TRUE(select_->dropdown()->isOpen());
    QListView* view = select_->menu()->listView();
    // Without a search box the list view itself takes the focus, so the following keys are sent to
    // it.
    ASSERT_EQ(QApplication::focusWidget(), view);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    // Which row two Downs reach is left open: the test takes the current row and expects that
    // option's id, so row 2 would give "3". Without a current row this is -1, hence the assertion.
    const int row = view->currentIndex().row();
    ASSERT_GE(row, 0);
    QAccessibleInterface* list = optionList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->child(row)->state().selected);
    EXPECT_TRUE(list->child(row)->state().focused);
    // Counted over all options, so a focused state left behind on an earlier row would show.
    int focused = 0;
    for (int i = 0; i < list->childCount(); ++i) {
        focused += list->child(i)->state().focused ? 1 : 0;
    }
    EXPECT_EQ(focused, 1);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(chosen_, QStringList{select_->options().at(row).id});
    EXPECT_FALSE(select_->dropdown()->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), select_->trigger()) << "after a choice";

    // Opening again by key relies on the focus having come back to the trigger after the choice.
    QTest::keyClick(select_->trigger(), Qt::Key_Return);
    ASSERT_TRUE(select_->dropdown()->isOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(select_->dropdown()->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), select_->trigger()) << "after Escape";
    // Still the one choice made with Space: Escape reports nothing.
    EXPECT_EQ(chosen_.size(), 1);
}

TEST_F(SelectAccessibilityTest, WithASearchBoxDownHighlightsWhileTypingGoesOnAndEnterChooses) {
    // Set before opening: with this hint the test expects a search field holding the focus, where
    // the list view had it otherwise.
    select_->setSearchHint(QStringLiteral("Search"));
    select_->trigger()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(select_->trigger(), Qt::Key_Space);
    ASSERT_TRUE(select_->dropdown()->isOpen());
    QLineEdit* search = select_->menu()->searchField()->lineEdit();
    ASSERT_EQ(QApplication::focusWidget(), search);
    QTest::keyClick(search, Qt::Key_Down);
    QListView* view = select_->menu()->listView();
    // The first Down lands on row 0 although the current value is row 1: the highlight doesn't
    // start from the chosen option.
    EXPECT_EQ(view->currentIndex().row(), 0);
    QAccessibleInterface* list = optionList();
    EXPECT_TRUE(list->child(0)->state().selected);
    EXPECT_FALSE(list->child(0)->state().focused) << "the search box keeps the focus";
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(search, Qt::Key_Return);
    // The second Down reached row 1, "In Progress". It was already the value, yet choosing it
    // again is still reported.
    EXPECT_EQ(chosen_, QStringList{"2"});
    EXPECT_EQ(QApplication::focusWidget(), select_->trigger());
}

// The options the multi-select tests share.
const QList<AudienceOption> kTeams = {
    {"t1", "Sales", QStringLiteral("Yangon")},
    {"t2", "Marketing", std::nullopt},
    {"t3", "Finance", std::nullopt},
};

class MultiSelectAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        accessible_controls::install();
        window_.resize(480, 600);
        before_ = new QLineEdit(&window_);
        before_->setGeometry(10, 0, 100, 20);
        // Starts with t2, Marketing, ticked. The callback uses control_, which is assigned only
        // once the constructor has returned, so it relies on no report being made during
        // construction.
        control_ = new AudienceMultiSelectDropdown(
            kTeams, {"t2"},
            [this](const QStringList& ids) {
                reports_ << ids;
                control_->setSelectedIds(ids);
            },
            {.placeholder = "Select Position", .searchHint = "Search Position"}, &window_);
        control_->setGeometry(10, 30, 400, 40);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget window_;
    QLineEdit* before_ = nullptr;
    AudienceMultiSelectDropdown* control_ = nullptr;
    QList<QStringList> reports_;
};

TEST_F(MultiSelectAccessibilityTest, TheFieldIsATabStopAndTheOptionsAreCheckBoxes) {
    before_->setFocus();
    // By default Qt's tab order follows the order of creation, so the control made right after
    // before_ is the next stop.
    QTest::keyClick(before_, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), control_->trigger());
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(control_->trigger());
    EXPECT_EQ(field->role(), QAccessible::ComboBox);
    EXPECT_EQ(field->text(QAccessible::Name), QStringLiteral("Select Position"));
    EXPECT_EQ(field->text(QAccessible::Value), QStringLiteral("Marketing"));
    EXPECT_FALSE(field->state().expanded);

    press(field);
    ASSERT_TRUE(control_->isOpen());
    EXPECT_TRUE(field->state().expanded);
    // Taken from the list widget directly; the walk from the window is checked separately at the
    // end.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(control_->optionList());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(childNames(list, QAccessible::CheckBox),
              (QStringList{"Sales", "Marketing", "Finance"}));
    // The option's third field becomes the description, kept apart from the name so that "Sales"
    // is matched alone.
    EXPECT_EQ(list->child(0)->text(QAccessible::Description), QStringLiteral("Yangon"));
    EXPECT_FALSE(list->child(0)->state().checked);
    EXPECT_TRUE(list->child(1)->state().checked);
    EXPECT_EQ(list->child(2)->parent(), list);
    press(list->child(2));
    // A report carries the whole selection, not just the change: {t2} with Finance ticked gives
    // {t2, t3}.
    EXPECT_EQ(reports_, (QList<QStringList>{{"t2", "t3"}}));
    EXPECT_TRUE(list->child(2)->state().checked);
    // Found from the window too, as the tree is walked.
    EXPECT_NE(findRole(QAccessible::queryAccessibleInterface(&window_), QAccessible::CheckBox),
              nullptr);
}

TEST_F(MultiSelectAccessibilityTest, DownMovesIntoTheOptionsSpaceTicksEnterTicksAndCloses) {
    control_->trigger()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control_->trigger(), Qt::Key_Space);
    ASSERT_TRUE(control_->isOpen());
    QLineEdit* search = control_->searchField()->lineEdit();
    ASSERT_EQ(QApplication::focusWidget(), search);
    AudienceOptionList* options = control_->optionList();
    // -1 means that no option is highlighted yet. The keys below all go to the search field, and
    // the list only moves its highlight.
    EXPECT_EQ(options->currentRow(), -1);

    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(options->currentRow(), 0);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(options);
    EXPECT_TRUE(list->child(0)->state().selected);
    QTest::keyClick(search, Qt::Key_Space);
    // A newly ticked id goes to the end, so the order is that of ticking and not that of the list.
    // value(0) gives an empty list if nothing was reported, so the check fails without a crash.
    EXPECT_EQ(reports_.value(0), (QStringList{"t2", "t1"}));
    EXPECT_TRUE(search->text().isEmpty()) << "Space on a highlighted option types nothing";
    EXPECT_TRUE(control_->isOpen());

    // From row 0 these go to 1, 2 and 2 again: the highlight doesn't wrap round, unlike in the
    // pop-up menu. Up then returns to row 1, where Return unticks t2 and leaves {t1} of {t2, t1}.
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(options->currentRow(), 2) << "stops at the last";
    QTest::keyClick(search, Qt::Key_Up);
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(reports_.value(1), (QStringList{"t1"})) << "Marketing cleared";
    EXPECT_FALSE(control_->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), control_->trigger());

    QTest::keyClick(control_->trigger(), Qt::Key_Down);
    ASSERT_TRUE(control_->isOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(control_->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), control_->trigger());
    // The two reports come from Space and Return; opening again and pressing Escape adds none.
    EXPECT_EQ(reports_.size(), 2);
}

} // namespace
