/*
 * Checks what screen readers and keyboard users get from the shared controls: the role, name and
 * state they report, which object says it is focused, and when a focus ring is painted. The
 * reporting tests build a window, fetch accessible interfaces through a11y() and compare them with
 * what is expected. The ring tests send Tab keys and clicks, then grab the widget and read single
 * pixels, once per theme. They need an active window, and they switch the process-wide theme,
 * which goes back to light at their end.
 */
#include "common_widget/accessibility/accessible_controls.h"
#include "common_widget/accessibility/keyboard_focus.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/common_radio.h"
#include "common_widget/buttons/common_switch.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/scaffold/scaffold_icon_button.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Installs before asking, so a query does not depend on which test ran first; install() therefore
// has to bear being called repeatedly. Qt keeps the returned interface in its own cache, so
// callers must not delete it.
QAccessibleInterface* a11y(QWidget* widget) {
    accessible_controls::install();
    return QAccessible::queryAccessibleInterface(widget);
}

// Every object under `root` (widgets and painted items) that says it is focused.
int focusedCount(QAccessibleInterface* root) {
    // An interface may return null for a child, which then counts as nothing focused instead of
    // ending the walk in a crash.
    if (!root) {
        return 0;
    }
    int count = root->state().focused ? 1 : 0;
    for (int i = 0; i < root->childCount(); ++i) {
        count += focusedCount(root->child(i));
    }
    return count;
}

} // namespace

// Icon-only buttons, check boxes, radios and switches read with a role and a name.
TEST(CommonControlsA11y, IconButtonsAndCheckableControlsHaveARoleAndAName) {
    accessible_controls::install();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // This button and the chevron get a picture path and nothing else, so the names "Close" and
    // "Back" expected below have to be worked out from the picture.
    auto* cross = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"));
    auto* chevron = new InkIconButton(QStringLiteral("assets/svgs/chevron_left_icon.svg"));
    auto* tipped = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"));
    // The same picture as cross, yet expected to read "Clear search": a tooltip goes before the
    // name the picture would give.
    tipped->setToolTip(QStringLiteral("Clear search"));
    auto* named = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"),
                                    QStringLiteral("Remove file"));
    CommonInkWell* round =
        makeRoundIconButton(QStringLiteral("assets/svgs/hamburger_menu_icon.svg"),
                            QStringLiteral("Open menu"), 24, 6, [] {});
    auto* box = new CommonCheckBox(
        true, [] {}, new QLabel(QStringLiteral("Remember me")));
    // Its value and the group's differ, 1 against 2, so it has to read as checkable but not
    // checked.
    auto* radio = new CommonRadio<int>(
        1, 2, [](const int&) {}, QStringLiteral("Weekly"));
    auto* toggle = new CommonSwitch(true, [](bool) {});
    toggle->setOnLabel(QStringLiteral("Notifications"));
    for (QWidget* w : {static_cast<QWidget*>(cross), static_cast<QWidget*>(chevron),
                       static_cast<QWidget*>(tipped), static_cast<QWidget*>(named),
                       static_cast<QWidget*>(round), static_cast<QWidget*>(box),
                       static_cast<QWidget*>(radio), static_cast<QWidget*>(toggle)}) {
        layout->addWidget(w);
    }
    window.show();

    // The focusable part of each control.
    QWidget* boxWell = box->findChild<CommonInkWell*>();
    QWidget* radioWell = radio->findChild<CommonInkWell*>();
    // One row per control. The widget is the part that takes the focus, which for the check box,
    // radio and switch is an inner well or track and not the outer control, since that inner part
    // is what a screen reader lands on.
    struct Case {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
        bool checkable;
        bool checked;
    } cases[] = {
        {cross, QAccessible::Button, QStringLiteral("Close"), false, false},
        {chevron, QAccessible::Button, QStringLiteral("Back"), false, false},
        {tipped, QAccessible::Button, QStringLiteral("Clear search"), false, false},
        {named, QAccessible::Button, QStringLiteral("Remove file"), false, false},
        {round, QAccessible::Button, QStringLiteral("Open menu"), false, false},
        {boxWell, QAccessible::CheckBox, QStringLiteral("Remember me"), true, true},
        {radioWell, QAccessible::RadioButton, QStringLiteral("Weekly"), true, false},
        {toggle->track(), QAccessible::CheckBox, QStringLiteral("Notifications"), true, true},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* iface = a11y(c.widget);
        ASSERT_NE(iface, nullptr) << c.name.toStdString();
        EXPECT_EQ(iface->role(), c.role) << c.name.toStdString();
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        // The state flags are one-bit integer fields; the cast makes them compare and print as
        // bool.
        EXPECT_EQ(bool(iface->state().checkable), c.checkable) << c.name.toStdString();
        EXPECT_EQ(bool(iface->state().checked), c.checked) << c.name.toStdString();
        ASSERT_NE(iface->actionInterface(), nullptr) << c.name.toStdString();
    }

    box->setValue(false);
    EXPECT_FALSE(a11y(boxWell)->state().checked) << "the state follows the value";
    // Pressing it through the screen reader taps it.
    bool tapped = false;
    box->setOnTap([&tapped] { tapped = true; });
    a11y(boxWell)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Read straight after doAction() with no turn of the event loop, so the press has to reach the
    // callback synchronously.
    EXPECT_TRUE(tapped);
}

// A bare radio, check box or switch heading a row of its own is named by the row: the row's
// name, else the label beside the control.
TEST(CommonControlsA11y, ABareCheckableControlIsNamedByTheRowItHeads) {
    accessible_controls::install();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* labelledRow = new QWidget;
    auto* labelledLine = new QHBoxLayout(labelledRow);
    auto* bareRadio = new CommonRadio<int>(1, 1, [](const int&) {});
    labelledLine->addWidget(bareRadio);
    // The markup is part of the check: the name has to come out as "Acme Ltd.", without the tags.
    labelledLine->addWidget(new QLabel(QStringLiteral("<b>Acme</b> Ltd.")));
    auto* namedRow = new QWidget;
    namedRow->setAccessibleName(QStringLiteral("Night shift"));
    auto* namedLine = new QHBoxLayout(namedRow);
    auto* bareSwitch = new CommonSwitch(false, [](bool) {});
    namedLine->addWidget(bareSwitch);
    // Must lose to the accessible name set on the row, "Night shift"; a name taken from the
    // nearest label would give this text instead.
    namedLine->addWidget(new QLabel(QStringLiteral("shown beside")));
    // Has a label of its own, which has to win over the one placed beside it in the row.
    auto* ownRadio = new CommonRadio<int>(
        2, 1, [](const int&) {}, QStringLiteral("Weekly"));
    auto* ownRow = new QWidget;
    auto* ownLine = new QHBoxLayout(ownRow);
    ownLine->addWidget(ownRadio);
    ownLine->addWidget(new QLabel(QStringLiteral("not this")));
    layout->addWidget(labelledRow);
    layout->addWidget(namedRow);
    layout->addWidget(ownRow);
    window.show();

    const struct {
        QWidget* part;
        QString name;
    } cases[] = {
        {bareRadio->findChild<CommonInkWell*>(), QStringLiteral("Acme Ltd.")},
        {bareSwitch->track(), QStringLiteral("Night shift")},
        {ownRadio->findChild<CommonInkWell*>(), QStringLiteral("Weekly")},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* iface = a11y(c.part);
        ASSERT_NE(iface, nullptr) << c.name.toStdString();
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
    }
}

// Only the focus widget is focused (not the field that forwards its focus to it), and
// what nobody sees is not showing.
TEST(CommonControlsA11y, OneObjectIsFocusedAndUnseenWidgetsAreNotShowing) {
    accessible_controls::install();
    QWidget window;
    window.resize(400, 400);
    auto* layout = new QVBoxLayout(&window);
    auto* field = new CommonTextField;
    auto* button = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"));
    auto* faded = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"));
    // An effect at opacity 0 leaves isVisible() true, so the button counts as unseen only if the
    // effect itself is looked at.
    auto* fade = new QGraphicsOpacityEffect(faded);
    fade->setOpacity(0);
    faded->setGraphicsEffect(fade);
    auto* stack = new QStackedWidget;
    auto* shownPage = new QLabel(QStringLiteral("shown page"));
    auto* hiddenPage = new QWidget;
    auto* hiddenButton =
        new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), hiddenPage);
    // A stacked widget makes the first page added the current one, so the order of these two calls
    // decides which page is hidden.
    stack->addWidget(shownPage);
    stack->addWidget(hiddenPage);
    for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(button),
                       static_cast<QWidget*>(faded), static_cast<QWidget*>(stack)}) {
        layout->addWidget(w);
    }
    // Laid aside beyond the window's edge, as pages kept for pictures are.
    auto* aside = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), &window);
    window.show();
    // The window was sized 400 by 400, so this point lies well outside it. The button is in no
    // layout, so nothing moves it back in.
    aside->move(2000, 2000);
    aside->show();
    window.activateWindow();
    // Focus is only really given inside an active window; without the wait the focus checks would
    // depend on timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field->hasFocus()) << "the field forwards its focus to its editor";
    QLineEdit* editor = field->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // QWidget::hasFocus() follows the focus proxy and is true for the field as well. A state built
    // on it alone would report two focused objects, the field and its editor.
    EXPECT_FALSE(a11y(field)->state().focused);
    EXPECT_TRUE(a11y(editor)->state().focused);
    // Counted over the whole tree, so a second focused object is caught wherever it sits, not just
    // in the field.
    EXPECT_EQ(focusedCount(a11y(&window)), 1);

    // The ordinary case, without which reporting every widget as invisible would pass the three
    // checks below.
    EXPECT_FALSE(a11y(button)->state().invisible);
    EXPECT_TRUE(a11y(faded)->state().invisible) << "faded to nothing";
    EXPECT_TRUE(a11y(hiddenButton)->state().invisible) << "on the stack's hidden page";
    EXPECT_TRUE(a11y(aside)->state().invisible) << "out of its window";
}

// The ring in the theme's focus colour shows when the keyboard brought the focus, not
// after a click, in both themes.
TEST(CommonControlsA11y, TheFocusRingShowsOnKeyboardFocusOnlyInBothThemes) {
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        ThemeController::instance().setThemeMode(mode);
        // Read after the mode is set, since each theme has its own focus colour.
        const QColor ring = ThemeController::instance().theme().input.focusedBorder;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* start = new QLineEdit;
        auto* first = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"));
        first->setBoxSize(QSizeF(40, 40));
        CommonInkWell* well = makeRoundIconButton(QStringLiteral("assets/svgs/cross_icon.svg"),
                                                  QStringLiteral("Close"), 24, 8, [] {});
        layout->addWidget(start);
        layout->addWidget(first);
        layout->addWidget(well);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Puts the focus on a neighbour by a mouse reason, so that the Tab below is the first
        // keyboard move.
        start->setFocus(Qt::MouseFocusReason);

        // Where the ring runs: the left edge, half-way down.
        auto edge = [](QWidget* w) { return w->grab().toImage().pixelColor(1, w->height() / 2); };
        // Allows each channel to be up to 23 off, for smoothed edges. The alpha test turns down a
        // nearly transparent pixel whose colour happens to match.
        auto near = [&ring](const QColor& c) {
            return std::abs(c.red() - ring.red()) < 24 && std::abs(c.green() - ring.green()) < 24 &&
                   std::abs(c.blue() - ring.blue()) < 24 && c.alpha() > 200;
        };
        for (QWidget* control : {static_cast<QWidget*>(first), static_cast<QWidget*>(well)}) {
            // Sent to whatever holds the focus: the first Tab goes from the line edit to first,
            // the second from first to well. The list above therefore has to follow the tab order,
            // and the click at the end of a pass must leave the focus where it was.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(control->hasFocus()) << control->metaObject()->className();
            EXPECT_TRUE(keyboard_focus::ringShown(control));
            EXPECT_TRUE(near(edge(control)))
                << control->metaObject()->className() << " dark=" << (mode == AppThemeMode::dark)
                << " " << edge(control).name().toStdString();
            // The control already has the focus, so this click brings no new focus event; the ring
            // has to go because of the click itself.
            QTest::mouseClick(control, Qt::LeftButton);
            EXPECT_FALSE(keyboard_focus::ringShown(control));
            EXPECT_FALSE(near(edge(control))) << "no ring after a click";
        }
    }
    // The controller outlives the test, so the mode is put back for whichever test runs next.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}

// A filled button in the focus colour keeps its ring seen: a line of the surface runs just
// inside the ring while the keyboard holds it, and the fill is back after a click.
TEST(CommonControlsA11y, TheRingShowsOnAButtonFilledInTheFocusColour) {
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        ThemeController::instance().setThemeMode(mode);
        const AppThemeData& theme = ThemeController::instance().theme();
        // The ring's own colour, the hardest case: ring and fill cannot be told apart, so only the
        // surface line between them shows that the button has the focus.
        const QColor fill = theme.input.focusedBorder;
        const QColor surface = theme.colorScheme.surface;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* start = new QLineEdit;
        auto* button = new CommonButton(QStringLiteral("Login"));
        button->setBgColor(fill);
        button->setButtonHeight(48);
        button->setButtonWidth(200);
        button->setOnPressed([] {});
        layout->addWidget(start);
        layout->addWidget(button);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        start->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(start, Qt::Key_Tab);
        ASSERT_TRUE(button->hasFocus());

        // Just inside the ring on the left edge, half-way down.
        const int ring = std::max(2, theme.input.focusedBorderWidth);
        auto inside = [&] { return button->grab().toImage().pixelColor(ring + 1, 24); };
        // Sum of the channel differences, from 0 for equal colours to 765 for black against white.
        // The limit of 60 comes to 20 a channel on average.
        auto distance = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue());
        };
        EXPECT_LT(distance(inside(), surface), 60)
            << "dark=" << (mode == AppThemeMode::dark) << " " << inside().name().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        // Works only while the focus colour is itself more than 60 away from the surface in both
        // themes; a palette that brings them closer fails here even if the ring behaves.
        EXPECT_GT(distance(inside(), surface), 60) << "no ring after a click";
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}
