#pragma once

#include "features/auth/domain/auth_enums.h"

#include <QWidget>

class CommonPhoneField;
class CommonTextField;
class ProviderContainer;
class QVBoxLayout;

// The e-mail or phone input of the sign-in form, following the form's identifier method.
// Enter requests a code when the form is valid and no request runs.
class AuthIdentifierField : public QWidget {
    Q_OBJECT
public:
    explicit AuthIdentifierField(ProviderContainer& container, QWidget* parent = nullptr);

    // Null while the other method is shown.
    CommonTextField* emailField() const { return email_; }
    CommonPhoneField* phoneField() const { return phone_; }
    // The input of the shown method.
    QWidget* input() const;
    // Requests a code when the form is valid and no request runs.
    void submitIfReady();

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void retranslate();

    ProviderContainer& container_;
    QVBoxLayout* layout_;
    AuthIdentifierMethod shownMethod_ = AuthIdentifierMethod::email;
    bool built_ = false;
    CommonTextField* email_ = nullptr;
    CommonPhoneField* phone_ = nullptr;
};
