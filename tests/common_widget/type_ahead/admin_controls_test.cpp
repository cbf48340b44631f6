/*
 * Drives the API disconnect sheet, the copyWith of its state, and the policy option card with
 * simulated clicks and accessibility calls, then reads back what the widgets report. The widgets
 * sit in a window that is shown before the clicks, and their callbacks write into locals of the
 * test, which is how a swallowed or reported tap is seen. The sheet's tick can be read both from
 * its check box and from a provider in the ProviderContainer. For the card, a tap reports its
 * value through the callback, while setGroupValue moves the selection.
 */
#include "common_widget/accessibility/accessible_controls.h"
#include "common_widget/admin/api_disconnect_ack_provider.h"
#include "common_widget/admin/api_disconnect_sheet.h"
#include "common_widget/admin/policy_option_card.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "features/ai_api/presentation/api_disconnect_state.h"
#include "framework/state/provider_container.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

TEST(ApiDisconnectSheetTest, ConfirmWaitsForIUnderstandAndIsOffWhileLoading) {
    // Declared before the window, so it is destroyed after it: the sheet is a child of the window
    // and was built on this container.
    ProviderContainer container;
    QWidget window;
    window.resize(480, 640);
    int confirms = 0;
    auto* sheet = new ApiDisconnectSheet(
        container, {new QLabel(QStringLiteral("Calls stop."))}, [&confirms] { ++confirms; }, false,
        &window);
    sheet->setGeometry(window.rect());
    window.show();

    CommonButton* confirm = sheet->confirmButton();
    EXPECT_EQ(confirm->text(), QStringLiteral("Confirm"));
    EXPECT_FALSE(confirm->canPress());
    // The click is sent as well as canPress() being read, so a button that looks off but still
    // runs its callback would be caught by the count.
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_EQ(confirms, 0);

    // The tick is made through the ink well inside the check box. It must show in three places at
    // once: the box, the provider's state and the Confirm button.
    QTest::mouseClick(sheet->acknowledgeBox()->findChild<CommonInkWell*>(), Qt::LeftButton);
    EXPECT_TRUE(sheet->acknowledgeBox()->value());
    EXPECT_TRUE(container.read(apiDisconnectAckProvider).state());
    EXPECT_TRUE(confirm->canPress());

    // Loading blocks Confirm even though the box is still ticked; both conditions have to hold
    // before a press counts.
    sheet->setIsLoading(true);
    EXPECT_FALSE(confirm->canPress());
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_EQ(confirms, 0);

    sheet->setIsLoading(false);
    // The tick outlives the loading phase, so no second tick is needed. Three clicks have been
    // sent to Confirm by now, and the count of 1 shows that the first two were swallowed.
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_EQ(confirms, 1);

    // Unticking takes Confirm away again.
    QTest::mouseClick(sheet->acknowledgeBox()->findChild<CommonInkWell*>(), Qt::LeftButton);
    EXPECT_FALSE(confirm->canPress());
}

TEST(ApiDisconnectSheetTest, AReopenedSheetStartsUnticked) {
    // Both sheets below share this container, so a tick kept in it after the first sheet is gone
    // would show up in the second one.
    ProviderContainer container;
    QWidget window;
    window.resize(480, 640);
    window.show();
    // The window is the parent, yet the unique_ptr owns the sheet. Deleting a child removes it
    // from its parent in Qt, so the window does not delete it again.
    auto sheet = std::make_unique<ApiDisconnectSheet>(
        container, QList<QWidget*>{}, [] {}, false, &window);
    int closes = 0;
    sheet->setOnClose([&closes] { ++closes; });
    sheet->show();
    QTest::mouseClick(sheet->acknowledgeBox()->findChild<CommonInkWell*>(), Qt::LeftButton);
    ASSERT_TRUE(sheet->isAcknowledged());
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
    // The first sheet must be gone before the next is built, and the event loop gets a turn so
    // that work posted during the teardown can run.
    sheet.reset();
    QApplication::processEvents();

    ApiDisconnectSheet reopened(
        container, {}, [] {}, false, &window);
    EXPECT_FALSE(reopened.isAcknowledged());
    EXPECT_FALSE(reopened.acknowledgeBox()->value());
    EXPECT_FALSE(reopened.confirmButton()->canPress());
}

// The arguments are the loading flag, the error and a flag that clears the error. An omitted or
// nullopt argument keeps the old value, which is why removing an error needs its own flag: from
// {false, "Key is in use"}, copyWith(true, nullopt, true) gives {true, no error}.
TEST(ApiDisconnectStateTest, CopyWith) {
    const ApiDisconnectState failed{false, QStringLiteral("Key is in use")};
    struct Case {
        const char* name;
        ApiDisconnectState result;
        ApiDisconnectState expected;
    };
    const Case cases[] = {
        {"start: loading, error cleared", failed.copyWith(true, std::nullopt, true), {true, {}}},
        {"nothing given keeps all", failed.copyWith(), failed},
        {"a new error", failed.copyWith(false, QStringLiteral("Offline")), {false, "Offline"}},
        {"clear wins over a given error",
         failed.copyWith(std::nullopt, QStringLiteral("x"), true),
         {false, {}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.expected) << c.name;
    }
}

namespace {

// Every object under `root` that has `role`.
QList<QAccessibleInterface*> withRole(QAccessibleInterface* root, QAccessible::Role role) {
    QList<QAccessibleInterface*> found;
    // A null interface gives an empty list, so callers can pass a query result or a child straight
    // in without checking it.
    if (!root) {
        return found;
    }
    if (root->role() == role) {
        found << root;
    }
    // Depth first, with the root itself counted, so matches come out in tree order, parents before
    // their children.
    for (int i = 0; i < root->childCount(); ++i) {
        found << withRole(root->child(i), role);
    }
    return found;
}

QList<PolicyBullet> bullets() {
    return {{QStringLiteral("Logic:"), QStringLiteral("One key for everyone.")},
            {QStringLiteral("Access:"), QStringLiteral("Owners manage it.")}};
}

} // namespace

TEST(PolicyOptionCardTest, SelectionFollowsTheGroupValueAndTapsReportTheValue) {
    QWidget window;
    QStringList chosen;
    // The group value starts as nullopt, meaning nothing in the group is chosen yet, so the card
    // starts unselected.
    auto* card = new PolicyOptionCard(
        QStringLiteral("company"), std::nullopt, [&chosen](const QString& v) { chosen << v; },
        QStringLiteral("Company key"), bullets(), {}, &window);
    card->resize(420, 160);
    window.show();
    EXPECT_FALSE(card->isSelected());
    // The point lies inside the 420 by 160 card set above; the tap is aimed at the card itself,
    // not at its radio.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(chosen, QStringList{QStringLiteral("company")});
    card->setGroupValue(QStringLiteral("company"));
    EXPECT_TRUE(card->isSelected());
    EXPECT_EQ(card->bulletLabels().size(), 2);
    // The label joins the bullet's two parts with a space: "Logic:" is passed in without one and
    // "Logic: " is looked for.
    EXPECT_TRUE(card->bulletLabels().first()->text().contains(QStringLiteral("Logic: ")));
    card->setGroupValue(QStringLiteral("individual"));
    EXPECT_FALSE(card->isSelected());
}

TEST(PolicyOptionCardTest, ADisabledCardIgnoresTapsAndIsDimmed) {
    QWidget window;
    QStringList chosen;
    PolicyOptionCard::Options options;
    options.disabled = true;
    auto* card = new PolicyOptionCard(
        QStringLiteral("restrict"), QStringLiteral("non_restrict"),
        [&chosen](const QString& v) { chosen << v; }, QStringLiteral("Restrict"), bullets(),
        options, &window);
    card->resize(420, 160);
    window.show();
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(300, 100));
    ASSERT_NE(card->radio(), nullptr);
    // The radio has its own tap target, so it is clicked as well as the card; neither path may
    // report while the card is disabled.
    QTest::mouseClick(card->radio()->findChild<CommonInkWell*>(), Qt::LeftButton);
    EXPECT_TRUE(chosen.isEmpty());
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(card->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.6);
    EXPECT_EQ(card->cursor().shape(), Qt::ArrowCursor);

    // Enabling the same card again has to restore both the cursor and the radio's tap, with no
    // rebuild.
    card->setChoiceDisabled(false);
    EXPECT_EQ(card->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(card->radio()->findChild<CommonInkWell*>(), Qt::LeftButton);
    EXPECT_EQ(chosen, QStringList{QStringLiteral("restrict")});
}

TEST(PolicyOptionCardTest, AnInfoCardIsAlwaysSelectedAndNotTappable) {
    QWidget window;
    // An info card takes no value, group value or callback, so it has no radio and counts as
    // selected from the start.
    auto* card = PolicyOptionCard::infoCard(QStringLiteral("Transparency mode"), bullets(),
                                            QStringLiteral("Everyone sees the AI usage."), &window);
    card->resize(420, 200);
    window.show();
    EXPECT_TRUE(card->isSelected());
    EXPECT_EQ(card->radio(), nullptr);
    EXPECT_EQ(card->titleLabel()->font(),
              AppTheme::font(ThemeController::themeOf(card), AppTextStyle{18, 600, 1.0}));
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_EQ(card->cursor().shape(), Qt::ArrowCursor);
}

// A screen reader meets one radio per card, where the keyboard stops: named by the card's
// title, checked with the card, and pressing it chooses the card.
TEST(PolicyOptionCardTest, ReadsAsOneNamedRadioThatFollowsAndChoosesTheCard) {
    // Runs before the first interface is queried, because Qt caches an object's accessible
    // interface once it has been made.
    accessible_controls::install();
    QWidget window;
    QStringList chosen;
    auto* card = new PolicyOptionCard(
        QStringLiteral("restrict"), QStringLiteral("non_restrict"),
        [&chosen](const QString& v) { chosen << v; }, QStringLiteral("Restrict (Upward)"),
        bullets(), {}, &window);
    card->resize(420, 160);
    window.show();

    const QList<QAccessibleInterface*> radios =
        withRole(QAccessible::queryAccessibleInterface(card), QAccessible::RadioButton);
    // Exactly one match matters: if the card and its inner radio both had this role, a screen
    // reader would announce the choice twice.
    ASSERT_EQ(radios.size(), 1);
    QAccessibleInterface* radio = radios.first();
    EXPECT_EQ(radio->text(QAccessible::Name), QStringLiteral("Restrict (Upward)"));
    EXPECT_TRUE(radio->state().focusable) << "the radio is the card's keyboard stop";
    EXPECT_TRUE(radio->state().checkable);
    EXPECT_FALSE(radio->state().checked);
    // The interface fetched earlier is kept and asked again, so its state has to be read live from
    // the card, not fixed when it was made.
    card->setGroupValue(QStringLiteral("restrict"));
    EXPECT_TRUE(radio->state().checked);

    ASSERT_NE(radio->actionInterface(), nullptr);
    // The group value is already "restrict" here, so this also shows that pressing a selected card
    // still reports its value.
    radio->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen, QStringList{QStringLiteral("restrict")});
}
