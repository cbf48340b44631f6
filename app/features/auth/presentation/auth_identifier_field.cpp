/*
 * Shows a single input, for an e-mail address or a phone number, and swaps it when the form's
 * method changes. rebuild() is subscribed to the form, and the input it creates reports its text
 * to the same notifier, so typing can lead back into rebuild(), which then returns early. Enter
 * ends in submitIfReady(), which the registration screen also calls from its username field.
 */
#include "features/auth/presentation/auth_identifier_field.h"

#include "common_widget/common_svg.h"
#include "common_widget/fields/common_phone_field.h"
#include "common_widget/fields/common_text_field.h"
#include "features/auth/presentation/auth_form_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/auth_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

AuthIdentifierField::AuthIdentifierField(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("authIdentifierField"));
    layout_->setContentsMargins(0, 0, 0, 0);
    container_.listen(authFormNotifierProvider, this, [this] { rebuild(); });
    rebuild();
}

void AuthIdentifierField::rebuild() {
    const AuthFormState& form = container_.read(authFormNotifierProvider).state();
    // Without this return, a form change caused by typing would destroy the input in use. built_
    // is needed because shownMethod_ starts as email: on the first call with an email form the
    // methods already match, though no field exists yet.
    if (built_ && form.identifierMethod == shownMethod_) {
        return;
    }
    // A field that held the focus hands it to the one of the other method.
    const QWidget* old = built_ ? input() : nullptr;
    // Kept as a bool because old points to a widget that is deleted a few lines below.
    const bool hadFocus = old && old->hasFocus();
    built_ = true;
    shownMethod_ = form.identifierMethod;
    // At most one of the two is set, and deleting null does nothing. Both are then nulled because
    // input() and retranslate() pick the field by which pointer is set.
    delete email_;
    delete phone_;
    email_ = nullptr;
    phone_ = nullptr;
    if (shownMethod_ == AuthIdentifierMethod::phone) {
        phone_ = new CommonPhoneField;
        phone_->setObjectName(QStringLiteral("authPhoneField"));
        phone_->setHintText(QStringLiteral("9123456789"));
        connect(phone_, &CommonPhoneField::changed, this, [this](const QString& text) {
            container_.read(authFormNotifierProvider).onPhoneChanged(text);
        });
        connect(phone_, &CommonPhoneField::submitted, this, [this] { submitIfReady(); });
        layout_->addWidget(phone_);
    } else {
        email_ = new CommonTextField;
        email_->setObjectName(QStringLiteral("authEmailField"));
        email_->setPrefixIcon(new CommonSvg(QStringLiteral("assets/svgs/email_icon.svg"), 20, 20,
                                            appColors(this).brandText));
        email_->setKeyboardType(KeyboardType::email);
        email_->setTextInputAction(TextInputAction::done);
        // Filled before changed is connected, so restoring the stored address does not call
        // onEmailChanged().
        email_->setText(form.email);
        connect(email_, &CommonTextField::changed, this, [this](const QString& text) {
            container_.read(authFormNotifierProvider).onEmailChanged(text);
        });
        connect(email_, &CommonTextField::submitted, this, [this] { submitIfReady(); });
        layout_->addWidget(email_);
    }
    retranslate();
    if (hadFocus) {
        // input() now returns the new field's line edit, not the deleted one.
        input()->setFocus(Qt::OtherFocusReason);
    }
}

QWidget* AuthIdentifierField::input() const {
    if (phone_) {
        return phone_->lineEdit();
    }
    return email_ ? email_->lineEdit() : nullptr;
}

// The isRequestingOtp test keeps a repeated Enter from starting a second request. The task is
// dropped on return while its coroutine runs on; the outcome shows through the form's state.
void AuthIdentifierField::submitIfReady() {
    AuthFormNotifier& form = container_.read(authFormNotifierProvider);
    if (!form.state().isFormValid || form.state().isRequestingOtp) {
        return;
    }
    QCoro::Task<void> request = form.requestOtp();
    Q_UNUSED(request);
}

void AuthIdentifierField::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// rebuild() calls this for each new field and changeEvent() on a language change, so either field
// may be the null one. The sample address is a literal and stays the same in every language.
void AuthIdentifierField::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (email_) {
        email_->setAccessibleName(texts.authTexts().auth_email_address());
        email_->setHintText(QStringLiteral("you@example.com"));
    }
    if (phone_) {
        phone_->lineEdit()->setAccessibleName(texts.authTexts().auth_phone_number());
    }
}
