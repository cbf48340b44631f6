#pragma once

#include "features/auth/domain/auth_enums.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppSessionScope;
class AuthCard;
class AuthIdentifierField;
class AuthMethodToggle;
class AuthScreenFrame;
class CommonButton;
class CommonInkWell;
class CommonScaffold;
class CommonTextField;
class OtpSection;
class ProviderContainer;
class QLabel;
class AppLocalizations;
struct AuthFormState;

// The login and registration screens: the sign-in form of a session container in the
// common frame. They keep nothing of their own, so a screen that follows the session scope
// simply rebuilds when the scope swaps its container.
class AuthFormScreen : public QWidget {
    Q_OBJECT
public:
    ~AuthFormScreen() override;

    AuthMode mode() const { return mode_; }
    ProviderContainer* container() const { return container_; }
    AuthScreenFrame* frame() const { return frame_; }
    QLabel* titleLabel() const { return title_; }
    // Login only.
    AuthMethodToggle* methodToggle() const { return toggle_; }
    // Registration only.
    CommonTextField* usernameField() const { return username_; }
    AuthIdentifierField* identifierField() const { return identifier_; }
    // Null outside the code step.
    OtpSection* otpSection() const;
    QLabel* errorLabel() const { return error_; }
    // Null while the countdown runs on the code step.
    CommonButton* primaryButton() const;
    CommonInkWell* switchLink() const { return link_; }

protected:
    // Without a container: follows `scope` (else the process's session scope) across resets.
    AuthFormScreen(AuthMode mode, ProviderContainer* container, AppSessionScope* scope,
                   QWidget* parent);

    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void bind(ProviderContainer* container);
    void build();
    void refresh();
    void retranslate();
    void armButton(bool enabled);
    // Puts the focus on the first field of the shown step: the username or the identifier,
    // else the code cells.
    void focusStep();
    // The refusal of a typed e-mail address with its reason; none for an address, an empty
    // field or the phone method.
    static std::optional<QString> emailRefusal(const AuthFormState& form,
                                               const AppLocalizations& texts);
    void submitCode();
    void switchMode();
    bool isBusy() const;
    // Shown as a page of its own (not inside the root screen).
    bool ownsRoute() const;

    AuthMode mode_;
    ProviderContainer* container_ = nullptr;
    QObject* subscriptions_ = nullptr;
    CommonScaffold* scaffold_ = nullptr;
    AuthScreenFrame* frame_ = nullptr;
    AuthCard* card_ = nullptr;
    QLabel* title_ = nullptr;
    AuthMethodToggle* toggle_ = nullptr;
    CommonTextField* username_ = nullptr;
    AuthIdentifierField* identifier_ = nullptr;
    QWidget* identifierStep_ = nullptr;
    QWidget* codeStep_ = nullptr;
    QLabel* codeHint_ = nullptr;
    QPointer<OtpSection> otp_;
    // The step whose first field was focused last (true: the code step).
    std::optional<bool> focusedStep_;
    QLabel* error_ = nullptr;
    QWidget* buttonSlot_ = nullptr;
    CommonButton* button_ = nullptr;
    QLabel* question_ = nullptr;
    QLabel* linkLabel_ = nullptr;
    CommonInkWell* link_ = nullptr;
};
