#pragma once

#include "features/client_invitation/presentation/client_invitation_state.h"
#include "framework/state/notifier.h"
#include "utils/common/request_sequence.h"

#include <QCoroTask>

#include <cstdint>
#include <memory>
#include <optional>

class ClientInvitationRepository;
class Debouncer;

// The client invitation page: its list, the row actions, the invite form and which accepted
// client's template access is open. Every continuation after a server call checks that the
// notifier is still alive before it writes.
class ClientInvitationNotifier : public Notifier<ClientInvitationState> {
public:
    ClientInvitationNotifier();
    ~ClientInvitationNotifier() override;

    static constexpr char logName[] = "ClientInvitationNotifier";
    static constexpr std::int64_t lookupDelayMs = 600;

    // The newest load wins: an earlier answer is dropped whole.
    QCoro::Task<void> loadPage(int page);
    // Only to another page and only while no load runs.
    QCoro::Task<void> goToPage(int page);
    QCoro::Task<void> retry();
    QCoro::Task<void> search(QString text);
    // The old rows stay until the new tab's answer arrives.
    QCoro::Task<void> selectTab(ClientInvitationStatus status);
    // One resend and one cancel at a time for the whole list.
    QCoro::Task<void> resend(QString id);
    QCoro::Task<void> revoke(QString id);
    void consumeActionError();
    void consumeResent();
    void consumeCreated();
    void openTemplateAccess(const ClientInvitation& invitation);
    void closeTemplateAccess();

    // The invite form.
    void openForm();
    void closeForm();
    // At most once per state; a failed load is tried again by the next call.
    QCoro::Task<void> loadTerms();
    // Clears the lookup and the selection and looks the address up 600 ms after the last
    // change.
    void setEmail(const QString& text);
    QCoro::Task<void> browseCompanies();
    void selectCompany(const ClientCompanyOption& option);
    void setAgreedToTerms(bool agreed);
    void nextStep();
    void previousStep();
    // True when the invitation was created. Refused while one is sent and after one was,
    // until the form opens again.
    QCoro::Task<bool> submitForm();

protected:
    ClientInvitationState build(Ref& ref) override;

private:
    std::shared_ptr<ClientInvitationRepository> repository() const;
    void updateForm(const InviteFormState::Changes& changes);

    RequestSequence loads_;
    int lastRequestedPage_ = 1;
    std::unique_ptr<Debouncer> lookup_;
};
