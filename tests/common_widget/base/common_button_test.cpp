/*
 * Clicks buttons, taps an ink well and switches themes to check when an action may run, how long a
 * button stays busy and which colours result. A press makes the button busy until its action
 * returns, its `done` is called or its task ends, and a thrown error goes to the error sink. The
 * tests keep actions open by holding on to `done` or by leaving a coroutine waiting on a Gate,
 * then look at the button before and after letting go. Theme mode and error sink are shared by the
 * whole process, so the fixture resets both after each test.
 */
#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_ink_well.h"
#include "shared/theme/theme_controller.h"

#include <QCoroSignal>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class CommonButtonTest : public ::testing::Test {
protected:
    // The sinks set by the tests capture local variables by reference, so one left in place would
    // write to variables that are gone. The colour checks also count on starting in the light
    // theme.
    void TearDown() override {
        ThemeController::instance().setThemeMode(AppThemeMode::light);
        CommonButton::setErrorSink(nullptr);
    }
};

bool spinnerShown(const CommonButton& button) {
    const auto* spinner = button.findChild<AppLoadingIndicator*>();
    // isVisibleTo asks whether the spinner would show if the button did, so a hidden window around
    // the button does not change the answer.
    return spinner && spinner->isVisibleTo(&button);
}

// A coroutine the test ends by emitting a signal.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// Stays suspended until the gate opens and throws only after that, so a failure arrives when the
// click has long returned and not inside the button's handler. The gate is held by pointer and
// must outlive the wait.
QCoro::Task<void> waitFor(Gate* gate, bool fail) {
    auto opened = qCoro(gate, &Gate::opened);
    co_await opened;
    if (fail) {
        throw std::runtime_error("boom");
    }
}

} // namespace

TEST_F(CommonButtonTest, BusyWhileDeferredActionRunsAndIgnoresSecondClick) {
    CommonButton button(QStringLiteral("Save"));
    button.resize(120, 44);
    button.show();
    int presses = 0;
    std::function<void()> finish;
    // Keeping `done` leaves the action unfinished after the click returns, which holds the button
    // in its busy state until the test calls finish().
    button.setOnPressedDeferred([&](std::function<void()> done) {
        ++presses;
        finish = std::move(done);
    });

    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button.isBusy());
    EXPECT_TRUE(spinnerShown(button));
    EXPECT_EQ(button.effectiveBackground(), ThemeController::themeOf(&button).disabledColor);

    // The press is swallowed while busy, so the count stays at 1.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);

    finish();
    EXPECT_FALSE(button.isBusy());
    EXPECT_FALSE(spinnerShown(button));
    finish(); // a second `done` changes nothing
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(presses, 2);
}

TEST_F(CommonButtonTest, TaskActionEndsBusyOnSuccessAndOnFailure) {
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing task" : "succeeding task");
        CommonButton button(QStringLiteral("Send"));
        button.show();
        Gate gate;
        std::vector<std::exception_ptr> reported;
        // Set anew in each round, because it refers to that round's own vector.
        CommonButton::setErrorSink([&](std::exception_ptr e) { reported.push_back(e); });
        setOnPressedTask(button, [&gate, fail] { return waitFor(&gate, fail); });

        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_TRUE(button.isBusy());
        emit gate.opened();
        // Lets work queued by the signal run before the button is looked at.
        QCoreApplication::processEvents();
        EXPECT_FALSE(button.isBusy());
        EXPECT_TRUE(button.canPress());
        // A failing task frees the button just as a succeeding one does; the difference is that
        // its exception reaches the sink, once.
        EXPECT_EQ(reported.size(), fail ? 1u : 0u);
    }
}

// A form that is not ready blocks the press without a spinner, while a running save blocks it with
// one, even though the form is ready.
TEST_F(CommonButtonTest, ASubmitButtonFollowsItsFormAndStaysBusyUntilItsSaveEnds) {
    struct Case {
        const char* what;
        bool ready;
        bool running;
        bool pressable;
        bool spinner;
    } const cases[] = {
        {"ready", true, false, true, false},
        {"not ready", false, false, false, false},
        {"a save runs", true, true, false, true},
    };
    for (const Case& c : cases) {
        CommonButton button(QStringLiteral("Create"));
        button.show();
        int saves = 0;
        bindSubmitButton(button, c.ready, c.running, [&saves]() -> QCoro::Task<void> {
            ++saves;
            co_return;
        });
        EXPECT_EQ(button.canPress(), c.pressable) << c.what;
        EXPECT_EQ(spinnerShown(button), c.spinner) << c.what;
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(saves, c.pressable ? 1 : 0) << c.what;
    }

    // The form re-binds on every change of its state; the press's save still holds the button.
    CommonButton button(QStringLiteral("Create"));
    button.show();
    Gate gate;
    int saves = 0;
    // This lambda is no coroutine itself: it counts the call and hands on the task of waitFor,
    // which ends only when the gate opens.
    const auto save = [&]() -> QCoro::Task<void> {
        ++saves;
        return waitFor(&gate, false);
    };
    bindSubmitButton(button, true, false, save);
    QTest::mouseClick(&button, Qt::LeftButton);
    // The form says that nothing is running while the first save still waits at the gate. Taking
    // that at its word would free the button and let the next click start a second save.
    bindSubmitButton(button, true, false, save);
    EXPECT_FALSE(button.canPress());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(saves, 1);
    emit gate.opened();
    QCoreApplication::processEvents();
    EXPECT_TRUE(button.canPress());
}

// The exception has to be caught within the press, as Qt does not support exceptions thrown
// through its event handling. The button reports it and is usable again at once.
TEST_F(CommonButtonTest, ThrowingActionEndsBusyAndReportsTheError) {
    CommonButton button(QStringLiteral("Go"));
    button.show();
    int reported = 0;
    CommonButton::setErrorSink([&](std::exception_ptr) { ++reported; });
    button.setOnPressed([] { throw std::runtime_error("bad"); });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(button.isBusy());
    EXPECT_TRUE(button.isEnabled());
}

TEST_F(CommonButtonTest, ButtonRemovedWhileItsActionRunsIsLeftAlone) {
    // The removed button's memory goes to the next button, as an allocator readily hands it
    // out: the late `done` must reach neither the removed button nor its successor.
    alignas(CommonButton) unsigned char storage[sizeof(CommonButton)];
    std::function<void()> finishRemoved;
    // Built in place so that the test decides which memory is reused. Such an object must be ended
    // by calling its destructor, not with delete.
    auto* removed = new (storage) CommonButton(QStringLiteral("Delete"));
    removed->show();
    removed->setOnPressedDeferred(
        [&](std::function<void()> done) { finishRemoved = std::move(done); });
    QTest::mouseClick(removed, Qt::LeftButton);
    ASSERT_TRUE(removed->isBusy());
    // Destroyed in the middle of its action; finishRemoved still holds the `done` that belongs to
    // it.
    removed->~CommonButton();

    std::function<void()> finishSuccessor;
    auto* successor = new (storage) CommonButton(QStringLiteral("Archive"));
    // Both buttons must share one address, or the test would prove nothing: a `done` that
    // recognised its button by address alone would take the successor for the removed one.
    ASSERT_EQ(static_cast<void*>(successor), static_cast<void*>(removed));
    successor->show();
    successor->setOnPressedDeferred(
        [&](std::function<void()> done) { finishSuccessor = std::move(done); });
    QTest::mouseClick(successor, Qt::LeftButton);
    ASSERT_TRUE(successor->isBusy());

    // The late call must leave the successor's busy state and spinner as they are. Only the
    // successor's own `done` ends them.
    finishRemoved();
    EXPECT_TRUE(successor->isBusy());
    EXPECT_TRUE(spinnerShown(*successor));
    finishSuccessor();
    EXPECT_FALSE(successor->isBusy());
    successor->~CommonButton();
}

// A button needs an action to be enabled. The loading flag shows the spinner and blocks clicks
// without touching the action, so the same action runs again once the flag is cleared.
TEST_F(CommonButtonTest, LoadingFlagAndMissingActionDisableTheButton) {
    CommonButton button(QStringLiteral("Next"));
    EXPECT_FALSE(button.isEnabled()); // no action
    int presses = 0;
    button.setOnPressed([&] { ++presses; });
    EXPECT_TRUE(button.isEnabled());
    button.setIsLoading(true);
    button.show();
    EXPECT_TRUE(spinnerShown(button));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(presses, 0);
    button.setIsLoading(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
}

// The fill is worked out on each query, so the theme switch shows without setting anything on the
// buttons. The default fill goes from 0xFF1D2AA6 to 0xFF6A76E6, while a colour given with
// setBgColor is the same in both themes.
TEST_F(CommonButtonTest, BrandFillTurnsLighterInTheDarkThemeOtherColoursStay) {
    CommonButton brand(QStringLiteral("A"));
    brand.setOnPressed([] {});
    CommonButton red(QStringLiteral("B"));
    red.setOnPressed([] {});
    red.setBgColor(QColor::fromRgba(0xFFEF4444));

    EXPECT_EQ(brand.effectiveBackground().rgba(), 0xFF1D2AA6u);
    EXPECT_EQ(red.effectiveBackground().rgba(), 0xFFEF4444u);
    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    EXPECT_EQ(brand.effectiveBackground().rgba(), 0xFF6A76E6u);
    EXPECT_EQ(red.effectiveBackground().rgba(), 0xFFEF4444u);
}

TEST_F(CommonButtonTest, TextWinsOverChildAndSquareDefaultsTo39) {
    CommonButton button(QStringLiteral("Label"));
    auto* child = new QLabel(QStringLiteral("child"));
    button.setChild(child);
    button.show();
    EXPECT_FALSE(child->isVisible());

    CommonButton* square = CommonButton::square(new QLabel(QStringLiteral("+")), [] {});
    EXPECT_EQ(square->sizeHint(), QSize(39, 39));
    // The button returned by square() has no parent here, so the test has to delete it.
    delete square;
}

TEST_F(CommonButtonTest, InkWellTapsByMouseAndKeyboardOnlyWithAnAction) {
    int taps = 0;
    CommonInkWell well(new QLabel(QStringLiteral("row")), [&] { ++taps; });
    well.resize(100, 30);
    well.show();
    QTest::mouseClick(&well, Qt::LeftButton);
    well.setFocus();
    QTest::keyClick(&well, Qt::Key_Return);
    // One tap came from the mouse and one from the Return key.
    EXPECT_EQ(taps, 2);

    // Pressed inside, released outside: no tap.
    QTest::mousePress(&well, Qt::LeftButton, {}, QPoint(5, 5));
    // The well is 100 wide, so x = 500 lies outside it and the press is abandoned.
    QTest::mouseRelease(&well, Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_EQ(taps, 2);

    // A null action is allowed and turns taps off.
    well.setOnTap(nullptr);
    QTest::mouseClick(&well, Qt::LeftButton);
    EXPECT_EQ(taps, 2);
}

TEST_F(CommonButtonTest, SpinnerTakesTheThemeAccentUnlessGivenAColour) {
    AppLoadingIndicator spinner(18, 2);
    EXPECT_EQ(spinner.effectiveColor().rgba(), 0xFF1D2AA6u);
    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    EXPECT_EQ(spinner.effectiveColor().rgba(), 0xFF6A76E6u);
    // A colour set by hand wins over the theme accent, which until then followed the theme mode.
    spinner.setColor(Qt::red);
    EXPECT_EQ(spinner.effectiveColor(), QColor(Qt::red));
}

#include "common_button_test.moc"
