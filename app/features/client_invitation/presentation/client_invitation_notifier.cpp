/*
 * Drives the invitation page by replacing one ClientInvitationState through copyWith and setState,
 * before and after calls to the repository. Searches, tab switches, page changes, revokes and new
 * invitations reload the list through loadPage, which reads the query and tab from the state, so
 * these have to be written first. The invite form goes from openForm through a delayed company
 * lookup and its steps to submitForm. Flags set before a co_await keep a resend, revoke, lookup,
 * terms load or submit from overlapping with its own kind, while page loads may overlap and are
 * told apart by tickets from loads_.
 */
#include "features/client_invitation/presentation/client_invitation_notifier.h"

#include "core/logging/dev_log.h"
#include "features/client_invitation/domain/repositories/client_invitation_repository.h"
#include "features/client_invitation/presentation/client_invitation_providers.h"
#include "utils/common/debouncer.h"
#include "utils/common/string_utils.h"

#include <QMetaObject>

ClientInvitationNotifier::ClientInvitationNotifier() = default;

ClientInvitationNotifier::~ClientInvitationNotifier() = default;

ClientInvitationState ClientInvitationNotifier::build(Ref& ref) {
    lookup_ =
        std::make_unique<Debouncer>(std::chrono::milliseconds(lookupDelayMs), ref.timeSource());
    ref.onDispose([this] { lookup_->dispose(); });
    // Queued so that the load starts from the event loop after build has returned: loadPage reads
    // and replaces state(), and build is still producing the first one here. The guard is taken
    // now and tested later because the notifier may be gone by then.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard()] {
            if (alive) {
                // A QCoro task starts running when it is called and goes on without its Task
                // object, so dropping it does not cancel the load.
                QCoro::Task<void> firstLoad = loadPage(1);
                Q_UNUSED(firstLoad);
            }
        },
        Qt::QueuedConnection);
    return ClientInvitationState{};
}

std::shared_ptr<ClientInvitationRepository> ClientInvitationNotifier::repository() const {
    return ref().read(clientInvitationRepositoryProvider);
}

QCoro::Task<void> ClientInvitationNotifier::loadPage(int page) {
    // A newer start makes this ticket stale. If a tab switch begins a second load while the first
    // is out, the first answer is dropped and isLoading stays true until the second one arrives.
    const int ticket = loads_.start();
    // Kept apart from meta.currentPage, which moves only on success: if page 3 fails while page 2
    // is shown, retry asks for page 3.
    lastRequestedPage_ = page;
    setState(state().copyWith({.isLoading = true, .error = std::optional<QString>()}));
    const std::optional<QString> query =
        state().query.isEmpty() ? std::nullopt : std::optional<QString>(state().query);
    const ClientInvitationStatus tab = state().tab;
    // Held in a local so that the repository outlives the co_await even if the notifier does not.
    const std::shared_ptr<ClientInvitationRepository> repo = repository();
    const LifetimeToken alive = guard();
    QCoro::Task<Result<PaginatedClientInvitations>> loading =
        repo->getInvitations(page, query, tab);
    const Result<PaginatedClientInvitations> result = co_await loading;
    // The order matters: loads_ is a member, so it may be read only once `alive` has shown that
    // the notifier still exists.
    if (!alive || !loads_.isLatest(ticket)) {
        co_return;
    }
    if (const auto* success = result.success()) {
        setState(state().copyWith({.invitations = success->data.invitations,
                                   .meta = success->data.meta,
                                   .isLoading = false}));
        devLogAs<ClientInvitationNotifier>(
            QStringLiteral("Invitations loaded: ") +
            QString::number(success->data.invitations.size()) + QStringLiteral(" (") +
            client_invitation_status_api::apiValue(tab) + QStringLiteral(", page ") +
            QString::number(success->data.meta.currentPage) + QLatin1Char(')'));
        co_return;
    }
    const QString message = result.failure()->message;
    // Rows already on the page are worth keeping, so the failure goes to the one-off actionError.
    // With no rows it goes to `error`, which takes the place of the list.
    if (!state().invitations.isEmpty()) {
        setState(state().copyWith({.isLoading = false,
                                   .error = std::optional<QString>(),
                                   .actionError = std::optional<QString>(message)}));
    } else {
        setState(state().copyWith({.isLoading = false,
                                   .error = std::optional<QString>(message),
                                   .actionError = std::optional<QString>()}));
    }
    devLogAs<ClientInvitationNotifier>(QStringLiteral("Load invitations failed: ") + message);
}

QCoro::Task<void> ClientInvitationNotifier::goToPage(int page) {
    // isLoading starts out true, so paging is also refused until the first load has answered.
    // search and selectTab have no such check and overtake a running load instead.
    if (page == state().meta.currentPage || state().isLoading) {
        co_return;
    }
    QCoro::Task<void> loading = loadPage(page);
    co_await loading;
}

QCoro::Task<void> ClientInvitationNotifier::retry() {
    QCoro::Task<void> loading = loadPage(lastRequestedPage_);
    co_await loading;
}

QCoro::Task<void> ClientInvitationNotifier::search(QString text) {
    const QString trimmed = text.trimmed();
    // Compared after trimming, so typing a space after "acme" does not reload the list.
    if (trimmed == state().query) {
        co_return;
    }
    // Written before loadPage, which takes its query from the state. A new query starts at page 1,
    // since the old page number belongs to another result set.
    setState(state().copyWith({.query = trimmed}));
    QCoro::Task<void> loading = loadPage(1);
    co_await loading;
}

QCoro::Task<void> ClientInvitationNotifier::selectTab(ClientInvitationStatus status) {
    if (status == state().tab) {
        co_return;
    }
    setState(state().copyWith({.tab = status}));
    QCoro::Task<void> loading = loadPage(1);
    co_await loading;
}

QCoro::Task<void> ClientInvitationNotifier::resend(QString id) {
    // resendingId is both the row's busy mark and the lock: while it holds an id, a resend of a
    // different row is refused too.
    if (state().resendingId) {
        co_return;
    }
    setState(state().copyWith({.resendingId = std::optional<QString>(id)}));
    const std::shared_ptr<ClientInvitationRepository> repo = repository();
    const LifetimeToken alive = guard();
    try {
        QCoro::Task<Result<ClientInvitation>> sending = repo->resend(id);
        const Result<ClientInvitation> result = co_await sending;
        if (alive) {
            if (const Failure* failure = result.failure()) {
                setState(state().copyWith({.actionError = std::optional(failure->message)}));
                devLogAs<ClientInvitationNotifier>(QStringLiteral("Resend failed: ") +
                                                   failure->message);
            } else {
                devLogAs<ClientInvitationNotifier>(QStringLiteral("Invitation resent: ") + id);
                setState(state().copyWith({.justResent = true}));
            }
        }
    } catch (...) {
        // The mark is cleared on the exception path as well as the normal one; left set, it would
        // block each later resend. The exception then goes on to the caller.
        if (alive) {
            setState(state().copyWith({.resendingId = std::optional<QString>()}));
        }
        throw;
    }
    if (alive) {
        setState(state().copyWith({.resendingId = std::optional<QString>()}));
    }
}

QCoro::Task<void> ClientInvitationNotifier::revoke(QString id) {
    // Separate from resendingId, so a revoke may run while a resend is under way.
    if (state().revokingId) {
        co_return;
    }
    setState(state().copyWith({.revokingId = std::optional<QString>(id)}));
    const std::shared_ptr<ClientInvitationRepository> repo = repository();
    const LifetimeToken alive = guard();
    try {
        QCoro::Task<Result<ClientInvitation>> cancelling = repo->revoke(id);
        const Result<ClientInvitation> result = co_await cancelling;
        if (alive) {
            if (const Failure* failure = result.failure()) {
                setState(state().copyWith({.actionError = std::optional(failure->message)}));
                devLogAs<ClientInvitationNotifier>(QStringLiteral("Revoke failed: ") +
                                                   failure->message);
            } else {
                devLogAs<ClientInvitationNotifier>(QStringLiteral("Revoked: ") + id);
                // The row's busy mark lasts until the reload is in.
                QCoro::Task<void> reloading = loadPage(1);
                co_await reloading;
            }
        }
    } catch (...) {
        if (alive) {
            setState(state().copyWith({.revokingId = std::optional<QString>()}));
        }
        throw;
    }
    // Tested again because the notifier may have gone away during the reload, after the earlier
    // test passed.
    if (alive) {
        setState(state().copyWith({.revokingId = std::optional<QString>()}));
    }
}

void ClientInvitationNotifier::consumeActionError() {
    // Without the check, a call with nothing to clear would still go through setState.
    if (state().actionError) {
        setState(state().copyWith({.actionError = std::optional<QString>()}));
    }
}

void ClientInvitationNotifier::consumeResent() {
    if (state().justResent) {
        setState(state().copyWith({.justResent = false}));
    }
}

void ClientInvitationNotifier::consumeCreated() {
    if (state().justCreated) {
        setState(state().copyWith({.justCreated = false}));
    }
}

void ClientInvitationNotifier::openTemplateAccess(const ClientInvitation& invitation) {
    setState(state().copyWith({.openedClient = std::optional(invitation)}));
}

void ClientInvitationNotifier::closeTemplateAccess() {
    setState(state().copyWith({.openedClient = std::optional<ClientInvitation>()}));
}

void ClientInvitationNotifier::openForm() {
    // Starts from a blank form, dropping what an earlier one held. Clearing justCreated lets
    // submitForm send again.
    setState(state().copyWith({.form = InviteFormState{}, .justCreated = false}));
    QCoro::Task<void> terms = loadTerms();
    Q_UNUSED(terms);
}

void ClientInvitationNotifier::closeForm() {
    // Drops a lookup still waiting for its delay. setEmail also disposes the debouncer and then
    // calls run on it, so this does not end its use.
    lookup_->dispose();
    // Passing an empty `form` would mean "keep", so removal has its own flag.
    setState(state().copyWith({.clearForm = true}));
}

QCoro::Task<void> ClientInvitationNotifier::loadTerms() {
    // Terms already held are reused when the form is opened again. A failure leaves `terms` empty
    // and resets isLoadingTerms, so the next call gets past this check.
    if (state().terms || state().isLoadingTerms) {
        co_return;
    }
    setState(state().copyWith({.isLoadingTerms = true, .termsError = std::optional<QString>()}));
    const std::shared_ptr<ClientInvitationRepository> repo = repository();
    const LifetimeToken alive = guard();
    QCoro::Task<Result<ClientTerms>> loading = repo->getTerms();
    const Result<ClientTerms> result = co_await loading;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        setState(state().copyWith(
            {.isLoadingTerms = false, .termsError = std::optional(failure->message)}));
        devLogAs<ClientInvitationNotifier>(QStringLiteral("Load terms failed: ") +
                                           failure->message);
        co_return;
    }
    setState(state().copyWith({.terms = result.success()->data, .isLoadingTerms = false}));
}

void ClientInvitationNotifier::updateForm(const InviteFormState::Changes& changes) {
    // With no form open the change is ignored, so a late call cannot bring a closed form back.
    if (state().form) {
        setState(state().copyWith({.form = state().form->copyWith(changes)}));
    }
}

void ClientInvitationNotifier::setEmail(const QString& text) {
    if (!state().form) {
        return;
    }
    // The lookup and selection belong to the previous address, so they go with the first edit and
    // the form cannot be submitted on them. isLookingUp is left alone: a request may still be out,
    // and browseCompanies clears the flag when it answers.
    updateForm({.email = text,
                .lookup = std::optional<ClientCompanyLookup>(),
                .selected = std::optional<ClientCompanyOption>(),
                .lookupError = std::optional<QString>()});
    // Comes before the validity check, so that editing a valid address into an invalid one also
    // cancels the lookup that was waiting.
    lookup_->dispose();
    if (!isValidEmail(text.trimmed())) {
        return;
    }
    lookup_->run([this, alive = guard()] {
        if (alive) {
            QCoro::Task<void> browsing = browseCompanies();
            Q_UNUSED(browsing);
        }
    });
}

QCoro::Task<void> ClientInvitationNotifier::browseCompanies() {
    const std::optional<InviteFormState>& form = state().form;
    // Skips the request when the answer is already here or on its way. An address edited during a
    // request is picked up below when that request answers.
    if (!form || !form->canBrowse() || form->isLookingUp || form->lookup) {
        co_return;
    }
    // Copied before updateForm replaces the state that `form` refers to, and compared with the
    // field once the answer is in.
    const QString address = form->email.trimmed();
    updateForm({.isLookingUp = true, .lookupError = std::optional<QString>()});
    const std::shared_ptr<ClientInvitationRepository> repo = repository();
    const LifetimeToken alive = guard();
    QCoro::Task<Result<ClientCompanyLookup>> lookingUp = repo->lookupCompanies(address);
    const Result<ClientCompanyLookup> result = co_await lookingUp;
    // The form may have been closed during the request; then there is nothing to write to.
    if (!alive || !state().form) {
        co_return;
    }
    if (state().form->email.trimmed() != address) {
        // Typed on meanwhile: this answer is for an address the field no longer holds.
        updateForm({.isLookingUp = false});
        QCoro::Task<void> again = browseCompanies();
        co_await again;
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        updateForm({.isLookingUp = false, .lookupError = std::optional(failure->message)});
        devLogAs<ClientInvitationNotifier>(QStringLiteral("Company lookup failed: ") +
                                           failure->message);
        co_return;
    }
    updateForm({.lookup = std::optional(result.success()->data), .isLookingUp = false});
}

void ClientInvitationNotifier::selectCompany(const ClientCompanyOption& option) {
    updateForm({.selected = std::optional(option)});
}

void ClientInvitationNotifier::setAgreedToTerms(bool agreed) {
    // Agreement cannot be given before the terms have loaded.
    if (state().terms) {
        updateForm({.agreedToTerms = agreed});
    }
}

void ClientInvitationNotifier::nextStep() {
    const std::optional<InviteFormState>& form = state().form;
    if (!form || !form->canAdvance()) {
        return;
    }
    // canAdvance is false on the terms step, so the second branch is reached only from the company
    // step.
    updateForm({.step = form->step == InviteStep::email ? InviteStep::company : InviteStep::terms});
}

void ClientInvitationNotifier::previousStep() {
    const std::optional<InviteFormState>& form = state().form;
    if (!form || form->step == InviteStep::email) {
        return;
    }
    updateForm({.step = form->step == InviteStep::terms ? InviteStep::company : InviteStep::email});
}

QCoro::Task<bool> ClientInvitationNotifier::submitForm() {
    // A copy, not a reference as in nextStep: it is still read after setState has replaced the
    // state.
    const std::optional<InviteFormState> form = state().form;
    // A sent invitation's sheet is closing; a second send would invite the client twice.
    if (!form || !form->canSubmit() || state().isSubmitting || state().justCreated) {
        co_return false;
    }
    setState(state().copyWith({.isSubmitting = true, .actionError = std::optional<QString>()}));
    const std::shared_ptr<ClientInvitationRepository> repo = repository();
    const LifetimeToken alive = guard();
    // canSubmit has confirmed that a company is selected, so `selected` may be dereferenced.
    QCoro::Task<Result<ClientInvitation>> sending =
        repo->invite(form->selected->id, form->selected->name, form->email.trimmed());
    const Result<ClientInvitation> result = co_await sending;
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = result.failure()) {
        setState(state().copyWith(
            {.isSubmitting = false, .actionError = std::optional(failure->message)}));
        devLogAs<ClientInvitationNotifier>(QStringLiteral("Invite failed: ") + failure->message);
        co_return false;
    }
    devLogAs<ClientInvitationNotifier>(QStringLiteral("Invited: ") + result.success()->data.id);
    // One write, so there is no moment when isSubmitting is already false and justCreated not yet
    // true, in which a second submit would pass the check above. The tab changes here too because
    // loadPage reads it.
    setState(state().copyWith(
        {.tab = ClientInvitationStatus::invited, .isSubmitting = false, .justCreated = true}));
    // Not awaited: the caller learns of the created invitation without waiting for the list, and a
    // failed reload does not turn the result into false.
    QCoro::Task<void> reloading = loadPage(1);
    Q_UNUSED(reloading);
    co_return true;
}
