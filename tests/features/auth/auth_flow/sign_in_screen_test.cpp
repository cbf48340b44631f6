/*
 * Drives the login and registration screens as a user would, with keys, clicks and the clipboard,
 * and checks what they show, where the focus goes and which requests reach the fake server.
 * Screens opened by the fixture share one form in the harness container: typing changes the form,
 * and its state decides between the address step and the code step. In the code step the main
 * button is gone until the resend countdown has run out, so primaryButton() has to be read again
 * after a change of step. The countdown uses virtual time, while focus needs a window that is
 * really active.
 */
#include "auth_flow_support.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/fields/common_otp_field.h"
#include "common_widget/fields/common_phone_field.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/sign_in_background/auth_bg_animated_icons.h"
#include "common_widget/sign_in_background/auth_bg_cursor_position.h"
#include "core/session/app_session_scope.h"
#include "features/auth/presentation/auth_form_notifier.h"
#include "features/auth/presentation/auth_identifier_field.h"
#include "features/auth/presentation/auth_method_toggle.h"
#include "features/auth/presentation/auth_screen_frame.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/otp_section.h"
#include "features/auth/presentation/register_screen.h"
#include "features/auth/presentation/sign_in_shell.h"
#include "root_screen.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class SignInScreenTest : public ::testing::Test {
protected:
    // Code requests succeed by default. A test that goes on to /login registers that reply itself,
    // before the step that sends the code.
    void SetUp() override {
        h.api.backend.onJson("GET", QStringLiteral("/request-otp"), 200,
                             flowFixture("otp_sent.json"));
    }
    template <class Screen> std::unique_ptr<Screen> open() {
        auto screen = std::make_unique<Screen>(h.container.get());
        screen->resize(1280, 800);
        screen->show();
        screen->activateWindow();
        // The focus checks depend on the window being active. EXPECT is used because ASSERT_TRUE
        // returns without a value, which a function that returns the screen cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        return screen;
    }
    int codeRequests() const {
        return h.api.backend.requestsTo(QStringLiteral("/request-otp")).size();
    }
    // The screens are built with the same container, so this is the very form they show: a test
    // can read it after a click or set it before opening a screen.
    AuthFormNotifier& form() { return h.container->read(authFormNotifierProvider); }

    AuthFlowHarness h;
};

} // namespace

TEST_F(SignInScreenTest, AUserRequestsACodePastesItWaitsOutTheCountdownAndResends) {
    h.api.backend.onJson("POST", QStringLiteral("/login"), 422,
                         flowFixture("otp_invalid_422.json"));
    auto screen = open<LoginScreen>();
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("Login"));
    CommonButton* login = screen->primaryButton();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->text(), QStringLiteral("Login"));
    EXPECT_FALSE(login->isEnabled());

    QLineEdit* email = screen->identifierField()->emailField()->lineEdit();
    // Typed in two parts to see the button follow the text: alice@example has no ending and leaves
    // it off, and adding .com turns it on.
    QTest::keyClicks(email, QStringLiteral("alice@example"));
    EXPECT_FALSE(login->isEnabled());
    QTest::keyClicks(email, QStringLiteral(".com"));
    EXPECT_TRUE(login->isEnabled());
    QTest::mouseClick(login, Qt::LeftButton);

    ASSERT_TRUE(spinUntil([&] { return screen->otpSection() != nullptr; }));
    EXPECT_EQ(codeRequests(), 1);
    OtpSection* otp = screen->otpSection();
    EXPECT_EQ(otp->timerLabel()->text(), QStringLiteral("Resend OTP in 03:00"));
    EXPECT_EQ(screen->primaryButton(), nullptr);

    // Six digits with blanks around them on the clipboard fill the cells and submit.
    QApplication::clipboard()->setText(QStringLiteral("  482913 "));
    // The click is what takes the text from the clipboard. The outer blanks are dropped, and six
    // digits send the code without any button, so one POST is expected.
    QTest::mouseClick(otp->otpField(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return otp->errorLabel()->isVisible(); }));
    EXPECT_EQ(otp->otpField()->text(), QStringLiteral("482913"));
    const auto logins = h.api.backend.requestsTo(QStringLiteral("/login"), "POST");
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].field(QStringLiteral("otp")), QStringLiteral("482913"));
    EXPECT_EQ(otp->errorLabel()->text(),
              QStringLiteral("Login failed. Please check your OTP and try again."));

    // 180 s bring the display from 03:00 to 00:00, but the resend button appears only with the
    // next second, at 181 s in all.
    h.api.time.advance(180'000);
    EXPECT_EQ(otp->timerLabel()->text(), QStringLiteral("Resend OTP in 00:00"));
    EXPECT_EQ(screen->primaryButton(), nullptr);
    h.api.time.advance(1000);
    CommonButton* resend = screen->primaryButton();
    ASSERT_NE(resend, nullptr);
    EXPECT_EQ(resend->text(), QStringLiteral("Resend OTP"));
    EXPECT_FALSE(otp->timerRow()->isVisible());

    QTest::mouseClick(resend, Qt::LeftButton);
    // Both conditions are needed, because the server counts the request before the form has taken
    // in the reply. The section must be the same object afterwards: a resend keeps the existing
    // cells and only restarts the countdown.
    ASSERT_TRUE(spinUntil([&] { return codeRequests() == 2 && !form().state().isRequestingOtp; }));
    EXPECT_EQ(screen->otpSection(), otp);
    EXPECT_EQ(otp->timerLabel()->text(), QStringLiteral("Resend OTP in 03:00"));
    EXPECT_EQ(screen->primaryButton(), nullptr);
}

TEST_F(SignInScreenTest, ClipboardTextThatIsNotSixDigitsLeavesTheCellsAlone) {
    auto screen = open<LoginScreen>();
    QTest::keyClicks(screen->identifierField()->emailField()->lineEdit(),
                     QStringLiteral("alice@example.com"));
    QTest::keyClick(screen->identifierField()->emailField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return screen->otpSection() != nullptr; }));
    // Five digits, seven digits, and six digits with blanks inside. Blanks around the code are
    // accepted in the test above; blanks within it make the text unfit.
    for (const QString& clip :
         {QStringLiteral("48291"), QStringLiteral("4829133"), QStringLiteral("48 29 13")}) {
        QApplication::clipboard()->setText(clip);
        screen->setFocus();
        QTest::mouseClick(screen->otpSection()->otpField(), Qt::LeftButton);
        EXPECT_EQ(screen->otpSection()->otpField()->text(), QString()) << clip.toStdString();
    }
    EXPECT_TRUE(h.api.backend.requestsTo(QStringLiteral("/login")).isEmpty());
}

TEST_F(SignInScreenTest, ThePhoneMethodTakesSevenToTenDigitsAndEnterRequestsOnce) {
    auto screen = open<LoginScreen>();
    QTest::mouseClick(screen->methodToggle()->switchButton(), Qt::LeftButton);
    ASSERT_NE(screen->identifierField()->phoneField(), nullptr);
    EXPECT_EQ(screen->methodToggle()->label()->toolTip(), QStringLiteral("Login with Phone No."));
    QLineEdit* phone = screen->identifierField()->phoneField()->lineEdit();

    // The letter is filtered out, leaving six digits, one below the minimum of seven, so Enter
    // sends nothing. The next five keys would make eleven digits; the field stops at ten and drops
    // the last 0.
    QTest::keyClicks(phone, QStringLiteral("91a2345"));
    EXPECT_EQ(phone->text(), QStringLiteral("912345"));
    EXPECT_FALSE(screen->primaryButton()->isEnabled());
    QTest::keyClick(phone, Qt::Key_Return);
    EXPECT_EQ(codeRequests(), 0);

    QTest::keyClicks(phone, QStringLiteral("67890"));
    EXPECT_EQ(phone->text(), QStringLiteral("9123456789"));
    EXPECT_TRUE(screen->primaryButton()->isEnabled());

    QTest::keyClick(phone, Qt::Key_Return);
    // The second Enter comes while the first request is still open and must not send another, so
    // one request is counted once the code step shows.
    QTest::keyClick(phone, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return screen->otpSection() != nullptr; }));
    EXPECT_EQ(codeRequests(), 1);
    EXPECT_EQ(h.api.backend.requestsTo(QStringLiteral("/request-otp"))[0].query.queryItemValue(
                  QStringLiteral("phone")),
              QStringLiteral("9123456789"));
}

TEST_F(SignInScreenTest, ARefusedAddressSaysWhyUnderTheFieldAndALongEndingIsAccepted) {
    auto screen = open<LoginScreen>();
    CommonButton* login = screen->primaryButton();
    QLineEdit* email = screen->identifierField()->emailField()->lineEdit();
    EXPECT_FALSE(screen->errorLabel()->isVisible()) << "an empty field is not scolded";
    // Each entry breaks one rule: no @, a domain without an ending, two @. The first line of the
    // message stays the same and the second names the broken rule.
    const struct {
        const char* typed;
        const char* shown;
    } refused[] = {
        {"alice", "Please enter a valid email!\nAn email address needs an @, as in "
                  "name@example.com."},
        {"alice@example", "Please enter a valid email!\nThe domain must end with a dot and an "
                          "ending of at least two letters, as in .com or .online."},
        {"alice@@example.com", "Please enter a valid email!\nAn email address has only one @."},
    };
    for (const auto& c : refused) {
        // Typing adds to what is there, so the field is emptied between entries; otherwise the
        // second address would be judged together with the first.
        email->clear();
        QTest::keyClicks(email, QString::fromLatin1(c.typed));
        EXPECT_TRUE(screen->errorLabel()->isVisible()) << c.typed;
        EXPECT_EQ(screen->errorLabel()->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_FALSE(login->isEnabled()) << c.typed;
    }
    email->clear();
    QTest::keyClicks(email, QStringLiteral("x@shop.online"));
    EXPECT_FALSE(screen->errorLabel()->isVisible());
    EXPECT_TRUE(login->isEnabled());
}

TEST_F(SignInScreenTest, RegisterNowStartsARegistrationFormWithTheEmailField) {
    auto screen = open<LoginScreen>();
    // Choosing phone first makes the return to e-mail visible; without it, the check below could
    // not tell a reset from an untouched default.
    QTest::mouseClick(screen->methodToggle()->switchButton(), Qt::LeftButton);
    ASSERT_EQ(form().state().identifierMethod, AuthIdentifierMethod::phone);

    QTest::mouseClick(screen->switchLink(), Qt::LeftButton);
    EXPECT_EQ(form().state().mode, AuthMode::register_);
    EXPECT_EQ(form().state().identifierMethod, AuthIdentifierMethod::email);

    // No root screen is here to swap the pages, so the registration screen is opened by hand. It
    // finds the mode already set in the shared form.
    auto registration = open<RegisterScreen>();
    EXPECT_EQ(registration->titleLabel()->text(), QStringLiteral("Register"));
    EXPECT_EQ(registration->methodToggle(), nullptr);
    ASSERT_NE(registration->identifierField()->emailField(), nullptr);
    EXPECT_EQ(registration->primaryButton()->text(), QStringLiteral("Register"));
    QTest::keyClicks(registration->usernameField()->lineEdit(), QStringLiteral("Al"));
    QTest::keyClicks(registration->identifierField()->emailField()->lineEdit(),
                     QStringLiteral("alice@example.com"));
    // The address is valid but "Al" is one letter short of the minimum of three, so no code may be
    // requested.
    QTest::mouseClick(registration->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(registration->errorLabel()->text(),
              QStringLiteral("Username must be at least 3 characters"));
    EXPECT_EQ(codeRequests(), 0);
}

TEST_F(SignInScreenTest, HoverFeedsTheBackgroundOnlyWhenThePointerMovedMoreThanAPixel) {
    AuthBgAnimatedIcons::cursorPosition().resetForTest();
    AuthScreenFrame::reportHover(QPointF(100, 100));
    // Moved by 0.8 and 0.5, about 0.94 in a straight line: under one pixel, so the old value
    // stays. The next point is 2 pixels from the stored one and is taken.
    AuthScreenFrame::reportHover(QPointF(100.8, 100.5));
    EXPECT_EQ(AuthBgAnimatedIcons::cursorPosition().value(), QPointF(100, 100));
    AuthScreenFrame::reportHover(QPointF(102, 100));
    EXPECT_EQ(AuthBgAnimatedIcons::cursorPosition().value(), QPointF(102, 100));

    auto screen = open<LoginScreen>();
    EXPECT_TRUE(screen->frame()->versionLabel()->text().startsWith(QStringLiteral("V ")));
    EXPECT_TRUE(screen->frame()->footer()->isVisible());
}

TEST_F(SignInScreenTest, TheFooterTakesTheVersionControlTheShellInstalled) {
    SignInShell shell;
    shell.versionControl = [](ProviderContainer&) {
        auto* control = new QWidget;
        auto* text = new QLabel(QStringLiteral("V from the shell"), control);
        // The name sits on the inner label, so versionLabel() has to find the label inside the
        // control and not return the control itself.
        text->setObjectName(QStringLiteral("shellVersionText"));
        return control;
    };
    SignInShell::install(shell);
    auto screen = open<LoginScreen>();
    EXPECT_EQ(screen->frame()->versionLabel()->objectName(), QStringLiteral("shellVersionText"));

    // Without a shell (a screen under test on its own) the frame shows its plain label.
    SignInShell::install({});
    // The installed shell is not tied to a harness, so putting the empty one in place also keeps
    // this control away from later tests.
    auto plain = open<RegisterScreen>();
    EXPECT_EQ(plain->frame()->versionLabel()->objectName(), QStringLiteral("versionLabel"));
    EXPECT_TRUE(plain->frame()->versionLabel()->text().startsWith(QStringLiteral("V ")));
}

TEST_F(SignInScreenTest, TheRootScreenSwitchesBetweenLoginAndRegistrationByTheFormsMode) {
    AppSessionScope scope(nullptr, &h.api.time);
    auto* root = new RootScreen(&scope);
    scope.setChild(root);
    scope.resize(1280, 800);
    scope.show();
    ASSERT_TRUE(spinUntil([&] { return root->findChild<LoginScreen*>() != nullptr; }));
    LoginScreen* login = root->findChild<LoginScreen*>();

    QTest::mouseClick(login->switchLink(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return root->findChild<RegisterScreen*>() != nullptr; }));
    RegisterScreen* registration = root->findChild<RegisterScreen*>();
    // Shown::Login covers both pages; which of the two is visible follows from the form's mode.
    EXPECT_EQ(root->shown(), RootScreen::Shown::Login);

    QTest::mouseClick(registration->switchLink(), Qt::LeftButton);
    // Waits for both sides of the swap. The pages are looked up again after a switch, since a
    // pointer taken earlier may belong to a deleted page.
    ASSERT_TRUE(spinUntil([&] {
        return root->findChild<RegisterScreen*>() == nullptr &&
               root->findChild<LoginScreen*>() != nullptr;
    }));
}

TEST_F(SignInScreenTest, WithTheKeyboardAloneEachStepStartsAtItsFirstFieldAndEnterGoesOn) {
    auto screen = open<LoginScreen>();
    QLineEdit* email = screen->identifierField()->emailField()->lineEdit();
    EXPECT_EQ(QApplication::focusWidget(), email);

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("alice@example.com"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return screen->otpSection() != nullptr; }));
    EXPECT_EQ(codeRequests(), 1);
    // The code cells, not "Register Now." after the hidden address field.
    QLineEdit* code = screen->otpSection()->otpField()->input();
    EXPECT_EQ(QApplication::focusWidget(), code);
    QAccessibleInterface* cells = QAccessible::queryAccessibleInterface(code);
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->text(QAccessible::Name), QStringLiteral("One-time code"));

    // The description follows the cell the next digit goes into.
    const struct {
        Qt::Key key;
        const char* cell;
    } keys[] = {{Qt::Key_4, "Digit 2 of 6"},         {Qt::Key_8, "Digit 3 of 6"},
                {Qt::Key_Backspace, "Digit 2 of 6"}, {Qt::Key_8, "Digit 3 of 6"},
                {Qt::Key_2, "Digit 4 of 6"},         {Qt::Key_9, "Digit 5 of 6"},
                {Qt::Key_1, "Digit 6 of 6"}};
    EXPECT_EQ(cells->text(QAccessible::Description), QStringLiteral("Digit 1 of 6"));
    // The cell number is the count of entered digits plus one. 4 and 8 lead to cell 3, Backspace
    // returns to 2, and 8, 2, 9, 1 lead to 6. That leaves 48291, five digits, so nothing has been
    // sent yet.
    for (const auto& k : keys) {
        QTest::keyClick(QApplication::focusWidget(), k.key);
        EXPECT_EQ(cells->text(QAccessible::Description), QString::fromLatin1(k.cell));
    }
    EXPECT_EQ(screen->otpSection()->otpField()->text(), QStringLiteral("48291"));
    EXPECT_TRUE(h.api.backend.requestsTo(QStringLiteral("/login"), "POST").isEmpty());

    // A refused code is sent again with Enter.
    h.api.backend.onJson("POST", QStringLiteral("/login"), 422,
                         flowFixture("otp_invalid_422.json"));
    // The sixth digit sends the code by itself, and the refusal leaves the focus in the cells, so
    // Enter alone can send the second POST.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
    ASSERT_TRUE(spinUntil([&] { return screen->otpSection()->errorLabel()->isVisible(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil(
        [&] { return h.api.backend.requestsTo(QStringLiteral("/login"), "POST").size() == 2; }));
    EXPECT_EQ(QApplication::focusWidget(), code);
}

TEST_F(SignInScreenTest, TheRegistrationStepStartsAtTheUsernameAndEnterMovesOnToTheAddress) {
    form().setMode(AuthMode::register_);
    auto screen = open<RegisterScreen>();
    QLineEdit* username = screen->usernameField()->lineEdit();
    EXPECT_EQ(QApplication::focusWidget(), username);
    QTest::keyClicks(username, QStringLiteral("Alice"));
    // Enter in the username field only moves on to the address; it does not ask for a code,
    // although the same key does so in the address field.
    QTest::keyClick(username, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), screen->identifierField()->emailField()->lineEdit());
    EXPECT_EQ(codeRequests(), 0);
}
