/*
 * Reads painted controls and text fields back through Qt's accessibility interfaces and checks the
 * role, name and actions found there. Both tests call accessible_controls::install before they
 * create a widget, because Qt caches the interface it makes for a widget at the first query. The
 * helper copies that interface into plain values, which the tests compare with what the control
 * shows or was told to be called.
 */
#include "common_widget/accessibility/accessible_controls.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/fields/common_text_field.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

struct Described {
    QAccessible::Role role;
    QString name;
    QStringList actions;
};

// A widget without an interface gives NoRole and empty values, and one without actions an empty
// list, so the checks fail with a message instead of following a null pointer.
Described describe(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible) {
        return {QAccessible::NoRole, {}, {}};
    }
    const QAccessibleActionInterface* actions = accessible->actionInterface();
    return {accessible->role(), accessible->text(QAccessible::Name),
            actions ? actions->actionNames() : QStringList()};
}

// A screen reader, and the end-to-end scenarios, find controls by role and name.
TEST(AccessibleControls, PaintedControlsAreNamedButtonsNamedByWhatTheyShow) {
    accessible_controls::install();
    QWidget window;
    auto* layout = new QHBoxLayout(&window);

    auto* texted = new CommonButton(QStringLiteral("Login"));
    // A CommonButton with no action is disabled, so it gets an empty one here.
    texted->setOnPressed([] {});
    // A button showing a child of labels instead of a text.
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->addWidget(new QLabel(QStringLiteral("Create a")));
    // The markup must not reach the name: the two labels are read in layout order and joined with
    // a space, giving "Create a Company".
    rowLayout->addWidget(new QLabel(QStringLiteral("<b>Company</b>")));
    auto* childed = new CommonButton;
    childed->setChild(row);
    childed->setOnPressed([] {});
    int taps = 0;
    auto* iconOnly = new CommonInkWell(new QWidget, [&taps] { ++taps; });
    // With no text inside, the control has only its tooltip to be named by.
    iconOnly->setToolTip(QStringLiteral("Login with Phone No."));
    iconOnly->setFixedSize(40, 40);
    auto* named = new CommonInkWell(new QLabel(QStringLiteral("shown")), [] {});
    // An explicit accessible name wins over the label's "shown".
    named->setAccessibleName(QStringLiteral("Given name"));
    // Adding the controls to the layout makes them children of the window, which deletes them when
    // the test ends.
    for (QWidget* w : {static_cast<QWidget*>(texted), static_cast<QWidget*>(childed),
                       static_cast<QWidget*>(iconOnly), static_cast<QWidget*>(named)}) {
        layout->addWidget(w);
    }
    window.show();

    struct Case {
        QWidget* widget;
        const char* name;
    };
    const Case cases[] = {
        {texted, "Login"},
        {childed, "Create a Company"},
        {iconOnly, "Login with Phone No."},
        {named, "Given name"},
    };
    for (const Case& c : cases) {
        const Described d = describe(c.widget);
        EXPECT_EQ(d.role, QAccessible::Button) << c.name;
        EXPECT_EQ(d.name, QString::fromUtf8(c.name));
        EXPECT_TRUE(d.actions.contains(QAccessibleActionInterface::pressAction())) << c.name;
    }

    // The press action taps the control as a click does.
    QAccessible::queryAccessibleInterface(iconOnly)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, 1);
}

// The name is put on the inner QLineEdit. The field's own accessible name comes first, then the
// label, then the hint. The order of the calls varies on purpose of the rule: a label set after
// the hint replaces it, and a hint set after the accessible name does not.
TEST(AccessibleControls, AFieldsEditorIsNamedByTheFieldsNameLabelOrHint) {
    accessible_controls::install();
    CommonTextField hinted;
    hinted.setHintText(QStringLiteral("you@example.com"));
    EXPECT_EQ(hinted.lineEdit()->accessibleName(), QStringLiteral("you@example.com"));

    CommonTextField labelled;
    labelled.setHintText(QStringLiteral("you@example.com"));
    labelled.setLabel(QStringLiteral("Work e-mail"));
    EXPECT_EQ(labelled.lineEdit()->accessibleName(), QStringLiteral("Work e-mail"));

    CommonTextField named;
    named.setAccessibleName(QStringLiteral("Email address"));
    named.setHintText(QStringLiteral("you@example.com"));
    EXPECT_EQ(named.lineEdit()->accessibleName(), QStringLiteral("Email address"));
    EXPECT_EQ(describe(named.lineEdit()).role, QAccessible::EditableText);
}

} // namespace
