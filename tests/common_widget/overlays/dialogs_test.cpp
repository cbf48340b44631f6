/*
 * Opens confirm and info dialogs on a real Navigator, closes them in different ways and checks the
 * answer that reaches the waiting caller. A TaskResult holds the task of each show call while the
 * dialog is the top route; closing the route ends the task with its value. Route animations are
 * off, so a test can read the result straight after the click or key. The async Ok action runs on
 * a virtual clock instead, and its test has to advance that clock. The closing tests cover the
 * outlined button by itself, in its theme colours, disabled state and loading state.
 */
#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_info_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "l10n/app_localizations_scope.h"
#include "shared/theme/theme_controller.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A static switch, so it reaches beyond this one navigator. With animations on, a route
        // could still be closing when a test checks that its task is done.
        Navigator::setAnimationsEnabled(false);
        navigator_ = std::make_unique<Navigator>();
        navigator_->resize(1280, 800);
        home_ = new QLabel(QStringLiteral("home"));
        navigator_->setHome(home_);
        scope_ = new AppLocalizationsScope(navigator_.get());
        navigator_->show();
    }

    // Null when the current route is not a modal one, for which shown() also gives null.
    ModalRoute* top() const { return qobject_cast<ModalRoute*>(navigator_->currentRoute()); }
    // Null as well when the top route holds another kind of content, so a null check on the result
    // also proves which dialog is open.
    template <class T> T* shown() const {
        return top() ? qobject_cast<T*>(top()->content()) : nullptr;
    }

    static CommonConfirmDialogOptions deleteOptions() {
        // Leaves the cancel text and the showCancel flag at their defaults; the tests below rely
        // on that for the "No" button.
        CommonConfirmDialogOptions options;
        options.title = QStringLiteral("Delete note?");
        options.message = QStringLiteral("This cannot be undone.");
        options.confirmText = QStringLiteral("Delete");
        options.confirmBgColor = QColor::fromRgba(0xFFEF4444);
        return options;
    }

    // The fixture owns only the navigator; it deletes neither of the two plain pointers below.
    std::unique_ptr<Navigator> navigator_;
    QLabel* home_ = nullptr;
    AppLocalizationsScope* scope_ = nullptr;
};

enum class Answer { confirm, cancel, cross, escape, outside };

// The dialog may be gone when this returns, so callers look it up again for the next one.
// Answer::cancel needs a dialog that has a cancel button, as cancelButton() can be null.
void answer(ModalRoute* route, CommonConfirmDialog* dialog, Answer how) {
    switch (how) {
    case Answer::confirm:
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        break;
    case Answer::cancel:
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        break;
    case Answer::cross:
        QTest::mouseClick(dialog->closeCross(), Qt::LeftButton);
        break;
    case Answer::escape:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
    case Answer::outside:
        // Five pixels from the view's corner, well away from the 400-pixel-wide dialog in a window
        // of 1280 by 800.
        QTest::mouseClick(route->view(), Qt::LeftButton, {}, QPoint(5, 5));
        break;
    }
}

TEST_F(DialogsTest, EachWayOfClosingTheConfirmDialogGivesItsAnswer) {
    struct Case {
        Answer how;
        // Tells a plain "no" (false) from a dialog that was merely dismissed (std::nullopt). The
        // bool form below turns both into false.
        std::optional<bool> orNull;
        bool plain;
    };
    const Case cases[] = {
        {Answer::confirm, true, true},          {Answer::cancel, false, false},
        {Answer::cross, std::nullopt, false},   {Answer::escape, std::nullopt, false},
        {Answer::outside, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const int how = static_cast<int>(c.how);
        // The call runs up to its first wait at once, so the dialog is already open on the next
        // line.
        TaskResult<std::optional<bool>> orNull(
            showCommonConfirmDialogOrNull(home_, deleteOptions()));
        ASSERT_NE(shown<CommonConfirmDialog>(), nullptr) << how;
        answer(top(), shown<CommonConfirmDialog>(), c.how);
        ASSERT_TRUE(orNull.isDone()) << how;
        EXPECT_EQ(orNull.get(), c.orNull) << how;
        // Only the home route is left, so the second dialog of this round starts from the same
        // place as the first.
        EXPECT_EQ(navigator_->depth(), 1) << how;

        TaskResult<bool> plain(showCommonConfirmDialog(home_, deleteOptions()));
        answer(top(), shown<CommonConfirmDialog>(), c.how);
        ASSERT_TRUE(plain.isDone()) << how;
        EXPECT_EQ(plain.get(), c.plain) << how;
    }
}

TEST_F(DialogsTest, TheConfirmDialogShowsItsTextsAndKeepsConfirmOnTheRightHalf) {
    TaskResult<bool> asked(showCommonConfirmDialog(home_, deleteOptions()));
    auto* dialog = shown<CommonConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->width(), 400);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Delete note?"));
    // deleteOptions() gives no cancel text, so this is the default one.
    EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("No"));
    EXPECT_EQ(dialog->confirmButton()->effectiveBackground(), QColor::fromRgba(0xFFEF4444));
    EXPECT_EQ(dialog->confirmButton()->height(), 45);
    answer(top(), dialog, Answer::cross);

    CommonConfirmDialogOptions noCancel = deleteOptions();
    noCancel.showCancel = false;
    // Set on purpose along with showCancel = false: a custom text must not bring the button back.
    noCancel.cancelText = QStringLiteral("Keep");
    TaskResult<std::optional<bool>> second(showCommonConfirmDialogOrNull(home_, noCancel));
    dialog = shown<CommonConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->cancelButton(), nullptr);
    // An empty widget takes the cancel button's half, which keeps confirm from moving or growing
    // into it.
    auto* gap = dialog->findChild<QWidget*>(QStringLiteral("ConfirmDialogCancelGap"));
    ASSERT_NE(gap, nullptr);
    CommonButton* confirm = dialog->confirmButton();
    // One pixel of slack, since an odd width cannot be halved evenly.
    EXPECT_NEAR(gap->width(), confirm->width(), 1);
    // The middle of the 400-pixel dialog is at 200, so confirm has to start to the right of 190.
    EXPECT_GT(confirm->x(), dialog->width() / 2 - 10);
    answer(top(), dialog, Answer::confirm);
    EXPECT_EQ(second.get(), true);
}

TEST_F(DialogsTest, TheInfoDialogOffersOkOnlyWithAnActionAndCancelOnlyWhenAsked) {
    // Has no action for either button. Ok is then still there but cannot be pressed, while Cancel
    // is left out altogether.
    auto* bare = new CommonInfoDialog(
        {QStringLiteral("Sorry!"), QStringLiteral("Not allowed"), false, nullptr, {}, {}, {}, {}});
    TaskResult<QVariant> closed(showCommonInfoDialog(home_, bare));
    EXPECT_FALSE(bare->okButton()->canPress());
    EXPECT_EQ(bare->okButton()->text(), QStringLiteral("Ok"));
    EXPECT_EQ(bare->cancelButton(), nullptr);
    EXPECT_TRUE(bare->messageLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    QTest::mouseClick(bare->closeCross(), Qt::LeftButton);
    ASSERT_TRUE(closed.isDone());
    // An invalid QVariant means dismissed; a "no" would arrive as a valid one holding false.
    EXPECT_FALSE(closed.get().isValid());

    // The caller's actions decide how it closes: yes, no, or dismissed.
    struct Case {
        const char* how;
        QVariant expected;
    };
    for (const Case& c : {Case{"ok", true}, Case{"cancel", false}, Case{"escape", QVariant()},
                          Case{"outside", QVariant()}}) {
        CommonInfoDialogOptions options;
        options.title = QStringLiteral("Update available");
        options.message = QStringLiteral("Install the new version?");
        // The action itself has to close the dialog, and the value it passes becomes the caller's
        // result. The escape and outside cases run no action and so give no value.
        options.onOk = [](CommonInfoDialog* d) { d->closeWith(true); };
        options.onCancel = [](CommonInfoDialog* d) { d->closeWith(false); };
        options.okText = QStringLiteral("Update");
        auto* dialog = new CommonInfoDialog(options);
        TaskResult<QVariant> result(showCommonInfoDialog(home_, dialog));
        // Setting onCancel is enough to make the button appear.
        ASSERT_NE(dialog->cancelButton(), nullptr) << c.how;
        EXPECT_EQ(dialog->okButton()->text(), QStringLiteral("Update"));
        const QString how = QString::fromLatin1(c.how);
        if (how == QLatin1String("ok")) {
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        } else if (how == QLatin1String("cancel")) {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        } else if (how == QLatin1String("escape")) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            QTest::mouseClick(top()->view(), Qt::LeftButton, {}, QPoint(5, 5));
        }
        ASSERT_TRUE(result.isDone()) << c.how;
        EXPECT_EQ(result.get(), c.expected) << c.how;
    }
}

TEST_F(DialogsTest, OkRunsItsAsyncActionOnceAndShowsLoadingUntilItEnds) {
    VirtualTimeSource time;
    int runs = 0;
    bool fail = false;
    std::exception_ptr reported;
    // The sink is static and captures a local variable, so it must be removed before this test
    // returns.
    CommonButton::setErrorSink([&reported](std::exception_ptr error) { reported = error; });

    CommonInfoDialogOptions options;
    options.title = QStringLiteral("Connect");
    // The captures live in the stored lambda, not in the coroutine's own frame, so that lambda has
    // to outlive the wait for `runs` and `fail` to stay reachable.
    options.onOkTask = [&](CommonInfoDialog*) -> QCoro::Task<void> {
        ++runs;
        auto wait = delay(time, 100);
        co_await wait;
        if (fail) {
            throw std::runtime_error("refused");
        }
    };
    auto* dialog = new CommonInfoDialog(options);
    TaskResult<QVariant> result(showCommonInfoDialog(home_, dialog));

    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isLoading());
    // The first run is still waiting on the clock, so this second click must be ignored rather
    // than queued.
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    time.advance(100);
    EXPECT_FALSE(dialog->isLoading());
    // Home and the dialog: a finished action alone does not close the route, it has to call
    // closeWith().
    EXPECT_EQ(navigator_->depth(), 2); // the action did not close it

    // A failure clears the loading look and is passed on.
    fail = true;
    // A run that has ended makes the button usable again, so this click starts the second run,
    // which throws after its wait.
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    time.advance(100);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(dialog->isLoading());
    EXPECT_TRUE(reported != nullptr);
    // Drops the lambda that refers to `reported` before that variable goes out of scope.
    CommonButton::setErrorSink({});
    // Closes without a value, which still has to end the waiting show call.
    dialog->closeWith();
    EXPECT_TRUE(result.isDone());
}

TEST_F(DialogsTest, TheOutlinedButtonLightensOnlyTheBrandBlueInTheDarkTheme) {
    CommonOutlinedButton brand(QStringLiteral("Cancel"));
    CommonOutlinedButton custom(QStringLiteral("Keep"));
    custom.setBorderColor(QColor::fromRgba(0xFF10B981));
    // Both buttons need a handler here: one without is disabled and would show the disabled colour
    // instead of its own.
    brand.setOnPressed([] {});
    custom.setOnPressed([] {});
    EXPECT_EQ(brand.labelColor(), QColor::fromRgba(0xFF1D2AA6));

    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    // The button was created under the light theme, so it has to follow the switch while it
    // exists.
    EXPECT_EQ(brand.labelColor(), QColor::fromRgba(0xFF6A76E6));
    // The border colour also sets the label's colour, and a custom one stays the same in both
    // themes.
    EXPECT_EQ(custom.labelColor(), QColor::fromRgba(0xFF10B981));
    // The theme is shared by the process, so it is put back for the tests that follow.
    ThemeController::instance().setThemeMode(AppThemeMode::light);

    CommonOutlinedButton disabled(QStringLiteral("Later"));
    // No handler was set, and that alone disables the button.
    EXPECT_FALSE(disabled.isEnabled());
    EXPECT_EQ(disabled.outlineColor(), ThemeController::themeOf(&disabled).disabledColor);
}

TEST_F(DialogsTest, ALoadingOutlinedButtonShowsASpinnerAndIgnoresPresses) {
    int presses = 0;
    auto* button = new CommonOutlinedButton(QStringLiteral("Retry"), home_);
    button->setButtonWidth(100);
    button->setButtonHeight(45);
    button->setOnPressed([&presses] { ++presses; });
    // No layout manages the button inside home_, so it is given its size by hand.
    button->resize(button->sizeHint());
    button->show();
    EXPECT_EQ(button->sizeHint(), QSize(100, 45));

    button->setIsLoading(true);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(presses, 0);
    // Fatal, because the lines below dereference the spinner.
    ASSERT_NE(button->spinner(), nullptr);
    EXPECT_TRUE(button->spinner()->isVisible());
    EXPECT_EQ(button->spinner()->indicatorSize(), 35);

    button->setIsLoading(false);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    // The spinner still exists once loading ends; it is only hidden.
    EXPECT_FALSE(button->spinner()->isVisible());
}

} // namespace
