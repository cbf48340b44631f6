#pragma once

#include "features/client_invitation/presentation/client_invitation_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppLocalizations;
class CommonButton;
class CommonOutlinedButton;
class CommonTextField;
class InviteWizardStepper;
class ProviderContainer;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// What shows under the address field for the lookup's outcome.
struct InviteEmailHint {
    QString text;
    bool isError = false;

    bool operator==(const InviteEmailHint&) const = default;
};
// The first row that applies: a typed text that is not an address (with the reason), a
// failed lookup, a host member, every company linked, none found; nothing before a lookup
// or when companies can be chosen.
std::optional<InviteEmailHint> inviteEmailHint(const InviteFormState& form,
                                               const AppLocalizations& texts);

// The three-step invite sheet over the page's invitation state. Shows nothing without a
// form; it closes itself after a sent invitation.
class InviteClientForm : public QWidget {
    Q_OBJECT
public:
    explicit InviteClientForm(ProviderContainer& container, QWidget* parent = nullptr);

    CommonTextField* emailField() const { return email_; }
    QLabel* hintLabel() const { return hint_; }
    CommonOutlinedButton* backButton() const { return back_; }
    CommonButton* nextButton() const { return next_; }
    CommonButton* sendButton() const { return send_; }
    InviteWizardStepper* stepper() const { return stepper_; }

private:
    void refresh(const ClientInvitationState& state);
    void rebuildCompanies(const InviteFormState& form);
    void rebuildTerms(const ClientInvitationState& state, const InviteFormState& form);
    void closeSheet();
    QCoro::Task<void> send();

    ProviderContainer& container_;
    InviteWizardStepper* stepper_;
    QStackedWidget* steps_;
    CommonTextField* email_;
    QWidget* lookupMark_;
    QLabel* hint_;
    QVBoxLayout* companies_;
    QVBoxLayout* terms_;
    QWidget* agreement_;
    CommonOutlinedButton* back_;
    CommonButton* next_;
    CommonButton* send_;
    // What the company and terms steps were last built from.
    std::optional<ClientCompanyLookup> shownLookup_;
    std::optional<QString> shownSelectedId_;
    std::optional<ClientTerms> shownTerms_;
    std::optional<QString> shownTermsError_;
    bool shownAgreed_ = false;
    bool termsBuilt_ = false;
};

// Opens the invite sheet from the right, and when it has closed shows the success dialog if
// an invitation was sent while it was open.
void openInviteClientForm(ProviderContainer& container, QWidget* context);

// "Client Invitation Success!" with its message and illustration.
void showClientInvitationSuccessDialog(QWidget* context);
