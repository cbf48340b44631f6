/*
 * Draws the two-step sign-in or registration form and turns its input into calls on the form
 * notifier. Typed text goes straight to the notifier; state changes come back through refresh(),
 * which shows either the address step or the code step and sets the button, the error line and the
 * focus to match. bind() attaches the screen to a container and builds the widgets; with a null
 * container the screen has no form. Completed code cells submit by themselves, so the button's one
 * action is to request a code. After a successful sign-in, only a screen that is a page of its own
 * navigates onward.
 */
#include "features/auth/presentation/auth_form_screen.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_otp_field.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "core/logging/dev_log.h"
#include "core/session/app_keys.h"
#include "core/session/app_session_scope.h"
#include "features/auth/domain/auth_validators.h"
#include "features/auth/presentation/auth_card.h"
#include "features/auth/presentation/auth_form_notifier.h"
#include "features/auth/presentation/auth_identifier_field.h"
#include "features/auth/presentation/auth_method_toggle.h"
#include "features/auth/presentation/auth_screen_frame.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/offered/auth_controller.h"
#include "features/auth/presentation/otp_section.h"
#include "features/auth/presentation/register_screen.h"
#include "features/auth/presentation/sign_in_shell.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/auth_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/page_pusher.h"

#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString kAuthScreenLog = QStringLiteral("AuthFormScreen");

// This coroutine uses form only to start submit(). The screen is held by a QPointer because it may
// be deleted while the call runs, and ownsRoute comes in as a value, so the answer dates from the
// moment of submission.
QCoro::Task<void> submitAndEnter(QPointer<AuthFormScreen> screen, AuthFormNotifier* form,
                                 bool ownsRoute) {
    QCoro::Task<bool> submitting = form->submit();
    const bool signedIn = co_await submitting;
    if (!signedIn || !screen || !ownsRoute) {
        // Inside the root screen, the root follows the stored session by itself.
        co_return;
    }
    // Looked up after the wait, so it is the scope current at that time. Without a scope or a
    // homeScreen factory there is nothing to push, and the form stays on screen.
    AppSessionScope* scope = sessionScopeKey.currentState();
    const SignInShell& shell = SignInShell::installed();
    if (!scope || !shell.homeScreen) {
        co_return;
    }
    pagePusher(screen, shell.homeScreen(scope), {.removeBackStacks = true});
}

// The label has no parent yet, so the caller must hand it to a layout or a wrapper that takes it
// over. The size passes through AppTextScale here.
QLabel* sizedLabel(int pixelSize, QFont::Weight weight) {
    auto* label = new QLabel;
    QFont font = label->font();
    font.setPixelSize(AppTextScale::scaled(pixelSize));
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

// Changes a copy of the palette, since palette() returns a const reference, and touches only
// WindowText, the role a QLabel draws its plain text with.
void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

AuthFormScreen::AuthFormScreen(AuthMode mode, ProviderContainer* container, AppSessionScope* scope,
                               QWidget* parent)
    : QWidget(parent), mode_(mode) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // An explicit container wins over any scope. Returning before the connect below means such a
    // screen is never rebound by a scope's reset.
    if (container) {
        bind(container);
        return;
    }
    if (!scope) {
        scope = sessionScopeKey.currentState();
    }
    // The layout then stays empty and container_ null, the state in which refresh(),
    // retranslate(), focusStep(), submitCode() and switchMode() return at once.
    if (!scope) {
        devLog(QStringLiteral("no session scope — sign-in form not shown"), kAuthScreenLog);
        return;
    }
    connect(scope, &AppSessionScope::containerChanged, this, &AuthFormScreen::bind);
    bind(scope->container());
}

AuthFormScreen::~AuthFormScreen() = default;

OtpSection* AuthFormScreen::otpSection() const {
    return otp_;
}

CommonButton* AuthFormScreen::primaryButton() const {
    // isHidden() reports the slot's own hidden state, so the button is found even before the
    // screen is shown, when isVisible() would still be false.
    return buttonSlot_ && !buttonSlot_->isHidden() ? button_ : nullptr;
}

void AuthFormScreen::bind(ProviderContainer* container) {
    // The subscriptions go first, so no state change can call refresh() while the widgets it
    // writes to are being deleted.
    delete subscriptions_;
    subscriptions_ = nullptr;
    delete scaffold_;
    scaffold_ = nullptr;
    container_ = container;
    // A null container is accepted: the old form is gone and the screen stays empty until the next
    // bind().
    if (!container_) {
        return;
    }
    // build() already refreshes once through retranslate(). The listeners are added only after it,
    // when the widgets they update exist, and the closing refresh() picks up the state as it
    // stands then.
    build();
    subscriptions_ = new QObject(this);
    container_->listen(authFormNotifierProvider, subscriptions_, [this] { refresh(); });
    container_->listen(authControllerProvider, subscriptions_, [this] { refresh(); });
    refresh();
}

// Creates both steps at once and leaves it to refresh() to show one of them. Pointers the mode
// does not use are set to null (toggle_ on registration, username_ and codeHint_ on login), and
// later code tests these pointers, so they must not keep values from an earlier build.
void AuthFormScreen::build() {
    const bool registering = mode_ == AuthMode::register_;
    card_ = new AuthCard;
    title_ = sizedLabel(16, QFont::Bold);
    title_->setObjectName(registering ? QStringLiteral("registerTitle")
                                      : QStringLiteral("loginTitle"));
    title_->setAlignment(Qt::AlignCenter);
    card_->addChild(title_);
    card_->addSpacing(12);

    identifierStep_ = new QWidget;
    auto* idLayout = new QVBoxLayout(identifierStep_);
    idLayout->setContentsMargins(0, 0, 0, 0);
    idLayout->setSpacing(0);
    toggle_ = nullptr;
    username_ = nullptr;
    if (registering) {
        username_ = new CommonTextField;
        username_->setObjectName(QStringLiteral("authUsernameField"));
        username_->setPrefixIcon(
            new CommonSvg(QStringLiteral("assets/svgs/person_icon.svg"), 20, 20, Qt::gray));
        // Set before changed is connected, so restoring the stored name is not reported to the
        // notifier as typing.
        username_->setText(container_->read(authFormNotifierProvider).state().username);
        connect(username_, &CommonTextField::changed, this, [this](const QString& text) {
            container_->read(authFormNotifierProvider).onUsernameChanged(text);
        });
        // Enter goes on to the address, or submits the step once the address is typed.
        username_->setTextInputAction(TextInputAction::done);
        connect(username_, &CommonTextField::submitted, this, [this] {
            const AuthFormState& form = container_->read(authFormNotifierProvider).state();
            if (form.email.trimmed().isEmpty() && identifier_->input()) {
                identifier_->input()->setFocus(Qt::TabFocusReason);
                return;
            }
            // An address is present, but it may still be wrong: submitIfReady() does nothing while
            // the form is invalid or a request runs.
            identifier_->submitIfReady();
        });
        idLayout->addWidget(username_);
        idLayout->addSpacing(16);
    } else {
        // The toggle does not touch the input below it. It changes the method in the form, and
        // AuthIdentifierField follows through its own subscription.
        toggle_ = new AuthMethodToggle(
            container_->read(authFormNotifierProvider).state().identifierMethod,
            [this](AuthIdentifierMethod method) {
                container_->read(authFormNotifierProvider).setIdentifierMethod(method);
            });
        idLayout->addWidget(toggle_);
        idLayout->addSpacing(12);
    }
    identifier_ = new AuthIdentifierField(*container_);
    idLayout->addWidget(identifier_);
    error_ = sizedLabel(13, QFont::Normal);
    error_->setObjectName(QStringLiteral("authErrorLabel"));
    error_->setWordWrap(true);
    error_->setContentsMargins(0, 8, 0, 0);
    // fromRgba() reads alpha first: FF is opaque, then EF, 44, 44 give red 239, green 68, blue 68.
    setTextColor(error_, QColor::fromRgba(0xFFEF4444));
    idLayout->addWidget(error_);
    card_->addChild(identifierStep_);

    codeStep_ = new QWidget;
    auto* codeLayout = new QVBoxLayout(codeStep_);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    codeLayout->setSpacing(0);
    codeHint_ = nullptr;
    if (registering) {
        codeHint_ = sizedLabel(16, QFont::Normal);
        codeHint_->setAlignment(Qt::AlignCenter);
        codeHint_->setWordWrap(true);
        codeLayout->addWidget(codeHint_);
        codeLayout->addSpacing(24);
    }
    card_->addChild(codeStep_);

    // The 24 px gap above the button is a margin of this slot, so hiding the slot removes the gap
    // together with the button.
    buttonSlot_ = new QWidget;
    auto* buttonLayout = new QVBoxLayout(buttonSlot_);
    buttonLayout->setContentsMargins(0, 24, 0, 0);
    button_ = new CommonButton;
    button_->setObjectName(QStringLiteral("authPrimaryButton"));
    button_->setButtonHeight(50);
    button_->setBgColor(QColor::fromRgba(0xFF1D2AA6));
    button_->setTextColor(Qt::white);
    buttonLayout->addWidget(button_);
    card_->addChild(buttonSlot_);

    card_->addSpacing(24);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    rowLayout->addStretch();
    question_ = new QLabel;
    rowLayout->addWidget(question_);
    // pixelSize() is -1 for a font sized in points. 14 is used then, because setPixelSize() needs
    // a positive value.
    linkLabel_ = sizedLabel(question_->font().pixelSize() > 0 ? question_->font().pixelSize() : 14,
                            registering ? QFont::DemiBold : QFont::Medium);
    link_ = new CommonInkWell(linkLabel_, [this] { switchMode(); });
    link_->setObjectName(QStringLiteral("authSwitchLink"));
    link_->setCursor(Qt::PointingHandCursor);
    rowLayout->addWidget(link_);
    rowLayout->addStretch();
    card_->addChild(row);

    TimeSource* time = &container_->timeSource();
    const SignInShell& shell = SignInShell::installed();
    // The shell's versionControl factory is optional; without it the frame is given null.
    frame_ =
        new AuthScreenFrame(card_, registering ? 60 : 0, time, nullptr,
                            shell.versionControl ? shell.versionControl(*container_) : nullptr);
    scaffold_ = new CommonScaffold(frame_);
    layout()->addWidget(scaffold_);
    // Both must be cleared before retranslate(), whose refresh() creates the code cells at once if
    // the form is already on the code step. retranslate() comes last because it writes to the
    // widgets made above.
    otp_ = nullptr;
    focusedStep_.reset();
    retranslate();
}

// Needs a bound container and does not check for one; refresh() calls it after its own check.
bool AuthFormScreen::isBusy() const {
    const AuthFormState& form = container_->read(authFormNotifierProvider).state();
    return container_->read(authControllerProvider).state().isLoading() || form.isRequestingOtp;
}

// Works from the current state alone, not from what changed, so extra calls are harmless. The
// order matters: the code cells must exist before focusStep() looks for their input.
void AuthFormScreen::refresh() {
    if (!container_) {
        return;
    }
    AuthFormNotifier& notifier = container_->read(authFormNotifierProvider);
    const AuthFormState& form = notifier.state();
    const bool busy = isBusy();
    if (toggle_) {
        toggle_->setMethod(form.identifierMethod);
    }
    identifierStep_->setVisible(!form.showOtp);
    codeStep_->setVisible(form.showOtp);
    if (form.showOtp && !otp_) {
        OtpSection::Callbacks callbacks;
        callbacks.onChanged = [this](const QString& code) {
            container_->read(authFormNotifierProvider).onOtpChanged(code);
        };
        // The code passed here is ignored, because the notifier receives it through onChanged and
        // submit() takes no argument.
        callbacks.onCompleted = [this](const QString&) { submitCode(); };
        otp_ = new OtpSection(form.otp, std::move(callbacks), &container_->timeSource());
        codeStep_->layout()->addWidget(otp_);
    } else if (!form.showOtp && otp_) {
        // otp_ is a QPointer and turns null by itself here, so the tests below see that the
        // section is gone.
        delete otp_;
    }
    // An empty focusedStep_ differs from both true and false, so the first pass after a build
    // tries too. When showOtp goes from false to true, false != true moves the focus to the code
    // cells; later refreshes on that step compare equal and leave the focus where the user put it.
    if (focusedStep_ != form.showOtp) {
        // The step that hid held the focus; Qt would hand it on to the next control
        // ("Register Now.").
        focusStep();
    }
    if (otp_) {
        otp_->setCanResend(form.canResendOtp);
        otp_->setTimerText(notifier.formatTimerDuration());
        otp_->setErrorMessage(form.errorMessage);
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The form's own error comes before the local e-mail check, and one that is present but empty
    // falls through to that check. On the code step the line stays empty, since OtpSection was
    // given the error above.
    std::optional<QString> errorLine;
    if (!form.showOtp && form.errorMessage && !form.errorMessage->isEmpty()) {
        errorLine = AppLocalizationsExt::resolve_api_error(texts, *form.errorMessage);
    } else if (!form.showOtp) {
        // Login stays off for a typed address that is not one; the line says why.
        errorLine = emailRefusal(form, texts);
    }
    error_->setVisible(errorLine.has_value());
    error_->setText(errorLine.value_or(QString()));

    // One button serves three cases: it requests the first code on the address step, requests
    // another on the code step once resending is allowed, and is hidden until then.
    if (!form.showOtp) {
        buttonSlot_->show();
        // "Login" reads the same in both languages.
        button_->setText(mode_ == AuthMode::login ? QStringLiteral("Login")
                                                  : texts.authTexts().auth_register_title());
        armButton(!busy && form.isFormValid);
        button_->setIsLoading(busy);
    } else if (form.canResendOtp) {
        buttonSlot_->show();
        button_->setText(texts.authTexts().auth_resend_otp());
        // A running registration call leaves resending open on the registration screen.
        armButton(mode_ == AuthMode::login ? !busy : !form.isRequestingOtp);
        // Only a code request shows as loading here. A running login turns the button off through
        // armButton() without that sign.
        button_->setIsLoading(form.isRequestingOtp);
    } else {
        buttonSlot_->hide();
    }
}

// Checks the trimmed text, so a field holding only blanks counts as empty. The general message
// comes first; if emailProblem() finds a cause, it follows on a second line, otherwise the message
// stands alone.
std::optional<QString> AuthFormScreen::emailRefusal(const AuthFormState& form,
                                                    const AppLocalizations& texts) {
    const QString address = form.email.trimmed();
    if (form.identifierMethod != AuthIdentifierMethod::email || address.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QString> message = AuthValidators::validateEmail(address);
    if (!message) {
        return std::nullopt;
    }
    const QString lead = AppLocalizationsExt::resolve_api_error(texts, *message);
    const std::optional<EmailProblem> problem = emailProblem(address);
    return problem ? lead + QLatin1Char('\n') + AppLocalizationsExt::email_problem(texts, *problem)
                   : lead;
}

void AuthFormScreen::armButton(bool enabled) {
    // The button is enabled exactly while it has an action.
    if (!enabled) {
        button_->clearOnPressed();
        return;
    }
    // Every label of the button leads to the same request, so an action already in place still
    // fits and is not installed again on each refresh().
    if (button_->hasAction()) {
        return;
    }
    // The container is read at the time of the press. The local task is dropped at once, but a
    // QCoro coroutine runs on without its handle.
    button_->setOnPressed([this] {
        QCoro::Task<void> request = container_->read(authFormNotifierProvider).requestOtp();
        Q_UNUSED(request);
    });
}

// Records the step only once a field has been given the focus. If the screen is not visible or has
// no input yet, focusedStep_ keeps its old value, so a later refresh() can try again.
void AuthFormScreen::focusStep() {
    if (!container_ || !isVisible()) {
        return;
    }
    const bool codeStep = container_->read(authFormNotifierProvider).state().showOtp;
    QWidget* first = nullptr;
    if (codeStep) {
        first = otp_ ? otp_->otpField()->input() : nullptr;
    } else if (username_) {
        first = username_->lineEdit();
    } else {
        first = identifier_->input();
    }
    if (!first) {
        return;
    }
    focusedStep_ = codeStep;
    first->setFocus(Qt::OtherFocusReason);
}

void AuthFormScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // focusStep() does not read the old value, but if it finds no input now, the cleared one makes
    // the next refresh() try again.
    focusedStep_.reset();
    focusStep();
}

// Starts the submission without waiting for it; the coroutine outlives run. ownsRoute() is
// evaluated here, while the screen certainly exists.
void AuthFormScreen::submitCode() {
    if (!container_) {
        return;
    }
    AuthFormNotifier* form = &container_->read(authFormNotifierProvider);
    QCoro::Task<void> run = submitAndEnter(QPointer<AuthFormScreen>(this), form, ownsRoute());
    Q_UNUSED(run);
}

void AuthFormScreen::switchMode() {
    if (!container_) {
        return;
    }
    const AuthMode next = mode_ == AuthMode::login ? AuthMode::register_ : AuthMode::login;
    // Asked before setMode(), because the root screen may replace this one in response. With the
    // answer in a local, nothing below touches this object in that case.
    const bool ownRoute = ownsRoute();
    // Inside the root screen the root shows the screen of the form's mode.
    container_->read(authFormNotifierProvider).setMode(next);
    if (ownRoute) {
        // The casts give both branches one type, as the conditional operator finds no common type
        // for two different screen pointers.
        QWidget* other = next == AuthMode::register_ ? static_cast<QWidget*>(new RegisterScreen())
                                                     : static_cast<QWidget*>(new LoginScreen());
        pagePusher(this, other, {.pushAndReplace = true});
    }
}

// The walk starts at the parent, so the screen never tests itself. A home screen among the
// ancestors means false even if a route exists. Without an isHomeScreen predicate the loop does
// not run and Route::of() alone decides.
bool AuthFormScreen::ownsRoute() const {
    const SignInShell& shell = SignInShell::installed();
    for (const QWidget* w = parentWidget(); w && shell.isHomeScreen; w = w->parentWidget()) {
        if (shell.isHomeScreen(w)) {
            return false;
        }
    }
    return Route::of(this) != nullptr;
}

void AuthFormScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// Sets the texts and colours that do not depend on the form's state. It must end in refresh(),
// because the button text and the error line depend on both the language and that state.
void AuthFormScreen::retranslate() {
    if (!container_) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor brand = appColors(this).brandText;
    const bool registering = mode_ == AuthMode::register_;
    title_->setText(registering ? texts.authTexts().auth_register_title()
                                : texts.authTexts().auth_login_title());
    setTextColor(title_, brand);
    if (username_) {
        username_->setHintText(texts.authTexts().auth_username_hint());
    }
    if (codeHint_) {
        codeHint_->setText(texts.authTexts().auth_code_sent_to_email());
        setTextColor(codeHint_, theme.colorScheme.onSurfaceVariant());
    }
    // The row has no spacing, so the trailing blank is what separates the question from the link.
    question_->setText((registering ? texts.authTexts().auth_have_account()
                                    : texts.authTexts().auth_no_account()) +
                       QLatin1Char(' '));
    setTextColor(question_, theme.colorScheme.onSurfaceVariant());
    linkLabel_->setText(registering ? texts.authTexts().auth_login_now()
                                    : texts.authTexts().auth_register_now());
    setTextColor(linkLabel_, brand);
    refresh();
}
